#pragma once

#include "findreplace.h"

#include <QUndoCommand>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QUndoStack;

namespace mhs {

class StringTableModel;

// The kinds of change the history keeps; the window names them in its menu.
enum class StepKind { Edit, Insert, Delete, Move, Replace, ReplaceAll, SetTexts };

// One step of the table's history. A step stores only what it changed, and the string the
// window shows after it is undone or redone. A step made while the change is already in
// the table (typing, a dragged row) does nothing on its first redo, which QUndoStack::push
// calls.
class TableCommand : public QUndoCommand
{
public:
    TableCommand(StringTableModel &model, StepKind kind, bool applied);

    StepKind kind() const { return m_kind; }
    // The string to show after the last undo or redo.
    int focusRow() const { return m_focusRow; }
    // The bytes the step holds, for the history's memory budget.
    virtual std::size_t cost() const = 0;
    // The same step, holding what this one held, as already applied: for a history that
    // drops its oldest steps (QUndoStack can only drop them all).
    virtual std::unique_ptr<TableCommand> takeOver() = 0;

    void undo() final;
    void redo() final;

protected:
    virtual void apply() = 0;
    virtual void revert() = 0;

    StringTableModel &m_model;
    int m_focusRow = 0;
    bool m_skipRedo;

private:
    StepKind m_kind;
};

// New texts for some strings: a cell edit (typing into one cell until the edit ends, the
// ligature split included, or the multi-line editor's OK), Replace, Replace all, an imported
// translation. The step holds, for each changed string, the text the table does not have:
// undo and redo exchange them. A text typed into a row past the table's end lengthens the
// table up to it: the step then also holds the two lengths.
struct TableLengths
{
    int before = -1; // -1: the step leaves the length as it is
    int after = -1;
};

class ChangeTextsCommand : public TableCommand
{
public:
    // `changes` in ascending order of string number. `applied`: the table already has the
    // new texts and `changes` holds the old ones.
    ChangeTextsCommand(StringTableModel &model, StepKind kind, std::vector<StringChange> changes,
                       bool applied, TableLengths lengths = {});

    std::size_t cost() const override { return m_cost; }
    std::unique_ptr<TableCommand> takeOver() override;

protected:
    void apply() override;
    void revert() override;

private:
    void exchange();

    std::vector<StringChange> m_changes;
    TableLengths m_lengths;
    std::size_t m_cost = 0;
};

// A cell edit that has ended: the table holds the new text, the step the one before, and the
// table's length when the edit began.
class CellEditCommand : public ChangeTextsCommand
{
public:
    CellEditCommand(StringTableModel &model, int row, std::string before, int lengthBefore);
};

// An empty string inserted so that it gets number `row`.
class InsertCommand : public TableCommand
{
public:
    InsertCommand(StringTableModel &model, int row, bool applied = false);

    std::size_t cost() const override { return sizeof(*this); }
    std::unique_ptr<TableCommand> takeOver() override;

protected:
    void apply() override;
    void revert() override;

private:
    int m_row;
};

// String `row` deleted; the step keeps its text while it is out of the table.
class DeleteCommand : public TableCommand
{
public:
    DeleteCommand(StringTableModel &model, int row);

    std::size_t cost() const override { return sizeof(*this) + m_text.capacity(); }
    std::unique_ptr<TableCommand> takeOver() override;

protected:
    void apply() override;
    void revert() override;

private:
    int m_row;
    std::string m_text;
};

// A row dragged from number `from` to number `to`; the grid has moved it already.
class MoveRowCommand : public TableCommand
{
public:
    MoveRowCommand(StringTableModel &model, int from, int to);

    std::size_t cost() const override { return sizeof(*this); }
    std::unique_ptr<TableCommand> takeOver() override;

protected:
    void apply() override;
    void revert() override;

private:
    void moveRow(int from, int to);

    int m_from;
    int m_to;
};

// Pushes `step` and then drops the oldest steps until the history holds no more than
// `budget` bytes; the newest step always stays. The stack's clean state is kept where it
// survives and lost where it was dropped.
void pushWithinBudget(QUndoStack &stack, TableCommand *step, std::size_t budget);

// The bytes that the steps of `stack` hold.
std::size_t historyCost(const QUndoStack &stack);

} // namespace mhs
