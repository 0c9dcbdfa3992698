/*
 * Paints a string grid's cells and supplies the line editors that open over them. Painting leaves
 * the background and focus to the style and lays the text out separately, so that symbols can take
 * their own colour. For editing, createEditor() builds the line edit and registers it with the
 * grid, setEditorData() fills it, and typed text goes to the grid through storeEditorText(), both
 * while typing and on commit. This class never writes to the model itself.
 */
#include "stringgriddelegate.h"

#include "stringgrid.h"
#include "visiblecontrols.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>

namespace mhs {

StringGridDelegate::StringGridDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
}

void StringGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The edit text is read because toVisibleText() has to see the control characters themselves
    // to mark their places; the model's display text already has symbols in them.
    const VisibleText visible = toVisibleText(index.data(Qt::EditRole).toString());
    // The style draws the background and the focus; the text is drawn here.
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // The focus margin plus one pixel is the text inset that Qt's common style uses for item
    // views, so the text sits where the style would have put it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                           .adjusted(margin, 0, -margin, 0);
    // In a very narrow column the margins can exceed the cell: 4 pixels less 3 on both sides is
    // -2, which is raised to 0.
    const QString shown =
        cell.fontMetrics.elidedText(visible.text, Qt::ElideRight, std::max(area.width(), 0));
    const bool rightToLeft = visible.text.isRightToLeft();
    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    QTextCharFormat muted;
    muted.setForeground(cell.palette.color(group, selected ? QPalette::HighlightedText
                                                           : QPalette::PlaceholderText));
    // Elided at the end, the shown text keeps the start of the symbols' places.
    const qsizetype kept = shown == visible.text ? shown.size() : shown.size() - 1;
    QList<QTextLayout::FormatRange> formats;
    // The index counts in the unelided text. If "abcdef" is shown as "abc…", kept is 3 and the
    // ellipsis at index 3 is not looked up. An empty result gives -1 and the loop does not run.
    for (qsizetype i = 0; i < kept; ++i) {
        if (visible.symbols[std::size_t(i)])
            formats.append({int(i), 1, muted});
    }
    // Without AlignAbsolute, Qt mirrors left and right for right-to-left text, which would undo
    // the side chosen here.
    QTextOption layoutOption(Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    layoutOption.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layoutOption.setWrapMode(QTextOption::NoWrap);
    QTextLayout layout(shown, cell.font);
    layout.setTextOption(layoutOption);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(area.width());
    layout.endLayout();
    // The view uses one painter for many cells, so the pen and clip set here must not outlast this
    // cell.
    painter->save();
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(area);
    const qreal top = area.top() + (area.height() - layout.boundingRect().height()) / 2;
    layout.draw(painter, QPointF(area.left(), top));
    painter->restore();
}

QWidget *StringGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The editor covers the current row's text: a tint of the selection colour keeps that
    // row marked, as the grid marks its number.
    QPalette palette = editor->palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor mark = palette.color(QPalette::Highlight);
    // Each channel is 85% base and 15% highlight: a base of 1.0 with a highlight of 0.2 gives
    // 0.88.
    palette.setColor(QPalette::Base, QColor::fromRgbF(0.85f * base.redF() + 0.15f * mark.redF(),
                                                      0.85f * base.greenF() + 0.15f * mark.greenF(),
                                                      0.85f * base.blueF() + 0.15f * mark.blueF()));
    editor->setPalette(palette);
    // Files dropped on the grid open them instead of pasting their names into a cell.
    editor->setAcceptDrops(false);
    editor->installEventFilter(m_grid);
    // textEdited reports the user's typing but not setText(), so text put in by the program is not
    // stored through this connection.
    connect(editor, &QLineEdit::textEdited, m_grid,
            [this, editor] { m_grid->storeEditorText(editor); });
    Q_UNUSED(option);
    // The grid learns of the editor and its cell before the view gets the editor back and asks
    // setEditorData() to fill it.
    m_grid->beginEdit(editor, index);
    return editor;
}

void StringGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        m_grid->showInEditor(line, index.data(Qt::EditRole).toString());
}

// The model and index go unused: the grid identifies the string from the editor that beginEdit()
// announced.
void StringGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                      const QModelIndex &) const
{
    m_grid->storeEditorText(editor);
}

bool StringGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Enter ends the edit; Shift+Enter types a line break; Ctrl+Enter goes on to the next
    // string, Ctrl+Shift+Enter back to the previous one.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *line = qobject_cast<QLineEdit *>(object);
        // Tab leaves the grid instead of editing the next cell.
        if (line && m_grid->leaveOnTab(*key))
            return true;
        // Enter on the number pad carries KeypadModifier, which would make the exact comparisons
        // below fail. Other combinations, such as Alt+Enter, match neither comparison and go to
        // the base class.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (line && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (modifiers == Qt::ShiftModifier) {
                m_grid->typeLineBreak(line);
                return true;
            }
            if (modifiers == Qt::ControlModifier ||
                modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
                m_grid->goToNextString(!(modifiers & Qt::ShiftModifier));
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace mhs
