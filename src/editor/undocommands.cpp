/*
 * Carries out and takes back the changes to the string table that the undo history records. Redo
 * goes through apply() and undo through revert(), each working on the shared model. Steps that
 * change texts or replace the whole table hold the state the table lacks and swap it in, so the
 * same exchange serves both directions; inserting, deleting and moving run the opposite row
 * operation. Row numbers and held texts fit only the table as it stands at the step's place in the
 * history, so steps must run in stack order.
 */
#include "undocommands.h"

#include "stringtablemodel.h"

#include <algorithm>

namespace mhs {

namespace {

std::size_t changesCost(const std::vector<StringChange> &changes)
{
    // Capacity rather than size, because the vector's spare slots take memory too.
    std::size_t cost = changes.capacity() * sizeof(StringChange);
    for (const StringChange &change : changes) {
        // Short texts live inside the string object itself.
        if (change.text.capacity() > std::string().capacity())
            cost += change.text.capacity() + 1;
    }
    return cost;
}

// The bytes a table holds: its texts and a slot for each.
std::size_t tableCost(const StringTable &table)
{
    // With 8-byte sizes, three texts of 10 bytes add 3 * (10 + 16) = 78 to the size of the object.
    std::size_t cost = sizeof(table);
    for (const std::string_view text : table)
        cost += text.size() + 2 * sizeof(std::size_t);
    return cost;
}

} // namespace

TableCommand::TableCommand(StringTableModel &model, StepKind kind) : m_model(model), m_kind(kind) {}

void TableCommand::undo()
{
    revert();
}

void TableCommand::redo()
{
    // The flag covers one redo only: after an undo, the next redo has to apply the change again.
    if (m_movedIn) {
        m_movedIn = false;
        return;
    }
    apply();
}

std::unique_ptr<TableCommand> TableCommand::takeOver()
{
    // moved() empties this step of its texts or tables, so it must not be undone or redone
    // afterwards. The constructors know nothing of the menu text and set a focus row of their own,
    // hence the copies below.
    std::unique_ptr<TableCommand> step = moved();
    step->setText(text());
    step->m_focusRow = m_focusRow;
    step->m_movedIn = true;
    return step;
}

ChangeTextsCommand::ChangeTextsCommand(StringTableModel &model, StepKind kind,
                                       std::vector<StringChange> changes, TableLengths lengths)
    : TableCommand(model, kind), m_changes(std::move(changes)), m_lengths(lengths)
{
    // The changes ascend, so the front one is the topmost changed string.
    if (!m_changes.empty())
        m_focusRow = static_cast<int>(m_changes.front().index);
    m_cost = sizeof(*this) + changesCost(m_changes);
}

void ChangeTextsCommand::apply()
{
    // The strings that get the texts must be there first.
    if (m_lengths.after >= 0)
        m_model.resizeTable(m_lengths.after);
    m_model.swapTexts(m_changes);
}

void ChangeTextsCommand::revert()
{
    // The reverse order of apply(): the texts of strings past the old length must be swapped back
    // into the step while those strings still exist, or a redo would have nothing to restore.
    m_model.swapTexts(m_changes);
    if (m_lengths.before >= 0)
        m_model.resizeTable(m_lengths.before);
}

std::unique_ptr<TableCommand> ChangeTextsCommand::moved()
{
    auto step =
        std::make_unique<ChangeTextsCommand>(m_model, kind(), std::move(m_changes), m_lengths);
    // The constructor measured the texts held now, which after a redo are the old ones; the step
    // keeps its first figure.
    step->m_cost = m_cost;
    return step;
}

TypeTextCommand::TypeTextCommand(StringTableModel &model, int row, std::string text, quint64 edit,
                                 int length)
    : TableCommand(model, StepKind::Edit), m_row(row), m_edit(edit), m_text(std::move(text))
{
    m_focusRow = row;
    // In a table of 10 strings, text for row 14 gives max(10, 15) = 15, text for row 3 leaves 10,
    // and an empty text for row 14 also leaves 10.
    const int strings = model.stringCount();
    // An empty text in a row past the end is what the row shows already.
    m_length = length >= 0                              ? length
               : m_text.empty() && model.isPastEnd(row) ? strings
                                                        : std::max(strings, row + 1);
}

// Its own inverse. Typing "abc" into row 14 of 10 strings grows the table to 15 and leaves the
// step with the empty text and length 10; undo swaps the empty text in, shrinks to 10 and holds
// "abc" and 15 again.
void TypeTextCommand::exchange()
{
    const int length = m_model.stringCount();
    std::string current(m_model.text(m_row));
    if (m_length > length)
        m_model.resizeTable(m_length);
    // Still past the end when an empty text left the length alone: there is no string to swap
    // with.
    if (!m_model.isPastEnd(m_row)) {
        std::vector<StringChange> change{{static_cast<std::size_t>(m_row), std::move(m_text)}};
        m_model.swapTexts(change);
    }
    if (m_length < length)
        m_model.resizeTable(m_length);
    m_text = std::move(current);
    m_length = length;
}

bool TypeTextCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack offers only commands with the same id, so the cast holds, and it has already run
    // the redo of `other`. On true it deletes `other`, and it removes a step marked obsolete.
    const auto *typed = static_cast<const TypeTextCommand *>(other);
    if (typed->m_row != m_row || typed->m_edit != m_edit)
        return false;
    // This step keeps the text and length the edit began with; the table has the newest.
    setObsolete(m_model.text(m_row) == m_text && m_model.stringCount() == m_length);
    return true;
}

