#include "stringgrid.h"

#include "accesskeys.h"
#include "stringgriddelegate.h"
#include "stringtablemodel.h"
#include "stringtextdialog.h"
#include "tabledocument.h"
#include "visiblecontrols.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextCharFormat>

#include <algorithm>
#include <optional>

namespace mhs {

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// The column titles, painted without asking the selection: QHeaderView asks the selection
// model whether the neighbours of each painted title are selected columns, and for a column
// whose cells cannot be selected (the facts) that question visits every row, some hundred
// milliseconds per repaint at ten million strings. The titles never show a selection.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        option.textAlignment = defaultAlignment();
        option.iconAlignment = Qt::AlignVCenter;
        option.textElideMode = textElideMode();
        if (window()->isActiveWindow())
            option.state |= QStyle::State_Active;
        option.position = position(visualIndex(logicalIndex));
        option.selectedPosition = QStyleOptionHeader::NotAdjacent;
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }

private:
    QStyleOptionHeader::SectionPosition position(int visual) const
    {
        int first = -1;
        int last = -1;
        for (int i = 0; i < count(); ++i) {
            if (isSectionHidden(logicalIndex(i)))
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
        if (first == last)
            return QStyleOptionHeader::OnlyOneSection;
        if (visual == first)
            return QStyleOptionHeader::Beginning;
        return visual == last ? QStyleOptionHeader::End : QStyleOptionHeader::Middle;
    }
};

// The grid that is moving its editor from one cell to another, if any. Between the two
// editors the view holds the keyboard for a moment and reports itself and the cell it
// reaches as focused: a screen reader would say the table, the cell and then the editor
// for every move. Those reports are dropped while the move lasts; the new editor's focus
// is the one that counts.
const StringGrid *movingGrid = nullptr;
QAccessible::UpdateHandler outerHandler = nullptr;

void dropFocusOfMovingGrid(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus && event->object() == movingGrid)
        return;
    if (outerHandler) {
        outerHandler(event);
        return;
    }
    // Qt's own delivery, to the platform's accessibility bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&dropFocusOfMovingGrid);
}

// Tab, Shift+Tab and the same with Ctrl: whether forward, or nothing for another key.
std::optional<bool> tabDirection(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_Backtab)
        return false;
    if (key.key() == Qt::Key_Tab)
        return !(key.modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

} // namespace

// A change of the current cell, from its start to the editor open on the new cell.
class StringGrid::Move
{
public:
    explicit Move(StringGrid &grid) : m_grid(grid), m_outer(!grid.m_moving)
    {
        if (!m_outer)
            return;
        grid.m_moving = true;
        movingGrid = &grid;
        outerHandler = QAccessible::installUpdateHandler(&dropFocusOfMovingGrid);
    }
    ~Move()
    {
        if (!m_outer)
            return;
        QAccessible::installUpdateHandler(outerHandler);
        outerHandler = nullptr;
        movingGrid = nullptr;
        m_grid.m_moving = false;
        m_grid.openCurrentEditor();
        // A cell that takes no editor (the byte count) is what the keyboard reached.
        const QModelIndex current = m_grid.currentIndex();
        if (!m_grid.m_editor && m_grid.hasFocus() && current.isValid() && QAccessible::isActive()) {
            QAccessibleEvent focus(&m_grid, QAccessible::Focus);
            focus.setChild(m_grid.accessibleChild(current));
            QAccessible::updateAccessibility(&focus);
        }
    }
    Move(const Move &) = delete;
    Move &operator=(const Move &) = delete;

private:
    StringGrid &m_grid;
    bool m_outer;
};

StringGrid::StringGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new StringGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The editor opens on every change of the current cell (see edit()).
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Tab leaves the grid for the next control, as everywhere else in the window; the
    // arrows move from string to string.
    setTabKeyNavigation(false);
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
    // A press on a number makes its string current (see eventFilter()).
    numbers->viewport()->installEventFilter(this);

    setHorizontalHeader(new TitleHeader(this));
    QHeaderView *titles = horizontalHeader();
    titles->setStretchLastSection(true);
    titles->setSectionsMovable(false);
    titles->setHighlightSections(false);
    updateRowHeight();
    m_textDialog = new StringTextDialog(this);
    connect(this, &QAbstractItemView::doubleClicked, this, &StringGrid::reportDoubleClick);
}

void StringGrid::reportDoubleClick()
{
    // What answers a double-click opens a modal box, whose event loop closes and deletes the
    // cell editor that is still handling the click: answer once the click has been handled.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT cellDoubleClicked(); }, Qt::QueuedConnection);
}

