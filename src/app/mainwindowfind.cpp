#include "mainwindow.h"

#include "findreplace.h"
#include "findreplacedialog.h"
#include "gotodialog.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "undocommands.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>

#include <optional>

// Find and replace, F3 and Shift+F3, and the Go-to dialog.

namespace mhs {

namespace {

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// How long a find's or a replacement's result stays in the status bar.
constexpr int MessageTimeout = 10000;

} // namespace

void MainWindow::createFindDialogs()
{
    m_ui.findReplaceDialog = new FindReplaceDialog(this);
    connect(m_ui.findReplaceDialog, &FindReplaceDialog::find, this, &MainWindow::ReplaceDialogFind);
    connect(m_ui.findReplaceDialog, &FindReplaceDialog::replace, this,
            &MainWindow::ReplaceDialogReplace);
    m_ui.goToDialog = new GoToDialog(*this, this);
}

void MainWindow::createFindRepeat()
{
    const auto entry = [this](const QKeySequence &shortcut, bool forward) {
        // Of the window and of the find dialog, so that the keys work in the cell editor and
        // in the dialog too; the captions come from the window's messages.
        auto *action = new QAction(this);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, forward] { FindNextItemClick(forward); });
        addAction(action);
        m_ui.findReplaceDialog->addAction(action);
        m_ui.EditMenuItem->addAction(action);
        return action;
    };
    m_ui.FindNextItem = entry(QKeySequence(Qt::Key_F3), true);
    m_ui.FindPreviousItem = entry(QKeySequence(Qt::SHIFT | Qt::Key_F3), false);
    m_ui.FindNextItem->setText(ownText("tstringsform.findnextitem.caption"));
    m_ui.FindPreviousItem->setText(ownText("tstringsform.findpreviousitem.caption"));
}

void MainWindow::ActionFindReplaceExecute()
{
    runGuarded([this] {
        m_ui.findReplaceDialog->show();
        placeFindDialog();
        m_ui.findReplaceDialog->raise();
        m_ui.findReplaceDialog->activateWindow();
    });
}

void MainWindow::GoToItemClick()
{
    runGuarded([this] { m_ui.goToDialog->exec(); });
}

void MainWindow::placeFindDialog()
{
    if (m_findDialogPlaced)
        return;
    m_findDialogPlaced = true;
    // Beside the window where the screen has room, else below it, else in the grid's lower
    // right corner; a match it covers there is scrolled out from under it.
    FindReplaceDialog *dialog = m_ui.findReplaceDialog;
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect window = frameGeometry();
    const QSize size = dialog->frameGeometry().size();
    const QRect grid(m_ui.grid->mapToGlobal(QPoint(0, 0)), m_ui.grid->size());
    const QRect places[] = {
        QRect(QPoint(window.right() + 1, grid.top()), size),
        QRect(QPoint(window.left() - size.width(), grid.top()), size),
        QRect(QPoint(grid.left(), window.bottom() + 1), size),
    };
    QRect chosen(grid.bottomRight() - QPoint(size.width(), size.height()), size);
    for (const QRect &place : places) {
        if (available.contains(place)) {
            chosen = place;
            break;
        }
    }
    dialog->move(keptOn(available, chosen).topLeft());
}

