#include "editcontroller.h"

#include "history.h"
#include "mainwindow.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "tabledocument.h"
#include "undocommands.h"
#include "windowtexts.h"

#include <QAction>

#include <algorithm>

namespace mhs {

EditController::EditController(MainWindow &window)
    : QObject(&window), m_window(window), m_ui(window.ui()), m_document(window.document()),
      m_model(*window.document().model())
{
}

void EditController::updateRowCommands()
{
    // A row past the table's end is no string to insert below or to delete.
    const QModelIndex current = m_ui.grid->currentIndex();
    const bool onString = !current.isValid() || !m_model.isPastEnd(current.row());
    m_ui.ActionInsert->setEnabled(onString);
    m_ui.ActionDelete->setEnabled(onString);
}

void EditController::insertString()
{
    m_ui.grid->endEdit();
    m_window.runGuarded([this] {
        const QModelIndex current = m_ui.grid->currentIndex();
        // A row past the table's end is no string to insert below.
        if (current.isValid() && m_model.isPastEnd(current.row()))
            return;
        // Below the current string; the new one becomes current, in sight (a filter of the
        // strings to check would hide it) and open for typing.
        const int row = current.isValid() ? current.row() + 1 : 0;
        m_document.insertString(row);
        m_model.refreshNumbers();
        m_ui.grid->setRowHidden(row, false);
        m_window.goToString(row);
        m_window.onCurrentChanged();
    });
}

void EditController::deleteString()
{
    m_window.runGuarded([this] {
        const QModelIndex current = m_ui.grid->currentIndex();
        // With no string there is nothing to delete; a row past the table's end is none.
        if (!current.isValid() || m_model.isPastEnd(current.row()))
            return;
        const int row = current.row();
        m_ui.grid->finishEditing();
        m_document.deleteString(row);
        // The row that followed becomes current, or the new last one.
        if (m_model.rowCount() > 0)
            m_ui.grid->setCurrentIndex(m_model.index(std::min(row, m_model.rowCount() - 1), 0));
        m_model.refreshNumbers();
        m_window.onCurrentChanged();
        m_ui.grid->openCurrentEditor();
    });
}

void EditController::undo()
{
    // What has been typed so far is a step of its own, the one to take back.
    m_ui.grid->endEdit();
    m_window.runGuarded([this] { showStep(m_document.undo()); });
}

void EditController::redo()
{
    m_ui.grid->endEdit();
    m_window.runGuarded([this] { showStep(m_document.redo()); });
}

void EditController::showStep(int row)
{
    if (row < 0)
        return;
    m_model.refreshNumbers();
    m_window.goToString(row);
    m_window.onCurrentChanged();
}

void EditController::updateUndoActions()
{
    const History &history = *m_document.history();
    const auto stepName = [&](int index) {
        const TableCommand *step = history.step(index);
        const char *identifier = stepNameIdentifier(step->kind());
        return identifier ? m_window.ownText(identifier) : step->text();
    };
    const bool canUndo = history.canUndo();
    const bool canRedo = history.canRedo();
    m_ui.ActionUndo->setEnabled(canUndo);
    m_ui.ActionUndo->setText(
        canUndo ? m_window.ownText("undounit.rsundostep").arg(stepName(history.index() - 1))
                : m_window.ownText("undounit.rsundo"));
    m_ui.ActionRedo->setEnabled(canRedo);
    m_ui.ActionRedo->setText(
        canRedo ? m_window.ownText("undounit.rsredostep").arg(stepName(history.index()))
                : m_window.ownText("undounit.rsredo"));
}

} // namespace mhs