void StringGrid::setDocument(TableDocument *document)
{
    m_document = document;
    setStringModel(document->model());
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
    connect(model, &StringTableModel::numbersChanged, this, &StringGrid::repaintNumbers);
    // A text changed by other means while its editor is open (Replace) becomes the text the
    // edit started from: the edit has not changed it, so it is not an edit's to split or undo.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (m_storing || !m_editIndex.isValid() || m_editIndex.row() < topLeft.row() ||
                    m_editIndex.row() > bottomRight.row() ||
                    m_model->text(m_editIndex.row()) == m_editedText)
                    return;
                restartEdit();
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!m_editIndex.isValid())
            forgetEdit();
    });
}

void StringGrid::repaintNumbers()
{
    // Only the numbers on screen: a header told of a change to every row visits each one.
    QHeaderView *numbers = verticalHeader();
    const int firstVisual = numbers->visualIndexAt(0);
    if (firstVisual < 0)
        return;
    int lastVisual = numbers->visualIndexAt(numbers->viewport()->height() - 1);
    if (lastVisual < 0)
        lastVisual = numbers->count() - 1;
    int first = numbers->count();
    int last = -1;
    for (int visual = firstVisual; visual <= lastVisual; ++visual) {
        const int logical = numbers->logicalIndex(visual);
        first = std::min(first, logical);
        last = std::max(last, logical);
    }
    numbers->headerDataChanged(Qt::Vertical, first, last);
}

QLineEdit *StringGrid::cellEditor() const
{
    return m_editor;
}

void StringGrid::beginEdit(QLineEdit *editor, const QModelIndex &index)
{
    m_editor = editor;
    m_editIndex = index;
    restartEdit();
    m_shownText.clear();
    m_shownSymbols.clear();
    m_seenSymbols.clear();
    m_placeCursor = true;
    describeEditor();
}

void StringGrid::describeEditor()
{
    // What a screen reader says of the editor: which string and column it edits ("String 12,
    // Text"), and what the columns shown beside it hold ("Reference: …, Bytes: 10").
    if (!m_editor || !m_editIndex.isValid() || !m_model)
        return;
    const int row = m_editIndex.row();
    const auto title = [this](int column) {
        return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    const QString string = m_stringCaption ? m_stringCaption(row) : QString::number(row);
    m_editor->setAccessibleName(string + QStringLiteral(", ") + title(m_editIndex.column()));
    // The columns shown beside the text, in the order they are shown.
    QStringList details;
    const QHeaderView *titles = horizontalHeader();
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int column = titles->logicalIndex(visual);
        if (column == m_editIndex.column() || isColumnHidden(column))
            continue;
        details.append(title(column) + QStringLiteral(": ") +
                       m_model->index(row, column).data(Qt::DisplayRole).toString());
    }
    m_editor->setAccessibleDescription(details.join(QStringLiteral(", ")));
}

int StringGrid::accessibleChild(const QModelIndex &index) const
{
    // The numbering of Qt's accessible table: the titles' row and the numbers' column first.
    const int titles = horizontalHeader()->isHidden() ? 0 : 1;
    const int numbers = verticalHeader()->isHidden() ? 0 : 1;
    return (index.row() + titles) * (model()->columnCount() + numbers) + index.column() + numbers;
}

QWidget *StringGrid::neighbour(bool forward) const
{
    // The window's tab order past the grid's own parts (the editor, headers and scroll
    // bars), with the tests Qt makes for Tab.
    QWidget *self = const_cast<StringGrid *>(this);
    QWidget *widget = self;
    for (;;) {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (!widget || widget == self)
            return nullptr;
        if (isAncestorOf(widget) || widget->window() != window() || widget->focusProxy())
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
            widget->isEnabled())
            return widget;
    }
}

