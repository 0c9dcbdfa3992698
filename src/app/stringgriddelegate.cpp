#include "stringgriddelegate.h"

#include "stringgrid.h"

#include <QLineEdit>
#include <QPalette>

namespace mhs {

StringGridDelegate::StringGridDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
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
    palette.setColor(QPalette::Base, QColor::fromRgbF(0.85f * base.redF() + 0.15f * mark.redF(),
                                                      0.85f * base.greenF() + 0.15f * mark.greenF(),
                                                      0.85f * base.blueF() + 0.15f * mark.blueF()));
    editor->setPalette(palette);
    // Files dropped on the grid open them instead of pasting their names into a cell.
    editor->setAcceptDrops(false);
    editor->installEventFilter(m_grid);
    connect(editor, &QLineEdit::textEdited, m_grid,
            [this, editor] { m_grid->storeEditorText(editor); });
    Q_UNUSED(option);
    m_grid->beginEdit(editor, index);
    return editor;
}

void StringGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (line && line->text() != text)
        line->setText(text);
}

void StringGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                      const QModelIndex &) const
{
    m_grid->storeEditorText(editor);
}

} // namespace mhs
