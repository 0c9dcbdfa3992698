#pragma once

#include <QStyledItemDelegate>

namespace mhs {

class StringGrid;

// Creates the grid's line editors and hands their text to the grid, which decides what is
// stored. An editor's text is only replaced when the cell's text differs from it, so that a
// change stored while typing does not move the cursor.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StringGridDelegate(StringGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    StringGrid *m_grid;
};

} // namespace mhs
