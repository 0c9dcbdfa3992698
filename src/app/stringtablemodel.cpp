/*
 * Presents the string table to Qt's views as one editable text column followed by fact columns,
 * whose contents come from the translator view. The methods that change the table also tell the
 * views: text changes emit dataChanged afterwards, while row changes and a whole new table are
 * enclosed in the begin and end calls Qt requires. Text is stored as UTF-8 bytes and converted to
 * QString on the way out, so setData() takes care not to rewrite bytes that the conversion cannot
 * reproduce.
 */
#include "stringtablemodel.h"

#include "translatorview.h"
#include "visiblecontrols.h"

#include <algorithm>

namespace mhs {

StringTableModel::StringTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_table(StringTable::defaultTable())
{
    m_factTitles[ReferenceColumn] = QStringLiteral("Reference");
    m_factTitles[BytesColumn] = QStringLiteral("Bytes");
}

// The pointer may be null, in which case the fact columns are empty and the row numbers carry no
// marks. Otherwise the view must stay alive for as long as it is set here.
void StringTableModel::setTranslatorView(const TranslatorView *view)
{
    m_view = view;
}

// A negative column stands for the row numbers instead of a fact column. An empty table returns
// early because its last row would be -1, which gives no valid index.
void StringTableModel::factsChanged(int column)
{
    if (m_table.empty())
        return;
    // The views repaint only the rows on screen, so one notice over the whole column is cheap.
    if (column < 0)
        Q_EMIT numbersChanged();
    else
        Q_EMIT dataChanged(index(0, column), index(stringCount() - 1, column));
}

// The row must exist, as it is converted to an unsigned index without a check. An equal text
// returns without a signal, so the views are not told of a change that did not happen.
void StringTableModel::setText(int row, std::string text)
{
    const auto index = static_cast<std::size_t>(row);
    if (m_table.text(index) == text)
        return;
    m_table.setText(index, std::move(text));
    const QModelIndex cell = this->index(row, TextColumn);
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

// The changes must be in ascending order of index, because the first and last entries give the
// range announced. Changes to strings 3, 7 and 40 send one notice for rows 3 to 40 instead of
// three.
void StringTableModel::setTexts(std::vector<StringChange> changes)
{
    if (changes.empty())
        return;
    const int first = static_cast<int>(changes.front().index);
    const int last = static_cast<int>(changes.back().index);
    for (StringChange &change : changes)
        m_table.setText(change.index, std::move(change.text));
    Q_EMIT dataChanged(index(first, TextColumn), index(last, TextColumn),
                       {Qt::DisplayRole, Qt::EditRole});
}

// The vector is taken by reference so that the replaced texts come back in it; a second call with
// the same vector then reverses the first. The order must be ascending, as for setTexts().
void StringTableModel::swapTexts(std::vector<StringChange> &changes)
{
    if (changes.empty())
        return;
    for (StringChange &change : changes)
        m_table.swapText(change.index, change.text);
    Q_EMIT dataChanged(index(static_cast<int>(changes.front().index), 0),
                       index(static_cast<int>(changes.back().index), 0),
                       {Qt::DisplayRole, Qt::EditRole});
}

void StringTableModel::replaceTable(StringTable table)
{
    // A reset makes the views drop their indexes, so the new table may have any number of rows.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

void StringTableModel::refreshNumbers()
{
    if (!m_table.empty())
        Q_EMIT numbersChanged();
}

int StringTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : stringCount();
}

int StringTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StringTableModel::data(const QModelIndex &index, int role) const
{
    // This turns away indexes that are invalid, out of range or from another model before the row
    // is used to reach into the table.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (index.column() != TextColumn)
        return m_view ? m_view->cellData(index.row(), index.column(), role) : QVariant();
    // The cells show control characters as symbols; an editor gets the text itself.
    if (role == Qt::DisplayRole)
        return toVisibleText(QString::fromUtf8(text(index.row()))).text;
    if (role == Qt::EditRole)
        return QString::fromUtf8(text(index.row()));
    return {};
}

bool StringTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        index.column() != TextColumn)
        return false;
    // A stored byte FF is shown as U+FFFD; writing that back would replace it with the three bytes
    // EF BF BD.
    const QString edited = value.toString();
    // Comparing what is shown keeps the stored bytes when the text did not change, also
    // when they are not valid UTF-8 and the editor showed replacement characters.
    if (edited != QString::fromUtf8(text(index.row())))
        setText(index.row(), edited.toUtf8().toStdString());
    return true;
}

QVariant StringTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The display role is left out so that a mark can add to the row's number but not replace it.
    if (orientation == Qt::Vertical && role != Qt::DisplayRole && m_view) {
        const QVariant mark = m_view->numberData(section, role);
        if (mark.isValid())
            return mark;
    }
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section == TextColumn)
            return QString::fromUtf8(m_table.textTitle());
        return section > TextColumn && section < ColumnCount ? m_factTitles[section] : QVariant();
    }
    // Rows are numbered from 0, whereas Qt's default header would begin at 1.
    return QString::number(section);
}

// The text column's title lives in the table and so changes with replaceTable(); the fact titles
// belong to the model and survive it.
bool StringTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    if (section == TextColumn)
        m_table.setTextTitle(value.toString().toUtf8().toStdString());
    else
        m_factTitles[section] = value.toString();
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags StringTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The facts are not cells the user can reach: Tab and the mouse stay on the texts.
    if (index.column() != TextColumn)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// A row equal to the string count appends. Three rows at 5 are announced as 5 to 7 before the
// table changes.
bool StringTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > stringCount() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_table.insert(static_cast<std::size_t>(row));
    endInsertRows();
    return true;
}

bool StringTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > stringCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // After a removal the next string moves up into the same row, so the index stays fixed: three
    // removals at row 2 take the former strings 2, 3 and 4.
    for (int i = 0; i < count; ++i)
        m_table.remove(static_cast<std::size_t>(row));
    endRemoveRows();
    return true;
}

bool StringTableModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > stringCount() || destinationChild < 0 ||
        destinationChild > stringCount())
        return false;
    // beginMoveRows refuses a move into the moved block itself or next to it.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent,
                       destinationChild))
        return false;
    // Qt's destination is the row before which the block lands, counted before the move. Moving
    // rows 2 and 3 to 6 takes row 2 to 5 twice, as the strings below close the gap each time.
    // Moving rows 4 and 5 up to 1 takes 4 to 1, then 5 to 2. Both ways keep the block's order.
    for (int i = 0; i < count; ++i) {
        if (destinationChild > sourceRow)
            m_table.move(static_cast<std::size_t>(sourceRow),
                         static_cast<std::size_t>(destinationChild - 1));
        else
            m_table.move(static_cast<std::size_t>(sourceRow + i),
                         static_cast<std::size_t>(destinationChild + i));
    }
    endMoveRows();
    return true;
}

} // namespace mhs