void MainWindow::keepFoundStringInSight()
{
    FindReplaceDialog *dialog = m_ui.findReplaceDialog;
    const QModelIndex current = m_ui.grid->currentIndex();
    if (!dialog->isVisible() || !current.isValid())
        return;
    const auto covered = [&] {
        const QRect cell = m_ui.grid->visualRect(current);
        const QRect onScreen(m_ui.grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        return dialog->frameGeometry().intersects(onScreen);
    };
    // The dialog covers the lower or upper part of the grid: the row goes to the other end.
    for (const auto hint : {QAbstractItemView::PositionAtTop, QAbstractItemView::PositionAtBottom,
                            QAbstractItemView::PositionAtCenter}) {
        if (!covered())
            return;
        m_ui.grid->scrollTo(current, hint);
    }
    if (!covered())
        return;
    // At either end of the table the grid cannot scroll far enough: the dialog moves to the
    // other half of the grid instead.
    const QRect cell = m_ui.grid->visualRect(current);
    const QRect viewport(m_ui.grid->viewport()->mapToGlobal(QPoint(0, 0)),
                         m_ui.grid->viewport()->size());
    QRect place = dialog->frameGeometry();
    const int cellTop = m_ui.grid->viewport()->mapToGlobal(cell.topLeft()).y();
    if (cellTop - viewport.top() > viewport.height() / 2)
        place.moveTop(viewport.top());
    else
        place.moveBottom(viewport.bottom());
    if (const QScreen *screen = this->screen())
        place = keptOn(screen->availableGeometry(), place);
    dialog->move(place.topLeft());
}

void MainWindow::ReplaceDialogFind()
{
    const FindReplaceDialog::Options options = m_ui.findReplaceDialog->options();
    findFrom(options.testFlag(FindReplaceDialog::frDown));
}

void MainWindow::FindNextItemClick(bool forward)
{
    if (m_ui.findReplaceDialog->findText().isEmpty()) {
        ActionFindReplaceExecute();
        return;
    }
    findFrom(forward);
}

void MainWindow::findFrom(bool forward)
{
    // What the cell editor holds is part of the table the find looks at.
    m_ui.grid->endEdit();
    runGuarded([this, forward] {
        const FindReplaceDialog::Options options = m_ui.findReplaceDialog->options();
        // SearchRow counts the title row: the current string's number + 1, 0 for none.
        const auto from = SearchRow > 0 ? std::optional<std::size_t>(SearchRow - 1) : std::nullopt;
        const auto found = findInColumns(from, forward, utf8(m_ui.findReplaceDialog->findText()),
                                         options.testFlag(FindReplaceDialog::frMatchCase));
        if (!found) {
            m_statusBar->showMessage(ownText("tstringsform.rsnotfound"), MessageTimeout);
            return;
        }
        m_statusBar->clearMessage();
        const int number = static_cast<int>(*found);
        JumpTo(number);
        SearchRow = number + 1;
        keepFoundStringInSight();
    });
}

void MainWindow::ReplaceDialogReplace()
{
    runGuarded([this] {
        const FindReplaceDialog::Options options = m_ui.findReplaceDialog->options();
        const std::string findText = utf8(m_ui.findReplaceDialog->findText());
        const std::string replacement = utf8(m_ui.findReplaceDialog->replaceText());
        const bool matchCase = options.testFlag(FindReplaceDialog::frMatchCase);
        const bool all = options.testFlag(FindReplaceDialog::frReplaceAll);
        if (!options.testFlag(FindReplaceDialog::frReplace) && !all)
            return;
        const int current = m_ui.grid->currentIndex().row();
        if (!all && current < 0)
            return; // a table without strings has no current string
        // An edit in progress ends first, so that the open editor neither writes its old text
        // over the replacement nor takes the replacement for the user's own edit.
        m_ui.grid->finishEditing();
        std::vector<StringChange> changes;
        StepKind kind = StepKind::ReplaceAll;
        std::size_t occurrences = 0;
        if (options.testFlag(FindReplaceDialog::frReplace)) {
            kind = StepKind::Replace;
            occurrences = countOccurrences(m_model->text(current), findText, matchCase);
            std::string text =
                replaceOccurrences(m_model->text(current), findText, replacement, matchCase);
            if (text != m_model->text(current))
                changes.push_back({static_cast<std::size_t>(current), std::move(text)});
        } else {
            changes = replaceInTable(table(), findText, replacement, matchCase, &occurrences);
        }
        const std::size_t strings = changes.size();
        // One step however many strings changed, holding only those.
        if (!changes.empty())
            pushStep(new ChangeTextsCommand(*m_model, kind, std::move(changes), false));
        const QString said =
            occurrences == 0 ? ownText("tstringsform.rsnotfound")
            : occurrences == 1
                ? ownText("tstringsform.rsreplacedone")
                : (strings == 1
                       ? ownText("tstringsform.rsreplacedinone").arg(qulonglong(occurrences))
                       : ownText("tstringsform.rsreplaced")
                             .arg(qulonglong(occurrences))
                             .arg(qulonglong(strings)));
        m_statusBar->showMessage(said, MessageTimeout);
        m_ui.grid->openCurrentEditor();
    });
}

} // namespace mhs
