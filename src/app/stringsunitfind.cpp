#include "stringsunit.h"

#include "findreplace.h"
#include "gotounit.h"
#include "replacedialog.h"
#include "stringgrid.h"
#include "stringtablemodel.h"

#include <optional>

// Find and replace, and the Go-to dialog.

namespace mhs {

namespace {

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace

void TStringsForm::createFindDialogs()
{
    m_replaceDialog = new ReplaceDialog(this);
    connect(m_replaceDialog, &ReplaceDialog::find, this, &TStringsForm::ReplaceDialogFind);
    connect(m_replaceDialog, &ReplaceDialog::replace, this, &TStringsForm::ReplaceDialogReplace);
    m_goToForm = new TGoToForm(*this, this);
}

void TStringsForm::ActionFindReplaceExecute()
{
    runGuarded([this] {
        m_replaceDialog->show();
        m_replaceDialog->raise();
        m_replaceDialog->activateWindow();
    });
}

void TStringsForm::GoToItemClick()
{
    runGuarded([this] { m_goToForm->exec(); });
}

void TStringsForm::ReplaceDialogFind()
{
    runGuarded([this] {
        const ReplaceDialog::Options options = m_replaceDialog->options();
        // SearchRow counts the title row: the current string's number + 1, 0 for none.
        const auto from = SearchRow > 0 ? std::optional<std::size_t>(SearchRow - 1) : std::nullopt;
        const auto found = findString(table(), from, options.testFlag(ReplaceDialog::frDown),
                                      utf8(m_replaceDialog->findText()),
                                      options.testFlag(ReplaceDialog::frMatchCase));
        if (!found)
            return;
        const int number = static_cast<int>(*found);
        JumpTo(number);
        SearchRow = number + 1;
    });
}

void TStringsForm::ReplaceDialogReplace()
{
    runGuarded([this] {
        const ReplaceDialog::Options options = m_replaceDialog->options();
        const std::string findText = utf8(m_replaceDialog->findText());
        const std::string replacement = utf8(m_replaceDialog->replaceText());
        const bool matchCase = options.testFlag(ReplaceDialog::frMatchCase);
        const bool all = options.testFlag(ReplaceDialog::frReplaceAll);
        if (!options.testFlag(ReplaceDialog::frReplace) && !all)
            return;
        const int current = m_grid->currentIndex().row();
        if (!all && current < 0)
            return; // a table without strings has no current string
        // An edit in progress ends first, so that the open editor neither writes its old text
        // over the replacement nor takes the replacement for the user's own edit.
        m_grid->finishEditing();
        if (options.testFlag(ReplaceDialog::frReplace))
            m_model->setText(current, replaceOccurrences(m_model->text(current), findText,
                                                         replacement, matchCase));
        else
            m_model->setTexts(replaceInTable(table(), findText, replacement, matchCase));
        m_grid->openCurrentEditor();
    });
}

} // namespace mhs
