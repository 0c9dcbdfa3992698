#pragma once

#include "findreplace.h"
#include "stringtable.h"
#include "translatorview.h"

#include <QUndoCommand>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mhs {

class StringTableModel;

// The kinds of change the history keeps; the window names them in its menu.
enum class StepKind { Edit, Insert, Delete, Move, Replace, ReplaceAll, SetTexts, UpdateSource };

// One step of the table's history, made by its first redo (which QUndoStack::push calls).
// A step stores only what it changed, and the string the window shows after it is undone
// or redone.
class TableCommand : public QUndoCommand
{
public:
    TableCommand(StringTableModel &model, StepKind kind);

    StepKind kind() const { return m_kind; }
    // The string to show after the last undo or redo.
    int focusRow() const { return m_focusRow; }
    // The bytes the step holds, for the history's memory budget.
    virtual std::size_t cost() const = 0;
    // The same step, holding what this one held, for a history that drops its oldest steps
    // and so must build itself anew (QUndoStack can only drop them all). The table is in the
    // state after the step: the new step's first redo, its push into the new history, finds
    // its change made.
    std::unique_ptr<TableCommand> takeOver();

    void undo() final;
    void redo() final;

protected:
    virtual void apply() = 0;
    virtual void revert() = 0;
    virtual std::unique_ptr<TableCommand> moved() = 0;

    StringTableModel &m_model;
    int m_focusRow = 0;

private:
    StepKind m_kind;
    bool m_movedIn = false; // taken over from a dropped history, see takeOver()
};

// New texts for some strings: Replace, Replace all, an imported translation. The step
// holds, for each changed string, the text the table does not have: undo and redo exchange
// them. A step that translates strings past the table's end lengthens the table up to them:
// it then also holds the two lengths.
struct TableLengths
{
    int before = -1; // -1: the step leaves the length as it is
    int after = -1;
};

class ChangeTextsCommand : public TableCommand
{
public:
    // `changes` in ascending order of string number, holding the new texts.
    ChangeTextsCommand(StringTableModel &model, StepKind kind, std::vector<StringChange> changes,
                       TableLengths lengths = {});

    std::size_t cost() const override { return m_cost; }

protected:
    void apply() override;
    void revert() override;
    std::unique_ptr<TableCommand> moved() override;

private:
    std::vector<StringChange> m_changes;
    TableLengths m_lengths;
    std::size_t m_cost = 0;
};

// Typing into one string: each key is a step of its own, merged into the one before while
// the same edit goes on (from the editor's opening until Enter, Tab, leaving the cell or a
// command ends it), so that an edit is one step however many keys it took. Typing into a
// row past the table's end lengthens the table up to it; typing back the text and length
// the edit began with leaves no step at all.
class TypeTextCommand : public TableCommand
{
public:
    enum { Id = 1 };

    // `text` the string's new text; `length` the table's length with it, -1 for as long as
    // the string needs.
    TypeTextCommand(StringTableModel &model, int row, std::string text, quint64 edit,
                    int length = -1);

    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;
    std::size_t cost() const override;

protected:
    void apply() override { exchange(); }
    void revert() override { exchange(); }
    std::unique_ptr<TableCommand> moved() override;

private:
    void exchange();

    int m_row;
    quint64 m_edit;
    std::string m_text; // the text the table does not have
    int m_length;       // the length it does not have
};

// An empty string inserted so that it gets number `row`.
class InsertCommand : public TableCommand
{
public:
    InsertCommand(StringTableModel &model, int row);

    std::size_t cost() const override { return sizeof(*this); }

protected:
    void apply() override;
    void revert() override;
    std::unique_ptr<TableCommand> moved() override;

private:
    int m_row;
};

// String `row` deleted; the step keeps its text while it is out of the table.
class DeleteCommand : public TableCommand
{
public:
    DeleteCommand(StringTableModel &model, int row);

    std::size_t cost() const override { return sizeof(*this) + m_text.capacity(); }

protected:
    void apply() override;
    void revert() override;
    std::unique_ptr<TableCommand> moved() override;

private:
    int m_row;
    std::string m_text;
};

// A string moved from number `from` to number `to` (a dragged row).
class MoveRowCommand : public TableCommand
{
public:
    MoveRowCommand(StringTableModel &model, int from, int to);

    std::size_t cost() const override { return sizeof(*this); }

protected:
    void apply() override;
    void revert() override;
    std::unique_ptr<TableCommand> moved() override;

private:
    void moveRow(int from, int to);

    int m_from;
    int m_to;
};

// The table replaced by its translation carried over to a new version of the source, and the
// reference by that new version with the marks of the strings whose source changed: undo
// gives back the old translation against the old source, redo the update.
class SourceUpdateCommand : public TableCommand
{
public:
    SourceUpdateCommand(StringTableModel &model, TranslatorView &view, StringTable table,
                        TranslatorView::ReferenceState reference);

    std::size_t cost() const override;

protected:
    void apply() override { exchange(); }
    void revert() override { exchange(); }
    std::unique_ptr<TableCommand> moved() override;

private:
    void exchange();

    TranslatorView &m_view;
    StringTable m_table;                        // the table the model does not have
    TranslatorView::ReferenceState m_reference; // the reference the view does not have
};

} // namespace mhs
