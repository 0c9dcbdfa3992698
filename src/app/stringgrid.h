#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace mhs {

class StringTableModel;
class TableDocument;
class StringTextDialog;

// The string grid: a table view whose current cell is always open for editing, whose rows
// are moved by dragging their number, and whose rows all have the height of one line of its
// font. Each key typed is a step of the document's history at once, so every command sees
// what the editor shows; the keys of one edit merge into one step. An edit ends when the
// editor closes (Enter, an arrow, Tab out of the grid) or a command takes its text, and Esc brings
// back the text the cell had when the edit began. Line breaks, tabs and other
// control characters show as muted symbols and are stored as the characters they stand for.
class StringGrid : public QTableView
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);

    // The document whose model the grid shows and whose history its typing goes to.
    void setDocument(TableDocument *document);
    // Only a model to show, with no typing (a view for tests of painting).
    void setStringModel(StringTableModel *model);

    // The open cell editor, or nullptr.
    QLineEdit *cellEditor() const;
    // Ends the edit in progress, keeping its text, and closes the editor.
    void finishEditing();
    // Ends the edit in progress as Enter does, the editor staying open: for a command that
    // takes the editor's text, after which Esc has nothing to take back.
    void endEdit();
    // True while an edit in progress has changed its string's text.
    bool editChangedText() const;
    // Opens the editor on the current cell, unless the keyboard focus is elsewhere in the
    // window (it then opens when the grid gets the focus back).
    void openCurrentEditor();

    // Opens the current string's whole text in the multi-line editor; OK stores the edited
    // text as one finished edit.
    void editInDialog();
    // The multi-line editor's title for a string number ("String 16"), in the interface
    // language.
    void setStringCaption(std::function<QString(int)> caption) { m_stringCaption = caption; }
    // Ends the edit and makes the next string in view current (the previous one backward),
    // as Ctrl+Enter and Ctrl+Shift+Enter do in the cell editor.
    void goToNextString(bool forward);
    StringTextDialog *textDialog() const { return m_textDialog; }

    // Used by the delegate.
    void beginEdit(QLineEdit *editor, const QModelIndex &index);
    void storeEditorText(QWidget *editor);
    // Puts a cell's text into its editor, control characters shown as symbols.
    void showInEditor(QLineEdit *editor, const QString &text);
    // Shift+Enter: a line break at the cursor.
    void typeLineBreak(QLineEdit *editor);
    // Tab, Shift+Tab and Ctrl+Tab: the keyboard goes to the control after or before the
    // grid; the arrows move inside it. False when the window has no other control to take it.
    bool leave(bool forward);
    // leave() for a Tab key, any modifiers; false for another key.
    bool leaveOnTab(const QKeyEvent &key);

Q_SIGNALS:
    // Edit `edit`, which changed the text of string `row`, has ended.
    void editingDone(int row, quint64 edit);
    // The user dragged a row to another place.
    void rowDragged(int from, int to);
    // A double-click on a cell or on the open editor.
    void cellDoubleClicked();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    class Move;
    bool focusIsHere() const;
    QWidget *neighbour(bool forward) const;
    void describeEditor();
    // The child number of a cell in the grid's accessible table.
    int accessibleChild(const QModelIndex &index) const;
    void repaintNumbers();
    void reportDoubleClick();
    void forgetEdit();
    void restartEdit();
    // The edit's string differs from what it was when the edit began.
    bool editChanged(int row) const;
    // Back to the text the edit began with, and to the table's length then.
    void revertEdit(int row);
    // Typing `text` into string `row`, unless the string shows it already.
    void storeText(int row, const QString &text, quint64 edit);
    void followEditorText();
    void markSymbols();
    void headerSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void updateRowHeight();

    TableDocument *m_document = nullptr;
    StringTableModel *m_model = nullptr;
    // The edit in progress: its editor, its cell and the cell's bytes when it began.
    QPointer<QLineEdit> m_editor;
    QPersistentModelIndex m_editIndex;
    std::string m_originalText;
    int m_addedStrings = 0; // typing into a row past the table's end lengthened it so much
    quint64 m_edit = 0;     // which edit: the steps of one merge
    QString m_originalDisplay;
    std::string m_editedText; // what the editor last stored
    // The editor's text as last seen, which of its characters are symbols of control
    // characters, and the same for every text the edit has passed through (for undo).
    QString m_shownText;
    std::vector<bool> m_shownSymbols;
    QHash<QString, std::vector<bool>> m_seenSymbols;
    bool m_typingSymbol = false;
    StringTextDialog *m_textDialog = nullptr;
    std::function<QString(int)> m_stringCaption;
    bool m_closing = false;
    bool m_storing = false; // the change comes from the editor
    bool m_keepClosed = false;
    bool m_placeCursor = false; // a new editor still has the whole text selected
    bool m_undoingHeaderMove = false;
    bool m_moving = false; // between cells: the editor comes back on the new one
};

} // namespace mhs
