#include "undocommands.h"

#include "stringtablemodel.h"

#include <QSignalBlocker>
#include <QUndoStack>

#include <algorithm>

namespace mhs {

namespace {

std::size_t changesCost(const std::vector<StringChange> &changes)
{
    std::size_t cost = changes.capacity() * sizeof(StringChange);
    for (const StringChange &change : changes) {
        // Short texts live inside the string object itself.
        if (change.text.capacity() > std::string().capacity())
            cost += change.text.capacity() + 1;
    }
    return cost;
}

// An ended edit's lengths: the table's now, and when the edit began.
TableLengths editLengths(const StringTableModel &model, int lengthBefore)
{
    if (lengthBefore == model.stringCount())
        return {};
    return {lengthBefore, model.stringCount()};
}

} // namespace

TableCommand::TableCommand(StringTableModel &model, StepKind kind, bool applied)
    : m_model(model), m_skipRedo(applied), m_kind(kind)
{
}

void TableCommand::undo()
{
    revert();
}

void TableCommand::redo()
{
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    apply();
}

ChangeTextsCommand::ChangeTextsCommand(StringTableModel &model, StepKind kind,
                                       std::vector<StringChange> changes, bool applied,
                                       TableLengths lengths)
    : TableCommand(model, kind, applied), m_changes(std::move(changes)), m_lengths(lengths)
{
    if (!m_changes.empty())
        m_focusRow = static_cast<int>(m_changes.front().index);
    m_cost = sizeof(*this) + changesCost(m_changes);
}

void ChangeTextsCommand::apply()
{
    // The strings that get the texts must be there first.
    if (m_lengths.after >= 0)
        m_model.resizeTable(m_lengths.after);
    exchange();
}

void ChangeTextsCommand::revert()
{
    exchange();
    if (m_lengths.before >= 0)
        m_model.resizeTable(m_lengths.before);
}

void ChangeTextsCommand::exchange()
{
    m_model.swapTexts(m_changes);
}

std::unique_ptr<TableCommand> ChangeTextsCommand::takeOver()
{
    // The table is in the state after this step, so the step's texts are the old ones.
    return std::make_unique<ChangeTextsCommand>(m_model, kind(), std::move(m_changes), true,
                                                m_lengths);
}

CellEditCommand::CellEditCommand(StringTableModel &model, int row, std::string before,
                                 int lengthBefore)
    : ChangeTextsCommand(model, StepKind::Edit,
                         {StringChange{static_cast<std::size_t>(row), std::move(before)}}, true,
                         editLengths(model, lengthBefore))
{
}

InsertCommand::InsertCommand(StringTableModel &model, int row, bool applied)
    : TableCommand(model, StepKind::Insert, applied), m_row(row)
{
    m_focusRow = row;
}

void InsertCommand::apply()
{
    m_model.insertRows(m_row, 1);
    m_focusRow = m_row;
}

void InsertCommand::revert()
{
    m_model.removeRows(m_row, 1);
    // The string above the one taken out, where the insert was made from.
    m_focusRow = std::max(0, m_row - 1);
}

std::unique_ptr<TableCommand> InsertCommand::takeOver()
{
    return std::make_unique<InsertCommand>(m_model, m_row, true);
}

DeleteCommand::DeleteCommand(StringTableModel &model, int row)
    : TableCommand(model, StepKind::Delete, false), m_row(row)
{
    m_focusRow = row;
}

void DeleteCommand::apply()
{
    std::vector<StringChange> taken{{static_cast<std::size_t>(m_row), std::string()}};
    m_model.swapTexts(taken);
    m_text = std::move(taken.front().text);
    m_model.removeRows(m_row, 1);
    m_focusRow = std::min(m_row, std::max(0, m_model.rowCount() - 1));
}

void DeleteCommand::revert()
{
    m_model.insertRows(m_row, 1);
    std::vector<StringChange> back{{static_cast<std::size_t>(m_row), std::move(m_text)}};
    m_model.swapTexts(back);
    m_text.clear();
    m_focusRow = m_row;
}

std::unique_ptr<TableCommand> DeleteCommand::takeOver()
{
    auto step = std::make_unique<DeleteCommand>(m_model, m_row);
    step->m_text = std::move(m_text);
    step->m_focusRow = m_focusRow;
    step->m_skipRedo = true;
    return step;
}

MoveRowCommand::MoveRowCommand(StringTableModel &model, int from, int to)
    : TableCommand(model, StepKind::Move, true), m_from(from), m_to(to)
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

std::unique_ptr<TableCommand> MoveRowCommand::takeOver()
{
    return std::make_unique<MoveRowCommand>(m_model, m_from, m_to);
}

std::size_t historyCost(const QUndoStack &stack)
{
    std::size_t cost = 0;
    for (int i = 0; i < stack.count(); ++i)
        cost += static_cast<const TableCommand *>(stack.command(i))->cost();
    return cost;
}

void pushWithinBudget(QUndoStack &stack, TableCommand *step, std::size_t budget)
{
    stack.push(step);
    if (historyCost(stack) <= budget)
        return;
    // After a push the step is the last and current one: the history is all undo steps.
    const int count = stack.count();
    int first = count - 1;
    std::size_t kept = static_cast<const TableCommand *>(stack.command(first))->cost();
    while (first > 0) {
        const std::size_t older =
            static_cast<const TableCommand *>(stack.command(first - 1))->cost();
        if (kept + older > budget)
            break;
        kept += older;
        --first;
    }
    std::vector<std::unique_ptr<TableCommand>> steps;
    for (int i = first; i < count; ++i)
        steps.push_back(
            static_cast<TableCommand *>(const_cast<QUndoCommand *>(stack.command(i)))->takeOver());
    const int clean = stack.cleanIndex();
    // The rebuilt history shows the same state: undo text, index past the last step, not
    // clean, so the window need not hear about it.
    const QSignalBlocker quiet(&stack);
    stack.clear();
    stack.resetClean();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (clean == first + static_cast<int>(i))
            stack.setClean();
        stack.push(steps[i].release());
    }
}

} // namespace mhs
