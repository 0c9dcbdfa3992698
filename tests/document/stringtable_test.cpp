/*
 * Exercises StringTable, a numbered list of texts with two column titles, by comparing texts()
 * after each kind of edit with a plain vector. Small fixed cases pin down what the indices of
 * insert, remove and move mean. A long random run then applies the same edits to a table and to a
 * vector side by side, and a last test exchanges the texts of a very large table in one call and
 * back again.
 */
#include "stringtable.h"

#include <gtest/gtest.h>

#include <random>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

TEST(StringTable, DefaultTableHasEmptyStringsAndTheUsualTitles)
{
    const StringTable table = StringTable::defaultTable();
    EXPECT_EQ(table.size(), 886u);
    // ASSERT stops at the first text that is not empty, instead of reporting up to 886 failures.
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
    // The index is the number the new string will have, so an index equal to the size is valid and
    // appends.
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
    // Without a text, the new string is empty.
    table.insert(1);
    EXPECT_EQ(table.texts(), (Texts{"a", ""}));
}

TEST(StringTable, RemoveShiftsTheLaterStringsUp)
{
    StringTable table({"a", "b", "c"});
    table.remove(1);
    EXPECT_EQ(table.texts(), (Texts{"a", "c"}));
    // "c" has moved up to number 1, so the same index now removes another string.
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
    // The target is the number the string has afterwards, counted with the string already taken
    // out: moving 0 to 3 in a, b, c, d gives b, c, d, a. Moving a string to its own number changes
    // nothing.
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

// The texts as read share one buffer and edited ones have strings of their own; every mix of
// edits must read back as the same operations on a plain list of strings do, including
// strings emptied and given text again, places of removed strings reused, and undo's swaps.
TEST(StringTable, EditsReadBackAsOnAPlainList)
{
    // The fixed seed makes a failing round and step come back on the next run with the same
    // standard library.
    std::mt19937 random(7);
    // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap round to the largest size.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto someText = [&] {
        // A quarter of the texts are made empty on purpose, since emptied strings are a case of
        // their own.
        const std::size_t length = pick(4) == 0 ? 0 : pick(40);
        std::string text(length, 'x');
        for (char &c : text)
            c = static_cast<char>(pick(256)); // any byte, zero and invalid UTF-8 included
        return text;
    };
    for (int round = 0; round < 20; ++round) {
        Texts expected;
        for (std::size_t i = 0, n = pick(30); i < n; ++i)
            expected.push_back(someText());
        StringTable table(expected);
        std::vector<std::string> held; // what undo steps would hold
        for (int step = 0; step < 300; ++step) {
            // 0 inserts, 1 removes, 2 moves, 3 sets a text, 4 and 5 swap one. An empty list can
            // only be inserted into, which also keeps the pick(expected.size()) calls below from
            // getting 0.
            const std::size_t what = pick(6);
            if (expected.empty() || what == 0) {
                // One more than the size, so that appending is tried too.
                const std::size_t at = pick(expected.size() + 1);
                std::string text = someText();
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), text);
                table.insert(at, std::move(text));
            } else if (what == 1) {
                const std::size_t at = pick(expected.size());
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
                table.remove(at);
            } else if (what == 2) {
                const std::size_t from = pick(expected.size());
                const std::size_t to = pick(expected.size());
                std::string moved = expected[from];
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from));
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(to), moved);
                table.move(from, to);
            } else if (what == 3) {
                const std::size_t at = pick(expected.size());
                std::string text = someText();
                expected[at] = text;
                table.setText(at, std::move(text));
            } else {
                const std::size_t at = pick(expected.size());
                // Half of the time, once there is one, the latest text that a swap gave back is
                // put in again, as an undo would do.
                std::string text = held.empty() || pick(2) == 0 ? someText() : held.back();
                std::swap(expected[at], text);
                // After the swap above, text holds the old text and expected[at] the new one. The
                // table is handed a copy of the new text and must give back the old one in its
                // place.
                std::string other = expected[at];
                table.swapText(at, other);
                ASSERT_EQ(other, text);
                held.push_back(std::move(other));
            }
            // Comparing after every step makes the failure name the edit that caused it, not a
            // later one.
            ASSERT_EQ(table.texts(), expected) << "round " << round << ", step " << step;
        }
        const StringTable copy = table;
        EXPECT_EQ(copy, table);
        // Keeps the first half of the strings, as the resize of the list does.
        table.truncate(table.size() / 2);
        expected.resize(expected.size() / 2);
        EXPECT_EQ(table.texts(), expected);
    }
}

// Undo and redo exchange the texts of many strings at once, on several threads where there
// are many: strings with their text in the buffer, with texts of their own, emptied ones.
TEST(StringTable, ExchangingManyTextsAtOnceGoesBothWays)
{
    const std::size_t count = 900000;
    std::vector<std::string> texts(count);
    for (std::size_t i = 0; i < count; ++i)
        texts[i] = "text " + std::to_string(i);
    StringTable table(texts);
    // Every third string gets a text of its own; the others keep the text the table was built
    // with.
    for (std::size_t i = 0; i < count; i += 3)
        table.setText(i, "own " + std::to_string(i)); // a text of its own
    const std::vector<std::string> before = table.texts();
    // Holds the indices in rising order, with no index twice.
    std::vector<StringChange> changes;
    std::vector<std::string> after = before;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 7 == 3)
            continue; // strings the step does not change
        // Together with the pattern above this mixes the kinds: string 0 goes from a text of its
        // own to empty, string 1 from "text 1" to "new 1", and string 3 is left out.
        std::string text = i % 10 == 0 ? std::string() : "new " + std::to_string(i);
        after[i] = text;
        changes.push_back({i, std::move(text)});
    }
    // Leaves the former texts in changes, so the same vector passed a second time brings the table
    // back.
    table.swapTexts(changes);
    EXPECT_EQ(table.texts(), after);
    for (const StringChange &change : changes)
        ASSERT_EQ(change.text, before[change.index]) << change.index;
    table.swapTexts(changes);
    EXPECT_EQ(table.texts(), before);
}

} // namespace
} // namespace mhs
