#include "mainwindow.h"

#include "findreplace.h"
#include "findreplacedialog.h"
#include "gotodialog.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "undocommands.h"

#include <optional>

// Find and replace, and the Go-to dialog.

namespace mhs {

namespace {

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace

void MainWindow::createFindDialogs()
{
    m_ui.findReplaceDialog = new FindReplaceDialog(this);
    connect(m_ui.findReplaceDialog, &FindReplaceDialog::find, this, &MainWindow::ReplaceDialogFind);
    connect(m_ui.findReplaceDialog, &FindReplaceDialog::replace, this,
            &MainWindow::ReplaceDialogReplace);
    m_ui.goToDialog = new GoToDialog(*this, this);
}

void MainWindow::ActionFindReplaceExecute()
{
    runGuarded([this] {
        m_ui.findReplaceDialog->show();
        m_ui.findReplaceDialog->raise();
        m_ui.findReplaceDialog->activateWindow();
    });
}

void MainWindow::GoToItemClick()
{
    runGuarded([this] { m_ui.goToDialog->exec(); });
}

void MainWindow::ReplaceDialogFind()
{
    runGuarded([this] {
        const FindReplaceDialog::Options options = m_ui.findReplaceDialog->options();
        // SearchRow counts the title row: the current string's number + 1, 0 for none.
        const auto from = SearchRow > 0 ? std::optional<std::size_t>(SearchRow - 1) : std::nullopt;
        const auto found = findInColumns(from, options.testFlag(FindReplaceDialog::frDown),
                                         utf8(m_ui.findReplaceDialog->findText()),
                                         options.testFlag(FindReplaceDialog::frMatchCase));
        if (!found)
            return;
        const int number = static_cast<int>(*found);
        JumpTo(number);
        SearchRow = number + 1;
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
        if (options.testFlag(FindReplaceDialog::frReplace)) {
            kind = StepKind::Replace;
            std::string text =
                replaceOccurrences(m_model->text(current), findText, replacement, matchCase);
            if (text != m_model->text(current))
                changes.push_back({static_cast<std::size_t>(current), std::move(text)});
        } else {
            changes = replaceInTable(table(), findText, replacement, matchCase);
        }
        // One step however many strings changed, holding only those.
        if (!changes.empty())
            pushStep(new ChangeTextsCommand(*m_model, kind, std::move(changes), false));
        m_ui.grid->openCurrentEditor();
    });
}

} // namespace mhs
