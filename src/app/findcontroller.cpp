#include "findcontroller.h"

#include "findreplacedialog.h"
#include "gotodialog.h"
#include "mainwindow.h"
#include "screenfit.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "tabledocument.h"

#include <QAction>
#include <QMenu>
#include <QScreen>

#include <optional>

namespace mhs {

namespace {

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// How long a find's or a replacement's result stays in the status bar.
constexpr int MessageTimeout = 10000;

} // namespace

FindController::FindController(MainWindow &window)
    : QObject(&window), m_window(window), m_document(window.document())
{
}

void FindController::createDialogs()
{
    const MainWindowUi &ui = m_window.ui();
    connect(ui.findReplaceDialog, &FindReplaceDialog::find, this, &FindController::find);
    connect(ui.findReplaceDialog, &FindReplaceDialog::replace, this, &FindController::replace);
    connect(ui.FindNextItem, &QAction::triggered, this, [this] { findNext(true); });
    connect(ui.FindPreviousItem, &QAction::triggered, this, [this] { findNext(false); });
}

void FindController::showDialog()
{
    m_window.runGuarded([this] {
        FindReplaceDialog *dialog = m_window.ui().findReplaceDialog;
        dialog->show();
        placeDialog();
        dialog->raise();
        dialog->activateWindow();
    });
}

void FindController::goTo()
{
    m_window.runGuarded([this] { m_window.ui().goToDialog->exec(); });
}

void FindController::placeDialog()
{
    if (m_dialogPlaced)
        return;
    m_dialogPlaced = true;
    // Beside the window where the screen has room, else below it, else in the grid's lower
    // right corner; a match it covers there is scrolled out from under it.
    FindReplaceDialog *dialog = m_window.ui().findReplaceDialog;
    const StringGrid *gridWidget = m_window.ui().grid;
    const QScreen *screen = m_window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect window = m_window.frameGeometry();
    const QSize size = dialog->frameGeometry().size();
    const QRect grid(gridWidget->mapToGlobal(QPoint(0, 0)), gridWidget->size());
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

void FindController::keepFoundStringInSight()
{
    FindReplaceDialog *dialog = m_window.ui().findReplaceDialog;
    StringGrid *grid = m_window.ui().grid;
    const QModelIndex current = grid->currentIndex();
    if (!dialog->isVisible() || !current.isValid())
        return;
    const auto covered = [&] {
        const QRect cell = grid->visualRect(current);
        const QRect onScreen(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        return dialog->frameGeometry().intersects(onScreen);
    };
    // The dialog covers the lower or upper part of the grid: the row goes to the other end.
    for (const auto hint : {QAbstractItemView::PositionAtTop, QAbstractItemView::PositionAtBottom,
                            QAbstractItemView::PositionAtCenter}) {
        if (!covered())
            return;
        grid->scrollTo(current, hint);
    }
    if (!covered())
        return;
    // At either end of the table the grid cannot scroll far enough: the dialog moves to the
    // other half of the grid instead.
    const QRect cell = grid->visualRect(current);
    const QRect viewport(grid->viewport()->mapToGlobal(QPoint(0, 0)), grid->viewport()->size());
    QRect place = dialog->frameGeometry();
    const int cellTop = grid->viewport()->mapToGlobal(cell.topLeft()).y();
    if (cellTop - viewport.top() > viewport.height() / 2)
        place.moveTop(viewport.top());
    else
        place.moveBottom(viewport.bottom());
    if (const QScreen *screen = m_window.screen())
        place = keptOn(screen->availableGeometry(), place);
    dialog->move(place.topLeft());
}

void FindController::find()
{
    const FindReplaceDialog::Options options = m_window.ui().findReplaceDialog->options();
    findFrom(options.testFlag(FindReplaceDialog::frDown));
}

void FindController::findNext(bool forward)
{
    if (m_window.ui().findReplaceDialog->findText().isEmpty()) {
        showDialog();
        return;
    }
    findFrom(forward);
}

void FindController::findFrom(bool forward)
{
    // What the cell editor holds is part of the table the find looks at.
    m_window.ui().grid->endEdit();
    m_window.runGuarded([this, forward] {
        const FindReplaceDialog *dialog = m_window.ui().findReplaceDialog;
        using SearchIn = FindReplaceDialog::SearchIn;
        const SearchIn in = dialog->searchIn();
        // The search row counts the title row: the current string's number + 1, 0 for none.
        const auto from =
            m_searchRow > 0 ? std::optional<std::size_t>(m_searchRow - 1) : std::nullopt;
        const auto findFrom = [&](std::optional<std::size_t> start) {
            return m_document.find(start, forward, utf8(dialog->findText()),
                                   dialog->options().testFlag(FindReplaceDialog::frMatchCase),
                                   in != SearchIn::Reference, in != SearchIn::Text);
        };
        auto found = findFrom(from);
        // Past the end the search goes on from the start, and before the start from the end,
        // up to the string it started from.
        const bool wrapped = !found && from;
        if (wrapped)
            found = findFrom(forward ? std::nullopt
                                     : std::optional<std::size_t>(m_document.model()->rowCount()));
        if (!found) {
            m_window.showStatus(m_window.ownText("tstringsform.rsnotfound"), MessageTimeout);
            return;
        }
        m_window.showStatus(wrapped ? m_window.ownText("tstringsform.rssearchwrapped") : QString(),
                            MessageTimeout);
        const int number = static_cast<int>(*found);
        m_window.goToString(number);
        m_searchRow = number + 1;
        keepFoundStringInSight();
    });
}

void FindController::replace()
{
    m_window.runGuarded([this] {
        const FindReplaceDialog *dialog = m_window.ui().findReplaceDialog;
        StringGrid *grid = m_window.ui().grid;
        const FindReplaceDialog::Options options = dialog->options();
        const bool matchCase = options.testFlag(FindReplaceDialog::frMatchCase);
        const bool one = options.testFlag(FindReplaceDialog::frReplace);
        if (!one && !options.testFlag(FindReplaceDialog::frReplaceAll))
            return;
        const int current = grid->currentIndex().row();
        if (one && current < 0)
            return; // a table without strings has no current string
        // An edit in progress ends first, so that the open editor neither writes its old text
        // over the replacement nor takes the replacement for the user's own edit.
        grid->finishEditing();
        const std::string findText = utf8(dialog->findText());
        const std::string replacement = utf8(dialog->replaceText());
        const TableDocument::Replaced replaced =
            one ? m_document.replace(current, findText, replacement, matchCase)
                : m_document.replaceAll(findText, replacement, matchCase);
        const qulonglong occurrences = replaced.occurrences;
        const QString said = occurrences == 0   ? m_window.ownText("tstringsform.rsnotfound")
                             : occurrences == 1 ? m_window.ownText("tstringsform.rsreplacedone")
                             : replaced.strings == 1
                                 ? m_window.ownText("tstringsform.rsreplacedinone").arg(occurrences)
                                 : m_window.ownText("tstringsform.rsreplaced")
                                       .arg(occurrences)
                                       .arg(qulonglong(replaced.strings));
        m_window.showStatus(said, MessageTimeout);
        grid->openCurrentEditor();
    });
}

} // namespace mhs
