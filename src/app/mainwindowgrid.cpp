#include "mainwindow.h"

#include "codepage.h"
#include "dialogs.h"
#include "elidedlabel.h"
#include "ligatures.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "translatorview.h"
#include "undocommands.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>

#include <algorithm>

// The table commands, the grid's handlers and the code page controls.

namespace mhs {

void MainWindow::ActionNewExecute()
{
    runGuarded([this] {
        if (!mayDiscardChanges())
            return;
        const int row = m_ui.grid->currentIndex().row();
        StringTable fresh = StringTable::defaultTable();
        fresh.setTextTitle(m_model->table().textTitle());
        m_model->replaceTable(std::move(fresh));
        startNewHistory();
        // The current cell stays where it was, limited to the new rows.
        m_ui.grid->setCurrentIndex(m_model->index(std::clamp(row, 0, m_model->rowCount() - 1), 0));
        setCurrentFile(QString());
        m_ui.codePagePanel->clear();
        showCodePagePanelHint();
        RefreshIndices();
    });
}

void MainWindow::ActionInsertExecute()
{
    m_ui.grid->endEdit();
    runGuarded([this] {
        const QModelIndex current = m_ui.grid->currentIndex();
        // A row past the table's end is no string to insert below.
        if (current.isValid() && m_model->isPastEnd(current.row()))
            return;
        // Below the current string, which stays current; in a table without strings the
        // new one becomes current.
        const int row = current.isValid() ? current.row() + 1 : 0;
        pushStep(new InsertCommand(*m_model, row));
        if (!current.isValid())
            m_ui.grid->setCurrentIndex(m_model->index(row, 0));
        RefreshIndices();
    });
}

void MainWindow::ActionDeleteExecute()
{
    runGuarded([this] {
        const QModelIndex current = m_ui.grid->currentIndex();
        // With no string there is nothing to delete; a row past the table's end is none.
        if (!current.isValid() || m_model->isPastEnd(current.row()))
            return;
        const int row = current.row();
        m_ui.grid->finishEditing();
        pushStep(new DeleteCommand(*m_model, row));
        // The row that followed becomes current, or the new last one.
        if (m_model->rowCount() > 0)
            m_ui.grid->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), 0));
        RefreshIndices();
        StringGridSelection();
        m_ui.grid->openCurrentEditor();
    });
}

void MainWindow::JumpTo(int number)
{
    if (m_model->rowCount() == 0)
        return;
    const QModelIndex target = m_model->index(std::clamp(number, 0, m_model->rowCount() - 1), 0);
    m_ui.grid->setCurrentIndex(target);
    m_ui.grid->scrollTo(target, QAbstractItemView::EnsureVisible);
    m_ui.grid->setFocus();
    m_ui.grid->openCurrentEditor();
}

void MainWindow::RefreshIndices()
{
    m_model->refreshNumbers();
}

void MainWindow::StringGridSelection()
{
    // SearchRow counts the title row, as the find commands expect: string number + 1.
    const QModelIndex current = m_ui.grid->currentIndex();
    SearchRow = current.isValid() ? current.row() + 1 : 0;
    m_ui.numberPanel->setText(current.isValid() ? QString::number(current.row()) : QString());
    updateRowCommands();
}

void MainWindow::updateRowCommands()
{
    // A row past the table's end is no string to insert below or to delete.
    const QModelIndex current = m_ui.grid->currentIndex();
    const bool onString = !current.isValid() || !m_model->isPastEnd(current.row());
    m_ui.ActionInsert->setEnabled(onString);
    m_ui.ActionDelete->setEnabled(onString);
}

void MainWindow::StringGridColRowMoved(int from, int to)
{
    pushStep(new MoveRowCommand(*m_model, from, to));
    RefreshIndices();
    // The current string may have moved with the dragged row.
    StringGridSelection();
}

void MainWindow::StringGridDblClick()
{
    runGuarded([this] { m_ui.grid->editInDialog(); });
}

void MainWindow::StringGridEditingDone(int row, const std::string &before, int lengthBefore)
{
    runGuarded([this, row, &before, lengthBefore] {
        std::string text(m_model->text(row));
        SplitLigatures(text);
        m_model->setText(row, std::move(text));
        // The split is part of the edit: one step from the text the edit began with, and from
        // the length the table had then.
        if (m_model->text(row) != before || m_model->stringCount() != lengthBefore)
            pushStep(new CellEditCommand(*m_model, row, before, lengthBefore));
    });
}

int MainWindow::codePage() const
{
    return m_ui.codePageSpinEdit->value();
}

void MainWindow::CodePageComboBoxSelect(int item)
{
    // "Other" leaves the number as it is.
    if (const auto number = codePageNumberForItem(item))
        m_ui.codePageSpinEdit->setValue(*number);
}

void MainWindow::CodePageSpinEditChange(int number)
{
    // Selecting the item already shown emits nothing, so the two handlers never loop.
    m_ui.codePageComboBox->setCurrentIndex(codePageItemForNumber(number));
    // A number the user sets is no longer the one an earlier file's name chose.
    if (!m_settingCodePageFromName)
        m_codePageSetBy.clear();
    showCodePageSupport(number);
    m_view->setCodePage(number);
}

void MainWindow::showCodePageSupport(int number)
{
    QLineEdit *text = m_ui.codePageSpinEdit->findChild<QLineEdit *>();
    const bool supported = isCodePageSupported(number);
    if (!text || (supported && !m_codePageUnsupported))
        return;
    // The hint the window had (in the interface language) comes back with a supported number.
    if (!supported && !m_codePageUnsupported)
        m_codePageHint = m_ui.codePageSpinEdit->toolTip();
    m_codePageUnsupported = !supported;
    QPalette palette = m_ui.codePageSpinEdit->palette();
    if (supported) {
        m_ui.codePageSpinEdit->setToolTip(m_codePageHint);
    } else {
        palette.setColor(QPalette::Text, Qt::red);
        m_ui.codePageSpinEdit->setToolTip(
            QStringLiteral("Code page %1 is not supported").arg(number));
    }
    text->setPalette(palette);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
    fitOnceFramed();
}

void MainWindow::FormResize()
{
    // Panel 0 takes the width left of panel 1's 100 pixels and the code page panel.
    m_ui.filePanel->setMaximumWidth(std::max(0, width() - 100 - m_ui.codePagePanel->width()));
}

} // namespace mhs
