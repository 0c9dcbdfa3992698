#include "mainwindow.h"

#include "dialogs.h"
#include "recoverycopy.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "undocommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

// Undo and redo, the title with the modified mark, the question before unsaved changes are
// lost, and the recovery copy.

namespace mhs {

namespace {

// Every few minutes, as editors that keep such copies do.
constexpr int RecoveryInterval = 3 * 60 * 1000;

// The window's texts that no widget shows as they are, with their catalogue identifiers.
const TextTable::Entry OwnTexts[] = {
    {"tstringsform.caption", "Murkhold String Editor"},
    {"undounit.rsundo", "&Undo"},
    {"undounit.rsundostep", "&Undo %1"},
    {"undounit.rsredo", "R&edo"},
    {"undounit.rsredostep", "R&edo %1"},
    {"undounit.rsedit", "Edit"},
    {"undounit.rsinsert", "Insert"},
    {"undounit.rsdelete", "Delete"},
    {"undounit.rsmove", "Move"},
    {"undounit.rsreplace", "Replace"},
    {"undounit.rsreplaceall", "Replace all"},
    {"undounit.rssavechanges", "The strings have been changed. Save the changes?"},
    {"undounit.rsrecovery",
     "Unsaved changes from a session that did not end were kept. Restore them?"},
    {"undounit.rsrecentgone", "The file \"%1\" is no longer there; it was taken off the list."},
    {"tstringsform.openrecentmenuitem.caption", "Open &recent"},
    {"tstringsform.clearrecentitem.caption", "&Clear list"},
    {"tstringsform.rstranslationexported", "Exported %1 entries to \"%2\"."},
    {"tstringsform.rstranslationonly", "%1 strings past the end of the source were left out."},
    {"tstringsform.rstranslationlinebreaks",
     "Strings whose line breaks at either end differ from their source, which msgfmt --check "
     "refuses: %1."},
    {"tstringsform.rstranslationinvalidutf8",
     "Strings that are not valid UTF-8, which gettext's tools refuse: %1."},
    {"tstringsform.rstranslationnosource",
     "No strings were read from \"%1\": the source must be a .dat, .txt or .csv file with "
     "strings."},
    {"tstringsform.rstranslationimportstep", "Import translation"},
    // What a format loses: %1 how many strings, %2 their numbers; %1 the file.
    {"tstringsform.rsnotelinebreaks",
     "%1 strings hold a line break and will be read back as several: %2"},
    {"tstringsform.rsnotecutatzero", "%1 strings hold a zero byte and were cut there: %2"},
    {"tstringsform.rsnoteemptydat",
     "The table holds no strings: \"%1\" is empty, and an empty strings data file does not "
     "load"},
    // %1 the file, %2 the separator
    {"tstringsform.findnextitem.caption", "Find &next"},
    {"tstringsform.findpreviousitem.caption", "Find &previous"},
    {"tstringsform.rsnotfound", "Not found"},
    // %1 occurrences, %2 strings; then the same with one string, and with one occurrence
    {"tstringsform.rsreplaced", "Replaced %1 occurrences in %2 strings"},
    // %1 the file
    {"tstringsform.rssaveunknownkind",
     "Nothing was saved: \"%1\" does not end in .dat, .txt, .pot or .csv."},
    {"tstringsform.rsopennostrings", "\"%1\" holds no strings; nothing was opened."},
    {"tstringsform.rsopenunknownkind",
     "\"%1\" is not a .dat, .txt or .csv file; nothing was opened."},
    // %1 the code page ("Russian (-1)"), %2 the earlier file whose name set it
    {"tstringsform.rscodepagesetby", "%1, set by %2"},
    {"tstringsform.codepagepanel.hint", "The code page the file was read with"},
    {"tstringsform.rserrorcontinue", "Continue"},
    {"tstringsform.rserrorquit", "Quit"},
    {"tstringsform.rsreplacedinone", "Replaced %1 occurrences in 1 string"},
    {"tstringsform.rsreplacedone", "Replaced 1 occurrence in 1 string"},
    {"tstringsform.rsnotecsvseparator",
     "\"%1\" holds one field per record; it was read with %2 as the separator"},
};

const char *stepNameIdentifier(StepKind kind)
{
    switch (kind) {
    case StepKind::Edit:
        return "undounit.rsedit";
    case StepKind::Insert:
        return "undounit.rsinsert";
    case StepKind::Delete:
        return "undounit.rsdelete";
    case StepKind::Move:
        return "undounit.rsmove";
    case StepKind::Replace:
        return "undounit.rsreplace";
    case StepKind::ReplaceAll:
        return "undounit.rsreplaceall";
    case StepKind::SetTexts:
        break;
    }
    return nullptr;
}

QIcon undoIcon(const char *themeName, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(themeName),
                            QApplication::style()->standardIcon(fallback));
}

} // namespace

