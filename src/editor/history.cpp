#include "history.h"

#include "undocommands.h"

#include <QSignalBlocker>

#include <memory>
#include <vector>

namespace mhs {

History::History(QObject *parent) : QUndoStack(parent) {}

const TableCommand *History::step(int index) const
{
    return static_cast<const TableCommand *>(command(index));
}

std::size_t History::costAt(int index) const
{
    return index >= 0 && index < count() ? step(index)->cost() : 0;
}

void History::push(TableCommand *step)
{
    // The steps past the current one go with the push; the one before may take this one in.
    for (int i = index(); i < count(); ++i)
        m_cost -= costAt(i);
    const int before = index();
    const std::size_t previous = costAt(before - 1);
    QUndoStack::push(step);
    if (count() == before + 1) {
        m_cost += costAt(before); // a step of its own
    } else {
        // Merged into the step before, which may have gone with it (typing back the text the
        // string had).
        m_cost -= previous;
        m_cost += costAt(before - 1);
    }
    keepWithinBudget();
}

void History::undo()
{
    if (!canUndo())
        return;
    const int changed = index() - 1;
    m_cost -= costAt(changed);
    QUndoStack::undo();
    m_cost += costAt(changed);
}

void History::redo()
{
    if (!canRedo())
        return;
    const int changed = index();
    m_cost -= costAt(changed);
    QUndoStack::redo();
    m_cost += costAt(changed);
}

void History::clear()
{
    QUndoStack::clear();
    m_cost = 0;
}

void History::keepWithinBudget()
{
    if (m_cost <= m_budget)
        return;
    // After a push the current step is the last one: the history is all undo steps.
    const int steps = count();
    int first = steps - 1;
    std::size_t kept = costAt(first);
    while (first > 0 && kept + costAt(first - 1) <= m_budget) {
        kept += costAt(first - 1);
        --first;
    }
    std::vector<std::unique_ptr<TableCommand>> moved;
    for (int i = first; i < steps; ++i)
        moved.push_back(
            static_cast<TableCommand *>(const_cast<QUndoCommand *>(command(i)))->takeOver());
    const int clean = cleanIndex();
    // The rebuilt history shows the same state (the undo text, the index past the last step,
    // the clean mark), so the window need not hear about it. The moved steps are made already:
    // their push changes nothing in the table.
    const QSignalBlocker quiet(this);
    QUndoStack::clear();
    resetClean();
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (clean == first + static_cast<int>(i))
            setClean();
        QUndoStack::push(moved[i].release());
    }
    m_cost = kept;
}

} // namespace mhs
