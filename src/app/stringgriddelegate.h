#pragma once

#include <QStyledItemDelegate>

namespace mhs {

class StringGrid;

// Draws the cells, with control characters as muted symbols and right-to-left text at the
// right, as its editor shows it. Creates the grid's line editors and hands their text to the
// grid, which decides what is shown and stored.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StringGridDelegate(StringGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    StringGrid *m_grid;
};

} // namespace mhs
