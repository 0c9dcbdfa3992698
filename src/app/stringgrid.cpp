#include "stringgrid.h"

#include "stringgriddelegate.h"
#include "stringtablemodel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>

namespace mhs {

StringGrid::StringGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new StringGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The editor opens on every change of the current cell (see edit()).
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *numbers = verticalHeader();
    // One height for every row, so that a million rows cost nothing to lay out.
    numbers->setSectionResizeMode(QHeaderView::Fixed);
    numbers->setMinimumWidth(64);
    numbers->setDefaultAlignment(Qt::AlignCenter);
    numbers->setSectionsMovable(true);
    numbers->setHighlightSections(true);
    connect(numbers, &QHeaderView::sectionMoved, this, &StringGrid::headerSectionMoved);

    QHeaderView *titles = horizontalHeader();
    titles->setStretchLastSection(true);
    titles->setSectionsMovable(false);
    titles->setHighlightSections(false);
    updateRowHeight();
    connect(this, &QAbstractItemView::doubleClicked, this, &StringGrid::cellDoubleClicked);
}

void StringGrid::setStringModel(StringTableModel *model)
{
    m_model = model;
    setModel(model);
    // A reset or a removal takes the editor away without closing it. The focus stays in the
    // grid instead of passing to the next control when the editor goes.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_keepClosed = true;
        if (m_editor && m_editor->hasFocus())
            setFocus();
        forgetEdit();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_keepClosed = false; });
    // A text changed by other means while its editor is open (Replace) becomes the text the
    // edit started from: the edit has not changed it, so it is not an edit's to split or undo.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (m_storing || !m_editIndex.isValid() || m_editIndex.row() < topLeft.row() ||
                    m_editIndex.row() > bottomRight.row() ||
                    m_model->text(m_editIndex.row()) == m_editedText)
                    return;
                m_originalText = m_model->text(m_editIndex.row());
                m_originalDisplay = QString::fromUtf8(m_originalText);
                m_editedText = m_originalText;
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!m_editIndex.isValid())
            forgetEdit();
    });
}

QLineEdit *StringGrid::cellEditor() const
{
    return m_editor;
}

void StringGrid::beginEdit(QLineEdit *editor, const QModelIndex &index)
{
    m_editor = editor;
    m_editIndex = index;
    m_originalText = m_model->text(index.row());
    m_originalDisplay = QString::fromUtf8(m_originalText);
    m_editedText = m_originalText;
}

void StringGrid::storeEditorText(QWidget *editor)
{
    if (!m_editor || editor != m_editor || !m_editIndex.isValid())
        return;
    const QString text = m_editor->text();
    const int row = m_editIndex.row();
    m_storing = true;
    // Typing back what the cell showed restores its bytes exactly.
    if (text == m_originalDisplay)
        m_model->setText(row, m_originalText);
    else
        m_model->setData(m_model->index(row, 0), text);
    m_editedText = m_model->text(row);
    m_storing = false;
}

void StringGrid::forgetEdit()
{
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
    m_originalText.clear();
    m_originalDisplay.clear();
    m_editedText.clear();
}

bool StringGrid::focusIsHere() const
{
    // An inactive window (a dialog is up, the window is closing) gets its editor back when
    // it is activated again.
    if (!isVisible() || !window()->isActiveWindow())
        return false;
    const QWidget *focus = window()->focusWidget();
    return !focus || focus == this || isAncestorOf(focus);
}

bool StringGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Opening an editor gives it the focus; a change of the current cell made while the
    // user works in another control (Find, the code page) must not take it away.
    if (trigger == QAbstractItemView::CurrentChanged && (m_keepClosed || !focusIsHere()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void StringGrid::openCurrentEditor()
{
    if (state() == QAbstractItemView::EditingState || !currentIndex().isValid())
        return;
    edit(currentIndex(), QAbstractItemView::CurrentChanged, nullptr);
    // The view selects the whole text of a new editor. With the editor open on every cell
    // and no undo, a key pressed while moving through the table would then wipe a string:
    // start with the cursor at the end instead.
    if (m_editor)
        m_editor->end(false);
}

void StringGrid::finishEditing()
{
    if (!m_editor)
        return;
    m_keepClosed = true;
    QLineEdit *editor = m_editor;
    storeEditorText(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_keepClosed = false;
}

void StringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor == m_editor) {
        const int row = m_editIndex.isValid() ? m_editIndex.row() : -1;
        if (row >= 0 && hint == QAbstractItemDelegate::RevertModelCache) {
            m_storing = true;
            m_model->setText(row, m_originalText);
            m_storing = false;
        }
        const bool changed = row >= 0 && m_model->text(row) != m_originalText;
        forgetEdit();
        if (changed)
            Q_EMIT editingDone(row);
    }
    m_closing = true;
    QTableView::closeEditor(editor, hint);
    m_closing = false;
    // Enter, Esc and a lost focus close the editor on the cell that stays current; the
    // editor comes back at once (or with the focus). Tab opens it on the next cell itself.
    if (hint != QAbstractItemDelegate::EditNextItem &&
        hint != QAbstractItemDelegate::EditPreviousItem)
        openCurrentEditor();
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!m_closing)
        openCurrentEditor();
}

void StringGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

bool StringGrid::event(QEvent *event)
{
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::WindowActivate)
        openCurrentEditor();
    return handled;
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The editor covers the current cell, so a double-click on it is one on the cell.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_editor)
        Q_EMIT cellDoubleClicked();
    return QTableView::eventFilter(watched, event);
}

void StringGrid::headerSectionMoved(int, int oldVisualIndex, int newVisualIndex)
{
    if (m_undoingHeaderMove || !m_model)
        return;
    // The header only moved its section; put it back and move the string itself, so that
    // row, string number and position stay the same thing.
    m_undoingHeaderMove = true;
    verticalHeader()->moveSection(newVisualIndex, oldVisualIndex);
    m_undoingHeaderMove = false;
    const int destination = newVisualIndex > oldVisualIndex ? newVisualIndex + 1 : newVisualIndex;
    if (m_model->moveRows(QModelIndex(), oldVisualIndex, 1, QModelIndex(), destination))
        Q_EMIT rowDragged(oldVisualIndex, newVisualIndex);
}

void StringGrid::updateRowHeight()
{
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

} // namespace mhs
