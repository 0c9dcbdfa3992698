#include "stringtable.h"

#include <gtest/gtest.h>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

TEST(StringTable, DefaultTableHasEmptyStringsAndTheUsualTitles)
{
    const StringTable table = StringTable::defaultTable();
    EXPECT_EQ(table.size(), 886u);
    for (const std::string &text : table.texts())
        ASSERT_TRUE(text.empty());
    EXPECT_EQ(table.numberTitle(), "");
    EXPECT_EQ(table.textTitle(), "Text");
    EXPECT_TRUE(StringTable().empty());
}

TEST(StringTable, InsertGivesTheNewStringItsNumber)
{
    struct Case
    {
        Texts before;
        std::size_t index;
        Texts after;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, 1, {"a", "new", "b", "c"}}, // below string 0
        {{"a", "b", "c"}, 3, {"a", "b", "c", "new"}}, // below the last string
        {{"a"}, 0, {"new", "a"}},
        {{}, 0, {"new"}}, // a table without strings
    };
    for (const Case &c : cases) {
        StringTable table(c.before);
        table.insert(c.index, "new");
        EXPECT_EQ(table.texts(), c.after) << "index " << c.index;
    }
    StringTable table({"a"});
    table.insert(1);
    EXPECT_EQ(table.texts(), (Texts{"a", ""}));
}

TEST(StringTable, RemoveShiftsTheLaterStringsUp)
{
    StringTable table({"a", "b", "c"});
    table.remove(1);
    EXPECT_EQ(table.texts(), (Texts{"a", "c"}));
    table.remove(1);
    EXPECT_EQ(table.texts(), (Texts{"a"}));
    table.remove(0);
    EXPECT_TRUE(table.empty());
}

TEST(StringTable, MoveGivesTheStringTheTargetNumber)
{
    struct Case
    {
        std::size_t from;
        std::size_t to;
        Texts after;
    };
    const Case cases[] = {
        {0, 3, {"b", "c", "d", "a"}}, {3, 0, {"d", "a", "b", "c"}}, {1, 2, {"a", "c", "b", "d"}},
        {2, 1, {"a", "c", "b", "d"}}, {2, 2, {"a", "b", "c", "d"}},
    };
    for (const Case &c : cases) {
        StringTable table({"a", "b", "c", "d"});
        table.move(c.from, c.to);
        EXPECT_EQ(table.texts(), c.after) << c.from << " to " << c.to;
    }
}

TEST(StringTable, ReplacingTheTextsKeepsTheTitles)
{
    StringTable table({"a"});
    table.setNumberTitle("Number");
    table.setTextTitle("Translation");
    table.setTexts({"x", "y"});
    EXPECT_EQ(table.texts(), (Texts{"x", "y"}));
    EXPECT_EQ(table.numberTitle(), "Number");
    EXPECT_EQ(table.textTitle(), "Translation");
}

} // namespace
} // namespace mhs