std::vector<TextTable::Entry> MainWindow::ownTextEntries()
{
    return {std::begin(OwnTexts), std::end(OwnTexts)};
}

QString MainWindow::ownText(const char *identifier) const
{
    return m_ownTexts.text(identifier);
}

void MainWindow::createUndo()
{
    m_undoStack = new QUndoStack(this);

    m_ui.ActionUndo = new QAction(this);
    m_ui.ActionUndo->setIcon(undoIcon("edit-undo", QStyle::SP_ArrowBack));
    m_ui.ActionUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_ui.ActionRedo = new QAction(this);
    m_ui.ActionRedo->setIcon(undoIcon("edit-redo", QStyle::SP_ArrowForward));
    m_ui.ActionRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {m_ui.ActionUndo, m_ui.ActionRedo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(m_ui.ActionUndo, &QAction::triggered, this, &MainWindow::ActionUndoExecute);
    connect(m_ui.ActionRedo, &QAction::triggered, this, &MainWindow::ActionRedoExecute);

    // Edit > Undo and Redo come first, as in every editor.
    QAction *first = m_ui.EditMenuItem->actions().value(0);
    m_ui.EditMenuItem->insertAction(first, m_ui.ActionUndo);
    m_ui.EditMenuItem->insertAction(first, m_ui.ActionRedo);
    m_ui.EditMenuItem->insertSeparator(first)->setObjectName(QStringLiteral("UndoSeparator"));

    // On the tool bar after Insert and Delete, the other commands that change the table.
    QAction *before = m_ui.ToolBar->findChild<QAction *>(QStringLiteral("ToolButton3"));
    const auto button = [this, before](const char *name, QAction *action) {
        QToolButton *b = toolButton(name, action);
        m_ui.ToolBar->insertWidget(before, b);
        return b;
    };
    m_ui.ToolBar->insertSeparator(before)->setObjectName(QStringLiteral("UndoButtonSeparator"));
    m_ui.UndoButton = button("UndoButton", m_ui.ActionUndo);
    m_ui.RedoButton = button("RedoButton", m_ui.ActionRedo);

    connect(m_undoStack, &QUndoStack::indexChanged, this, &MainWindow::updateUndoActions);
    // Each key typed stores the text: the first one makes the edit a step to take back. The
    // actions' texts are set again only when that changes, not on every key.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        if (m_ui.ActionUndo->isEnabled() != canUndoNow())
            updateUndoActions();
    });
    connect(m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        setWindowModified(!clean);
        // Back at the saved state there is nothing to recover.
        if (clean)
            m_recoveryCopy->remove();
    });

    m_recoveryCopy = new RecoveryCopy(*m_model, this);
    m_recoveryCopy->setDirectory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setInterval(RecoveryInterval);
    connect(m_recoveryTimer, &QTimer::timeout, this, &MainWindow::RecoveryTimerTimer);
    m_recoveryTimer->start();

    updateUndoActions();
    updateTitle();
}

bool MainWindow::canUndoNow() const
{
    // Typing not yet ended is the step that Undo takes back first.
    return m_ui.grid->editChangedText() || m_undoStack->canUndo();
}

void MainWindow::updateUndoActions()
{
    const auto stepName = [this](int index) {
        const auto *step = static_cast<const TableCommand *>(m_undoStack->command(index));
        const char *identifier = stepNameIdentifier(step->kind());
        return identifier ? ownText(identifier) : step->text();
    };
    const bool typing = m_ui.grid->editChangedText();
    const bool canUndo = canUndoNow();
    const bool canRedo = !typing && m_undoStack->canRedo();
    m_ui.ActionUndo->setEnabled(canUndo);
    m_ui.ActionUndo->setText(
        typing    ? ownText("undounit.rsundostep").arg(ownText(stepNameIdentifier(StepKind::Edit)))
        : canUndo ? ownText("undounit.rsundostep").arg(stepName(m_undoStack->index() - 1))
                  : ownText("undounit.rsundo"));
    m_ui.ActionRedo->setEnabled(canRedo);
    m_ui.ActionRedo->setText(
        canRedo ? ownText("undounit.rsredostep").arg(stepName(m_undoStack->index()))
                : ownText("undounit.rsredo"));
}

