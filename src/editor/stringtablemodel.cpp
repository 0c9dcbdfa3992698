/*
 * Shows m_table as rows and follows them with m_rowsPastEnd empty rows, so that the two together
 * are what rowCount reports. Once a changing method returns, m_rowsPastEnd equals the reference
 * length less the string count, or 0 if that is negative. Methods that add or take off rows change
 * the counts between Qt's begin and end calls; a row that merely turns from string to past-end
 * row, or back, gets a dataChanged instead. Reading goes the other way: data and headerData answer
 * for the texts and titles themselves and ask m_view for the rest.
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

// Not owned, and no notice is sent: cells already painted keep their look until factsChanged or
// another notice. The pointer turns null when the view is destroyed, so its users test it first.
void StringTableModel::setTranslatorView(const TranslatorView *view)
{
    m_view = view;
}

void StringTableModel::factsChanged(int column)
{
    // With no rows, rowCount() - 1 would be -1 and give an invalid index.
    if (rowCount() == 0)
        return;
    // The views repaint only the rows on screen, so one notice over the whole column is cheap.
    if (column < 0)
        Q_EMIT numbersChanged();
    else
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

// Needs a row of 0 or more: only the upper end is checked before the cast to an unsigned index.
std::string_view StringTableModel::text(int row) const
{
    return isPastEnd(row) ? std::string_view() : m_table.text(static_cast<std::size_t>(row));
}

void StringTableModel::setReferenceLength(int strings)
{
    m_referenceLength = std::max(0, strings);
    fitRowsPastEnd();
}

// With 10 strings and a reference of 12, wanted is 2 and rows 10 to 11 are inserted; if the
// reference then drops to 11, wanted is 1, end is 12 and row 11 is removed. m_rowsPastEnd may
// change only after the begin call, because rowCount is computed from it.
void StringTableModel::fitRowsPastEnd()
{
    const int wanted = std::max(0, m_referenceLength - stringCount());
    const int end = stringCount() + m_rowsPastEnd;
    if (wanted > m_rowsPastEnd) {
        beginInsertRows(QModelIndex(), end, stringCount() + wanted - 1);
        m_rowsPastEnd = wanted;
        endInsertRows();
    } else if (wanted < m_rowsPastEnd) {
        beginRemoveRows(QModelIndex(), stringCount() + wanted, end - 1);
        m_rowsPastEnd = wanted;
        endRemoveRows();
    }
}

void StringTableModel::tellRowsChanged(int first, int last)
{
    // The number, the text and the facts of each: a row became a string or stopped being one.
    if (first <= last)
        Q_EMIT dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

// Growing from 3 strings to 7 with 2 rows past the end turns rows 3 and 4 into strings without
// changing the row count, then inserts rows 5 and 6. Shrinking from 10 to 4 with a reference of 7
// removes rows 7 to 9, then turns rows 4 to 6 into rows past the end.
void StringTableModel::resizeTable(int strings)
{
    const int before = stringCount();
    if (strings > before) {
        // The rows past the end up to `strings` are there already: they only become strings.
        const int taken = std::min(strings - before, m_rowsPastEnd);
        for (int i = 0; i < taken; ++i)
            m_table.insert(m_table.size());
        m_rowsPastEnd -= taken;
        // With nothing taken, the last row lies before the first and no notice goes out.
        tellRowsChanged(before, before + taken - 1);
        if (stringCount() < strings) {
            beginInsertRows(QModelIndex(), stringCount(), strings - 1);
            while (stringCount() < strings)
                m_table.insert(m_table.size());
            endInsertRows();
        }
    } else if (strings < before) {
        // Strings the reference does not cover go with their rows; the others stay as rows
        // past the end.
        const int kept = std::max(std::max(strings, 0), std::min(before, m_referenceLength));
        // True only when the table is longer than the reference, so there are no rows past the end
        // yet and before - 1 is the last row of the model.
        if (kept < before) {
            beginRemoveRows(QModelIndex(), kept, before - 1);
            while (stringCount() > kept)
                m_table.remove(m_table.size() - 1);
            endRemoveRows();
        }
        // Taken before the loop, which lowers stringCount: the rows from the new count up to this
        // one have changed their kind.
        const int last = stringCount() - 1;
        while (stringCount() > std::max(strings, 0)) {
            m_table.remove(m_table.size() - 1);
            ++m_rowsPastEnd;
        }
        tellRowsChanged(stringCount(), last);
    }
}

void StringTableModel::swapTexts(std::vector<StringChange> &changes)
{
    // front() and back() below need at least one change, and their indexes bound the notice only
    // if the changes are in ascending order.
    if (changes.empty())
        return;
    m_table.swapTexts(changes);
    Q_EMIT dataChanged(index(static_cast<int>(changes.front().index), TextColumn),
                       index(static_cast<int>(changes.back().index), ColumnCount - 1));
}

void StringTableModel::replaceTable(StringTable table)
{
    beginResetModel();
    m_table = std::move(table);
    // Counted after the new table is in place. The reset covers these rows too, so fitRowsPastEnd
    // with its own row notices is not called.
    m_rowsPastEnd = std::max(0, m_referenceLength - stringCount());
    endResetModel();
}

// The caller's table then holds the old strings, so a second call with the former reference length
// puts everything back.
void StringTableModel::swapTable(StringTable &table, int referenceLength)
{
    beginResetModel();
    std::swap(m_table, table);
    m_referenceLength = std::max(0, referenceLength);
    m_rowsPastEnd = std::max(0, m_referenceLength - stringCount());
    endResetModel();
}

void StringTableModel::refreshNumbers()
{
    if (rowCount() > 0)
        Q_EMIT numbersChanged();
}

int StringTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : stringCount() + m_rowsPastEnd;
}

int StringTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StringTableModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index that is invalid, out of range or of another model. A row past the table's
    // end passes and reads as an empty text.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (index.column() != TextColumn)
        return m_view ? m_view->cellData(index.row(), index.column(), role) : QVariant();
    // The cells show control characters as symbols; an editor gets the text itself.
    if (role == Qt::DisplayRole)
        return toVisibleText(QString::fromUtf8(text(index.row()))).text;
    if (role == Qt::EditRole)
        return QString::fromUtf8(text(index.row()));
    if (role == Qt::ToolTipRole && m_view)
        return m_view->cellData(index.row(), index.column(), role);
    return {};
}

QVariant StringTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Roles other than the number itself, such as a colour, go to the view first; an invalid
    // answer falls through to Qt's default below.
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
        // The text column's title lives in the table, not in m_factTitles, so the range starts
        // after it and also guards the array.
        return section > TextColumn && section < ColumnCount ? m_factTitles[section] : QVariant();
    }
    return QString::number(section);
}

bool StringTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant &value, int role)
{
    // Display and edit roles set the same title; the range check keeps section within
    // m_factTitles.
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

// A row equal to stringCount appends, ahead of the rows past the end. With 10 strings and a
// reference of 12, inserting one string gives 11, and fitRowsPastEnd then drops one of the two
// extra rows, leaving 12 in all.
bool StringTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > stringCount() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_table.insert(static_cast<std::size_t>(row));
    endInsertRows();
    fitRowsPastEnd();
    return true;
}

bool StringTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > stringCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The same index each time, since the following strings move up into it.
    for (int i = 0; i < count; ++i)
        m_table.remove(static_cast<std::size_t>(row));
    endRemoveRows();
    // Must follow endRemoveRows, as Qt's row changes may not be nested here; strings the reference
    // still covers come back as empty rows at the end.
    fitRowsPastEnd();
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
    // destinationChild is the row the block goes before, counted before the move. Moving rows 1
    // and 2 before row 5 calls move(1, 4) twice, as the second string slides up to 1 once the
    // first has left. Moving rows 3 and 4 before row 1 calls move(3, 1) and move(4, 2), which
    // keeps their order.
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
