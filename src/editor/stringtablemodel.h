#pragma once

#include "stringtable.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <string>
#include <vector>

namespace mhs {

class TranslatorView;

// The grid's view of the one document. The text is column TextColumn, the only editable one;
// the reference and the byte length are read-only columns that a TranslatorView fills (the
// grid shows the reference left of the text by moving its section, so the text keeps its
// index). The vertical header shows each row's string number, which is its position, and the
// translator view's mark. A reference longer than the table adds rows past the table's end:
// strings the translation lacks, with empty texts, which are no strings of the table until
// text is stored in one. Texts are bytes: they become QString only for display and editing.
// The text column is editable, but the model takes no edits itself: every change is a
// command of the document's history, which calls the members below, so that nothing changes
// the table behind the history's back.
class StringTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TextColumn = 0, ReferenceColumn = 1, BytesColumn = 2, ColumnCount = 3 };

    explicit StringTableModel(QObject *parent = nullptr);

    // The reference, byte and check facts; without one their cells are empty.
    void setTranslatorView(const TranslatorView *view);
    // The translator view's facts of `column` (or of the numbers, with -1) have changed.
    void factsChanged(int column);

    const StringTable &table() const { return m_table; }
    // The table's strings; the rows past them are the reference's.
    int stringCount() const { return static_cast<int>(m_table.size()); }
    bool isPastEnd(int row) const { return row >= stringCount(); }
    // Empty for a row past the table's end.
    std::string_view text(int row) const;

    // The rows shown are at least the reference's `strings`.
    void setReferenceLength(int strings);
    // Empty strings appended, or the last strings taken off, until the table holds `strings`.
    // Rows that the reference still covers stay, as rows past the end.
    void resizeTable(int strings);

    // Exchanges the texts of many strings (in ascending order) with those in `changes`, which
    // then hold the texts the strings had, and tells the views once, over the rows from the
    // first to the last change: a notice per row keeps a large table busy. Undo and redo of a
    // step over a million strings then move no bytes.
    void swapTexts(std::vector<StringChange> &changes);

    // A whole new table: one model reset. The rows past its end follow the reference.
    void replaceTable(StringTable table);
    // Exchanges the whole table with `table`, the reference's length set to `referenceLength`
    // with it: one model reset, and no bytes copied.
    void swapTable(StringTable &table, int referenceLength);

    // The numbers are derived from the rows; this only tells the views to repaint them.
    void refreshNumbers();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The text column's title (the interface language sets it); the numbers are derived.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Empty strings, among the table's own; the rows past its end are never moved.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

Q_SIGNALS:
    // The numbers' look may have changed on every row (their marks, or the rows they number).
    // Unlike headerDataChanged over every row, a view repaints only the numbers it shows.
    void numbersChanged();

private:
    // The rows past the table's end brought in line with the reference after a change of
    // either.
    void fitRowsPastEnd();
    void tellRowsChanged(int first, int last);

    StringTable m_table;
    int m_referenceLength = 0;
    int m_rowsPastEnd = 0;
    // Either may go first when the window is destroyed.
    QPointer<const TranslatorView> m_view;
    QString m_factTitles[ColumnCount];
};

} // namespace mhs