void MainWindow::updateTitle()
{
    // The name only: the status bar shows the whole path.
    const QString name = QFileInfo(currentFile()).fileName();
    const QString program = ownText("tstringsform.caption");
    setWindowTitle(name.isEmpty() ? program + QStringLiteral("[*]")
                                  : name + QStringLiteral("[*] \u2014 ") + program);
    setWindowModified(!m_undoStack->isClean());
}

void MainWindow::pushStep(TableCommand *step)
{
    pushWithinBudget(*m_undoStack, step, m_historyBudget);
}

void MainWindow::changeTexts(std::vector<StringChange> changes, const QString &stepName, int length)
{
    if (changes.empty())
        return;
    m_ui.grid->finishEditing();
    TableLengths lengths;
    if (length > m_model->stringCount())
        lengths = {m_model->stringCount(), length};
    auto *step =
        new ChangeTextsCommand(*m_model, StepKind::SetTexts, std::move(changes), false, lengths);
    step->setText(stepName);
    pushStep(step);
    m_ui.grid->openCurrentEditor();
}

void MainWindow::startNewHistory()
{
    m_undoStack->clear();
}

void MainWindow::ActionUndoExecute()
{
    // What has been typed so far is a step of its own, the one to take back.
    m_ui.grid->endEdit();
    runGuarded([this] {
        if (!m_undoStack->canUndo())
            return;
        m_undoStack->undo();
        showStep(m_undoStack->index());
    });
}

void MainWindow::ActionRedoExecute()
{
    m_ui.grid->endEdit();
    runGuarded([this] {
        if (!m_undoStack->canRedo())
            return;
        m_undoStack->redo();
        showStep(m_undoStack->index() - 1);
    });
}

void MainWindow::showStep(int index)
{
    const auto *step = static_cast<const TableCommand *>(m_undoStack->command(index));
    RefreshIndices();
    JumpTo(step->focusRow());
    StringGridSelection();
}

bool MainWindow::mayDiscardChanges()
{
    // Typing not yet ended is a change too.
    m_ui.grid->endEdit();
    if (m_undoStack->isClean())
        return true;
    switch (m_dialogs->ask(this, QMessageBox::Warning, ownText("tstringsform.caption"),
                           ownText("undounit.rssavechanges"),
                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return saveTable();
    case QMessageBox::Discard:
        m_recoveryCopy->remove();
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_ending && !mayDiscardChanges()) {
        event->ignore();
        return;
    }
    m_recoveryTimer->stop();
    QMainWindow::closeEvent(event);
}

void MainWindow::setRecoveryDirectory(const QString &directory)
{
    m_recoveryCopy->waitUntilWritten();
    m_recoveryCopy->setDirectory(directory);
}

void MainWindow::appendOwnTexts(InterfaceTexts &interface)
{
    m_ownTexts.appendTo(interface.texts, [this] {
        updateUndoActions();
        updateTitle();
        m_ui.OpenRecentMenuItem->setTitle(ownText("tstringsform.openrecentmenuitem.caption"));
        m_ui.ClearRecentItem->setText(ownText("tstringsform.clearrecentitem.caption"));
        m_ui.FindNextItem->setText(ownText("tstringsform.findnextitem.caption"));
        m_ui.FindPreviousItem->setText(ownText("tstringsform.findpreviousitem.caption"));
        showCodePagePanelHint();
    });
}

void MainWindow::RecoveryTimerTimer()
{
    // Typing not yet ended is in the table already, and worth keeping as much.
    if (!m_undoStack->isClean() || m_ui.grid->editChangedText())
        m_recoveryCopy->save(currentFile(), codePage());
}

void MainWindow::offerRecoveryCopy()
{
    if (!m_recoveryCopy->exists())
        return;
    const auto answer =
        m_dialogs->ask(this, QMessageBox::Question, ownText("tstringsform.caption"),
                       ownText("undounit.rsrecovery"), QMessageBox::Yes | QMessageBox::No);
    // A box closed without an answer keeps the copy for the next start.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    std::optional<RecoveredTable> recovered;
    if (answer == QMessageBox::Yes)
        recovered = m_recoveryCopy->read();
    if (!recovered) {
        m_recoveryCopy->remove();
        return;
    }
    m_ui.codePageSpinEdit->setValue(recovered->codePage);
    // Like a load, the copy keeps the column title and clears the number cell.
    StringTable table(std::move(recovered->texts));
    table.setTextTitle(m_model->table().textTitle());
    showLoadedTable(std::move(table));
    setCurrentFile(recovered->file);
    // Not saved: the changes are still to be saved, and the copy stays until they are.
    m_undoStack->resetClean();
    RefreshIndices();
    StringGridSelection();
}

} // namespace mhs
