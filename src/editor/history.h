#pragma once

#include <QUndoStack>

#include <cstddef>

namespace mhs {

class TableCommand;

// The table's history: a QUndoStack of table commands that keeps to a budget of bytes,
// dropping its oldest steps (QUndoStack can only drop them all). The bytes the steps hold
// are kept as a running sum, brought up to date by each push, undo and redo, so that a push
// costs the same however long the history is. Push, undo, redo and clear go through this
// class, not through QUndoStack's own members of those names.
class History : public QUndoStack
{
    Q_OBJECT

public:
    // The most the history keeps, in bytes; the oldest steps go first.
    static constexpr std::size_t DefaultBudget = std::size_t(100) << 20;

    explicit History(QObject *parent = nullptr);

    void setBudget(std::size_t bytes) { m_budget = bytes; }
    std::size_t budget() const { return m_budget; }
    // The bytes that the steps hold now.
    std::size_t cost() const { return m_cost; }

    // Pushes `step`, which the push makes (QUndoStack::push redoes it) or merges into the
    // step before; then drops the oldest steps until the history is within its budget. The
    // newest step always stays, and the clean state is kept where it survives.
    void push(TableCommand *step);
    void undo();
    void redo();
    void clear();

    const TableCommand *step(int index) const;

private:
    std::size_t costAt(int index) const;
    void keepWithinBudget();

    std::size_t m_budget = DefaultBudget;
    std::size_t m_cost = 0;
};

} // namespace mhs
