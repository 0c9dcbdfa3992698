#pragma once

#include <QObject>

namespace mhs {

class MainWindow;
class StringTableModel;
class TableDocument;
struct MainWindowUi;

// The commands that change the table at the current string and need no dialog: Insert,
// Delete, Undo and Redo, each ending the edit in progress first and showing the string it
// changed. It keeps Insert and Delete to rows that are strings, and names in Undo and Redo
// the steps they would take.
class EditController : public QObject
{
    Q_OBJECT

public:
    explicit EditController(MainWindow &window);

    // A new string below the current one (the first in a table without one).
    void insertString();
    // The current string; the one after it becomes current.
    void deleteString();
    void undo();
    void redo();

    void updateRowCommands();
    void updateUndoActions();

private:
    void showStep(int row);

    MainWindow &m_window;
    const MainWindowUi &m_ui;
    TableDocument &m_document;
    StringTableModel &m_model;
};

} // namespace mhs