std::size_t TypeTextCommand::cost() const
{
    return sizeof(*this) + m_text.capacity();
}

std::unique_ptr<TableCommand> TypeTextCommand::moved()
{
    // m_length is never negative here, so the constructor takes it as given instead of working one
    // out from the present table.
    return std::make_unique<TypeTextCommand>(m_model, m_row, std::move(m_text), m_edit, m_length);
}

InsertCommand::InsertCommand(StringTableModel &model, int row)
    : TableCommand(model, StepKind::Insert), m_row(row)
{
    m_focusRow = row;
}

void InsertCommand::apply()
{
    m_model.insertRows(m_row, 1);
    // Set again because revert() moves the focus to the row above.
    m_focusRow = m_row;
}

void InsertCommand::revert()
{
    m_model.removeRows(m_row, 1);
    // The string above the one taken out, where the insert was made from.
    m_focusRow = std::max(0, m_row - 1);
}

std::unique_ptr<TableCommand> InsertCommand::moved()
{
    return std::make_unique<InsertCommand>(m_model, m_row);
}

DeleteCommand::DeleteCommand(StringTableModel &model, int row)
    : TableCommand(model, StepKind::Delete), m_row(row)
{
    m_focusRow = row;
}

void DeleteCommand::apply()
{
    // Swapping in an empty text brings the string's own text out into the step before its row
    // goes.
    std::vector<StringChange> taken{{static_cast<std::size_t>(m_row), std::string()}};
    m_model.swapTexts(taken);
    m_text = std::move(taken.front().text);
    m_model.removeRows(m_row, 1);
    // The focus stays on the number, now the next string's. Deleting row 9 of 10 leaves 9 rows, so
    // it falls to min(9, 8) = 8; with no rows left it is 0.
    m_focusRow = std::min(m_row, std::max(0, m_model.rowCount() - 1));
}

void DeleteCommand::revert()
{
    m_model.insertRows(m_row, 1);
    std::vector<StringChange> back{{static_cast<std::size_t>(m_row), std::move(m_text)}};
    m_model.swapTexts(back);
    // A moved-from string has an unspecified value; clearing it makes the step hold no text while
    // the table has it.
    m_text.clear();
    m_focusRow = m_row;
}

std::unique_ptr<TableCommand> DeleteCommand::moved()
{
    auto step = std::make_unique<DeleteCommand>(m_model, m_row);
    step->m_text = std::move(m_text);
    return step;
}

MoveRowCommand::MoveRowCommand(StringTableModel &model, int from, int to)
    : TableCommand(model, StepKind::Move), m_from(from), m_to(to)
{
    m_focusRow = to;
}

void MoveRowCommand::moveRow(int from, int to)
{
    // moveRows takes the place before which the row goes.
    m_model.moveRows(QModelIndex(), from, 1, QModelIndex(), to > from ? to + 1 : to);
    m_focusRow = to;
}

void MoveRowCommand::apply()
{
    moveRow(m_from, m_to);
}

void MoveRowCommand::revert()
{
    moveRow(m_to, m_from);
}

std::unique_ptr<TableCommand> MoveRowCommand::moved()
{
    return std::make_unique<MoveRowCommand>(m_model, m_from, m_to);
}

SourceUpdateCommand::SourceUpdateCommand(StringTableModel &model, TranslatorView &view,
                                         StringTable table,
                                         TranslatorView::ReferenceState reference)
    : TableCommand(model, StepKind::UpdateSource), m_view(view), m_table(std::move(table)),
      m_reference(std::move(reference))
{
}

void SourceUpdateCommand::exchange()
{
    // The reference goes first: replacing the table makes the view check it anew, which needs the
    // matching reference and marks, and the length passed below must be that of the reference now
    // in force.
    m_view.swapReference(m_reference);
    const StringTable *reference = m_view.reference();
    m_model.swapTable(m_table, reference ? static_cast<int>(reference->size()) : 0);
}

std::size_t SourceUpdateCommand::cost() const
{
    // Measured at each call, since every undo or redo changes which table and reference the step
    // holds.
    std::size_t cost = sizeof(*this) + tableCost(m_table);
    // The reference is held here alone while the view has the other one.
    if (m_reference.table && m_reference.table.use_count() == 1)
        cost += tableCost(*m_reference.table);
    for (const SourceChangeMark &mark : m_reference.sourceChanges)
        cost += sizeof(mark) + mark.oldSource.capacity() + mark.carried.capacity();
    return cost;
}

std::unique_ptr<TableCommand> SourceUpdateCommand::moved()
{
    return std::make_unique<SourceUpdateCommand>(m_model, m_view, std::move(m_table),
                                                 std::move(m_reference));
}

} // namespace mhs