bool StringGrid::leave(bool forward)
{
    QWidget *target = neighbour(forward);
    if (!target)
        return false;
    // The editor loses the focus, which ends its edit as any other way of leaving does.
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool StringGrid::leaveOnTab(const QKeyEvent &key)
{
    const std::optional<bool> forward = tabDirection(key);
    if (!forward)
        return false;
    leave(*forward);
    return true;
}

void StringGrid::restartEdit()
{
    // Every edit of the program's life has a number of its own.
    static quint64 edits = 0;
    m_edit = ++edits;
    m_originalText = m_model->text(m_editIndex.row());
    m_addedStrings = 0;
    m_originalDisplay = QString::fromUtf8(m_originalText);
    m_editedText = m_originalText;
}

bool StringGrid::editChanged(int row) const
{
    return m_model->text(row) != m_originalText || m_addedStrings > 0;
}

void StringGrid::revertEdit(int row)
{
    if (!m_document)
        return;
    // The commands that change the table's length end the edit first, so the strings the
    // edit added are still the last ones.
    m_document->typeText(row, m_originalText, m_edit, m_model->stringCount() - m_addedStrings);
    m_addedStrings = 0;
}

void StringGrid::storeText(int row, const QString &text, quint64 edit)
{
    // Comparing what is shown keeps the stored bytes when the text did not change, also when
    // they are not valid UTF-8 and the editor showed replacement characters.
    if (!m_document || text == QString::fromUtf8(m_model->text(row)))
        return;
    const int length = m_model->stringCount();
    m_document->typeText(row, text.toUtf8().toStdString(), edit);
    if (edit == m_edit)
        m_addedStrings += m_model->stringCount() - length;
}

void StringGrid::showInEditor(QLineEdit *editor, const QString &text)
{
    if (editor != m_editor) {
        if (editor->text() != text)
            editor->setText(text);
        return;
    }
    // Only a text that differs from the editor's replaces it, so the cursor stays put.
    if (editor->text() == m_shownText && fromVisibleText(m_shownText, m_shownSymbols) == text)
        return;
    VisibleText visible = toVisibleText(text);
    m_seenSymbols.clear();
    editor->setText(visible.text);
    m_shownText = std::move(visible.text);
    m_shownSymbols = std::move(visible.symbols);
    m_seenSymbols.insert(m_shownText, m_shownSymbols);
    markSymbols();
}

void StringGrid::followEditorText()
{
    QString now = m_editor->text();
    if (now == m_shownText)
        return;
    std::vector<bool> symbols;
    if (const auto seen = m_seenSymbols.constFind(now); seen != m_seenSymbols.constEnd()) {
        // Undo and redo come back to a text met before, symbols and all.
        symbols = *seen;
    } else {
        // What lies before and after the change keeps its marks; what came in is text, or a
        // line break typed with Shift+Enter.
        const qsizetype shortest = std::min(now.size(), m_shownText.size());
        qsizetype head = 0;
        while (head < shortest && now.at(head) == m_shownText.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < shortest - head &&
               now.at(now.size() - 1 - tail) == m_shownText.at(m_shownText.size() - 1 - tail))
            ++tail;
        const auto kept = m_shownSymbols.begin();
        symbols.assign(kept, kept + head);
        symbols.insert(symbols.end(), std::size_t(now.size() - head - tail), m_typingSymbol);
        symbols.insert(symbols.end(), m_shownSymbols.end() - tail, m_shownSymbols.end());
    }
    // Control characters that came in as they are (pasted) show as their symbols.
    bool raw = false;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (const QChar symbol = controlSymbol(now.at(i)); !symbol.isNull()) {
            now[i] = symbol;
            symbols[std::size_t(i)] = true;
            raw = true;
        }
    }
    if (raw) {
        const int cursor = m_editor->cursorPosition();
        m_editor->setText(now);
        m_editor->setCursorPosition(cursor);
    }
    m_shownText = now;
    m_shownSymbols = symbols;
    m_seenSymbols.insert(m_shownText, m_shownSymbols);
    markSymbols();
}

void StringGrid::markSymbols()
{
    // A line edit colours parts of its text only through the formats of an input method
    // event; they stay until the next one.
    QTextCharFormat muted;
    muted.setForeground(m_editor->palette().color(QPalette::PlaceholderText));
    QList<QInputMethodEvent::Attribute> attributes;
    const int cursor = m_editor->cursorPosition();
    for (std::size_t i = 0; i < m_shownSymbols.size(); ++i) {
        if (m_shownSymbols[i])
            attributes.append({QInputMethodEvent::TextFormat, int(i) - cursor, 1, muted});
    }
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(m_editor, &event);
}

void StringGrid::typeLineBreak(QLineEdit *editor)
{
    if (editor != m_editor)
        return;
    scrollTo(currentIndex());
    m_typingSymbol = true;
    editor->insert(QString(controlSymbol(QLatin1Char('\n'))));
    m_typingSymbol = false;
}

void StringGrid::goToNextString(bool forward)
{
    // Leaving the cell ends the edit and commits its text, as Down and Up do; hidden rows
    // (the filter's) are passed over.
    const QModelIndex next = moveCursor(forward ? MoveDown : MoveUp, Qt::NoModifier);
    if (next.isValid() && next != currentIndex())
        setCurrentIndex(next);
    else
        endEdit();
}

