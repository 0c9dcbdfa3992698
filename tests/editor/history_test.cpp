// The history: its running byte cost, its budget, and typing merged into one step per edit.
#include "history.h"
#include "stringtablemodel.h"
#include "undocommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

class HistoryTest : public ::testing::Test
{
protected:
    StringTableModel model;
    History history;

    void SetUp() override { model.replaceTable(StringTable(Texts{"a", "b", "c", "d"})); }
    Texts texts() const { return model.table().texts(); }
    // The sum the history keeps, counted afresh.
    std::size_t walkedCost() const
    {
        std::size_t cost = 0;
        for (int i = 0; i < history.count(); ++i)
            cost += history.step(i)->cost();
        return cost;
    }
    void setText(int row, std::string text)
    {
        history.push(new ChangeTextsCommand(model, StepKind::SetTexts,
                                            {{std::size_t(row), std::move(text)}}));
    }
};

// The running cost follows every way the steps change: pushes, undo and redo (a deleted
// string's text lives in its step only while deleted), merges, the steps a push drops.
TEST_F(HistoryTest, TheRunningCostIsTheSumOfTheSteps)
{
    const std::string big(5000, 'x');
    const std::function<void()> changes[] = {
        [&] { setText(0, big); },
        [&] { history.push(new DeleteCommand(model, 0)); },
        [&] { history.undo(); },
        [&] { history.redo(); },
        [&] { history.undo(); },
        [&] { history.push(new InsertCommand(model, 1)); }, // drops the delete
        [&] { history.push(new TypeTextCommand(model, 2, "bb", 7)); },
        [&] { history.push(new TypeTextCommand(model, 2, "bbb" + big, 7)); },
        [&] { history.push(new MoveRowCommand(model, 0, 3)); },
        [&] { history.undo(); },
        [&] { history.undo(); },
        [&] { history.clear(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        EXPECT_EQ(history.cost(), walkedCost());
    }
    EXPECT_EQ(history.cost(), 0u);
}

// Beyond its budget the history drops its oldest steps; the newest always stays, what stays
// is undone exactly, and the saved state stays where it survives.
TEST_F(HistoryTest, TheOldestStepsGoBeyondTheBudget)
{
    const std::string big(10000, 'b');
    history.setBudget(35000);
    for (int i = 0; i < 4; ++i)
        setText(i, big + char('0' + i));
    EXPECT_EQ(history.count(), 3);
    EXPECT_LE(history.cost(), history.budget());
    EXPECT_EQ(history.cost(), walkedCost());
    EXPECT_FALSE(history.isClean()); // the state before the first step is gone
    while (history.canUndo())
        history.undo();
    EXPECT_EQ(texts(), (Texts{big + '0', "b", "c", "d"}));
    while (history.canRedo())
        history.redo();
    EXPECT_EQ(texts(), (Texts{big + '0', big + '1', big + '2', big + '3'}));

    history.clear();
    setText(0, big + 'x');
    history.setClean();
    setText(1, big + 'y');
    setText(2, big + 'z');
    EXPECT_EQ(history.count(), 3);
    history.undo();
    history.undo();
    EXPECT_TRUE(history.isClean());

    // One step larger than the whole budget still stays, alone.
    history.setBudget(100);
    setText(3, big);
    EXPECT_EQ(history.count(), 1);
    history.undo();
    EXPECT_EQ(texts()[3], big + '3');
}

// The keys of one edit are one step; another edit, or the same after a save, is another;
// typing back what the string had takes the step away, and the saved state with it.
TEST_F(HistoryTest, TypingMergesIntoOneStepPerEdit)
{
    history.push(new TypeTextCommand(model, 1, "b1", 1));
    history.push(new TypeTextCommand(model, 1, "b12", 1));
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(history.step(0)->kind(), StepKind::Edit);
    history.push(new TypeTextCommand(model, 1, "b123", 2));
    EXPECT_EQ(history.count(), 2);
    history.undo();
    EXPECT_EQ(texts()[1], "b12");
    history.undo();
    EXPECT_EQ(texts()[1], "b");
    history.redo();
    history.redo();
    EXPECT_EQ(texts()[1], "b123");

    history.clear();
    history.setClean();
    history.push(new TypeTextCommand(model, 0, "a!", 3));
    EXPECT_FALSE(history.isClean());
    history.push(new TypeTextCommand(model, 0, "a", 3));
    EXPECT_EQ(history.count(), 0);
    EXPECT_TRUE(history.isClean());
    EXPECT_EQ(history.cost(), 0u);
}

// Typing into a row past the table's end lengthens the table up to it, within the step; the
// edit's way back to where it began takes the strings away again.
TEST_F(HistoryTest, TypingPastTheEndLengthensTheTableWithinItsStep)
{
    model.setReferenceLength(8);
    history.push(new TypeTextCommand(model, 6, "g", 4));
    EXPECT_EQ(texts(), (Texts{"a", "b", "c", "d", "", "", "g"}));
    history.undo();
    EXPECT_EQ(texts(), (Texts{"a", "b", "c", "d"}));
    history.redo();
    history.push(new TypeTextCommand(model, 6, "", 4, 4));
    EXPECT_EQ(texts(), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(history.count(), 0);
}

} // namespace
} // namespace mhs