void StringGrid::editInDialog()
{
    const QPersistentModelIndex cell(currentIndex());
    if (!m_model || !cell.isValid())
        return;
    // The text typed so far is the text the dialog shows.
    endEdit();
    const QString before = QString::fromUtf8(m_model->text(cell.row()));
    m_textDialog->setText(before);
    if (m_stringCaption)
        m_textDialog->setWindowTitle(m_stringCaption(cell.row()));
    if (m_textDialog->exec() != QDialog::Accepted || !cell.isValid())
        return;
    const QString after = m_textDialog->text();
    if (after == before)
        return;
    // One edit, ended as soon as made.
    static quint64 dialogEdits = 0;
    const quint64 edit = ~quint64(0) - dialogEdits++;
    storeText(cell.row(), after, edit);
    Q_EMIT editingDone(cell.row(), edit);
}

void StringGrid::storeEditorText(QWidget *editor)
{
    if (!m_editor || editor != m_editor || !m_editIndex.isValid())
        return;
    followEditorText();
    const QString text = fromVisibleText(m_shownText, m_shownSymbols);
    const int row = m_editIndex.row();
    m_storing = true;
    // Typing back what the cell showed restores its bytes exactly.
    if (text == m_originalDisplay)
        revertEdit(row);
    else
        storeText(row, text, m_edit);
    m_editedText = m_model->text(row);
    m_storing = false;
}

void StringGrid::forgetEdit()
{
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
    m_originalText.clear();
    m_addedStrings = 0;
    m_originalDisplay.clear();
    m_editedText.clear();
    m_shownText.clear();
    m_shownSymbols.clear();
    m_seenSymbols.clear();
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
}

void StringGrid::endEdit()
{
    if (!m_editor || !m_editIndex.isValid())
        return;
    storeEditorText(m_editor);
    const int row = m_editIndex.row();
    // The handler may change the text again (the ligatures), as part of the same step.
    if (editChanged(row))
        Q_EMIT editingDone(row, m_edit);
    // What the edit has made is now the text that Esc goes back to.
    if (m_editIndex.isValid())
        restartEdit();
}

bool StringGrid::editChangedText() const
{
    return m_editor && m_editIndex.isValid() && editChanged(m_editIndex.row());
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
            revertEdit(row);
            m_storing = false;
        }
        const bool changed = row >= 0 && editChanged(row);
        const quint64 edit = m_edit;
        forgetEdit();
        if (changed)
            Q_EMIT editingDone(row, edit);
    }
    m_closing = true;
    QTableView::closeEditor(editor, hint);
    m_closing = false;
    // Enter, Esc and a lost focus close the editor on the cell that stays current; the
    // editor comes back at once (or with the focus). A move to another cell opens it there
    // when the move is done, not on the cell it leaves.
    if (!m_moving && hint != QAbstractItemDelegate::EditNextItem &&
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
    // Before the view's own handling, which would take Tab to the next cell.
    if (event->type() == QEvent::KeyPress && leaveOnTab(*static_cast<QKeyEvent *>(event)))
        return true;
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::WindowActivate)
        openCurrentEditor();
    return handled;
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    // The arrows and page keys reach the view from the editor, which the view first closes
    // by taking the focus itself.
    const Move move(*this);
    QTableView::keyPressEvent(event);
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    const Move move(*this);
    QTableView::currentChanged(current, previous);
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The view would select the whole row, which this grid has not, and only away from
        // the lines between the numbers: the string itself becomes current, wherever its
        // number is pressed. The header goes on to drag it.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = verticalHeader()->logicalIndexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && m_model && row >= 0)
            setCurrentIndex(m_model->index(row, 0));
    }
    if (watched != m_editor || !m_editor)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // The view selects the whole text of every new editor, however the cell was reached.
        // With the editor open on every cell and no undo, the next key would wipe the
        // string: the cursor waits after the text instead.
        if (m_placeCursor) {
            m_placeCursor = false;
            m_editor->end(false);
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isAccessKeyChord(*key))
            return true;
        // The wheel scrolls without moving the current cell; the string a key is about to
        // change comes back into view first.
        if (!isModifierKey(key->key()))
            scrollTo(m_editIndex.isValid() ? QModelIndex(m_editIndex) : currentIndex());
        break;
    }
    case QEvent::ShortcutOverride: {
        // The editor would keep undo and redo to itself; typing into a cell is one step of
        // the table's history, which the window's commands take back.
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            pressed == QKeySequence(Qt::CTRL | Qt::Key_Y) ||
            pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) {
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The editor covers the current cell, so a double-click on it is one on the cell.
        reportDoubleClick();
        break;
    default:
        break;
    }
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
    Q_EMIT rowDragged(oldVisualIndex, newVisualIndex);
}

void StringGrid::updateRowHeight()
{
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

} // namespace mhs
