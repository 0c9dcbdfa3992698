#include "findreplace.h"
#include "stringtable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mhs {
namespace {

struct MatchCase
{
    const char *text;
    const char *find;
    bool matchCase;
    bool expected;
};

TEST(FindReplace, TextMatches)
{
    const MatchCase cases[] = {
        {"apple pie", "APPLE", false, true},
        {"Banana", "APPLE", false, false},
        {"apple pie", "Apple", true, false},
        {"Apple pie", "Apple", true, true},
        {"ПРИВЕТ, МИР", "привет", false, true},
        {"ПРИВЕТ, МИР", "привет", true, false},
        {"Ελλάδα", "ΕΛΛΆΔΑ", false, true},
        {"", "a", false, false},
        {"abc", "", false, false},
        {"abc", "", true, false},
        // Upper-case forms longer than the letter: whole characters must match.
        {"Straße", "STRASSE", false, true},
        {"STRASSE", "straße", false, true},
        {"ß", "S", false, false},
        {"ﬁne", "FINE", false, true},
        {"ŉ", "ʼn", false, true},
        // A byte that is not UTF-8 is a character of its own.
        {"\xFF"
         "abc",
         "ABC", false, true},
        {"x\xFFy", "\xFF", false, true},
        {"\xC3\xA9", "\xC3", false, false},
        {"\xC3\xA9", "\xC3", true, true},
        {"caf\xC3", "CAF\xC3", false, true},
        {"\xED\xA0\x80", "\xED", false, true}, // an encoded surrogate is no character
        {"\xE0\x80\xAF", "\xE0", false, true}, // nor is an overlong form
        // The scan looks for a rare character of the find text and checks the characters
        // around it, which may lie before it and have forms of other lengths.
        {"zazb", "AZB", false, true},
        {"aﬃ", "AFI", false, false},
        {"aﬃ", "AFFI", false, true},
        {"ﬃ", "FI", false, false},
        {"xxﬃ",
         "\xC3"
         "FI",
         false, false},
        {"aŉ", "AʼN", false, true},
        {"ŉ", "N", false, false},
        {"\xC3\xC3\xA9z", "\xC3ÉZ", false, true},
        {"\xC3\xA9\xA9z", "\xA9Z", false, true},
        {"\xC3\xA9z", "\xA9Z", false, false},
        {"\xF0\x9F\x98\x80z", "\x80Z", false, false},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find);
        EXPECT_EQ(textMatches(c.text, c.find, c.matchCase), c.expected);
    }
}

struct ReplaceCase
{
    const char *text;
    const char *find;
    const char *replacement;
    bool matchCase;
    const char *expected;
};

TEST(FindReplace, ReplaceOccurrences)
{
    const ReplaceCase cases[] = {
        {"banana", "an", "AN", true, "bANANa"},
        {"banana", "AN", "AN", false, "bANANa"},
        {"banana", "AN", "AN", true, "banana"},
        {"grape", "an", "AN", false, "grape"},
        {"a", "a", "aa", true, "aa"},
        {"aaa", "a", "aa", true, "aaaaaa"},
        {"aaaa", "aa", "a", true, "aa"},
        {"aaaa", "AA", "a", false, "aa"},
        {"a-b-c", "-", "", true, "abc"},
        {"abc", "", "x", false, "abc"},
        {"abc", "", "x", true, "abc"},
        // The replacement goes in as typed; the rest keeps its letter case.
        {"Big Apple, APPLE pie", "aPPle", "Pear", false, "Big Pear, Pear pie"},
        {"Привет, ПРИВЕТ", "привет", "Пока", false, "Пока, Пока"},
        // Length-changing upper case: the matched characters are replaced, nothing else.
        {"Straße STRASSE", "ss", "_", false, "Stra_e STRA_E"},
        {"ßa ßa", "A", "b", false, "ßb ßb"},
        {"ß", "S", "x", false, "ß"},
        {"ﬁle ﬁ", "fi", "X", false, "Xle X"},
        {"ŉa", "ʼNA", "-", false, "-"},
        // Bytes that are not UTF-8 are kept exactly.
        {"\xFF"
         "APPLE\xC3 apple\x80",
         "apple", "pear", false, "\xFFpear\xC3 pear\x80"},
        {"\xC3\xA9\xC3", "\xC3", "!", false, "\xC3\xA9!"},
        // Matches around a rare character of the find text, leftmost first.
        {"zazb zAZB", "azb", "-", false, "z- z-"},
        {"sßß", "SSS", "-", false, "-ß"},
        {"ßß", "SS", "-", false, "--"},
        {"aﬃ ﬃ", "affi", "-", false, "- ﬃ"},
        {"\x80zz\x80z", "\x80Z", "-", false, "-z-"},
        {"\xC3\xA9\xA9z", "\xA9Z", "-", false, "\xC3\xA9-"},
    };
    for (const ReplaceCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find + " -> " + c.replacement);
        EXPECT_EQ(replaceOccurrences(c.text, c.find, c.replacement, c.matchCase), c.expected);
    }
}

// Long texts take the fast scan that tests sixteen bytes at a time: an occurrence must be
// found at every position, among filler that shares bytes with the letters sought.
TEST(FindReplace, FindsOccurrencesAtEveryPositionOfLongTexts)
{
    struct Case
    {
        const char *find;
        const char *occurrence;
        const char *filler;
    };
    const Case cases[] = {
        {"dragon", "DrAgOn", "d-"},
        {"дракон", "ДРАКОН", "сô"}, // с and ô end in the same bytes as ᲁ and д
        {"ss", "ß", "as"},          // "sß" is no match: it would end inside the ß
        {"FI", "ﬁ", "xf"},
        {"\xFF", "\xFF", "\xD0\xB4"},
    };
    for (const Case &c : cases) {
        for (int before = 0; before <= 30; ++before) {
            std::string head, tail;
            for (int i = 0; i < before; ++i)
                head += c.filler;
            for (int i = before; i < 30; ++i)
                tail += c.filler;
            SCOPED_TRACE(std::string(c.find) + " after " + std::to_string(before));
            EXPECT_FALSE(textMatches(head + tail, c.find, false));
            EXPECT_TRUE(textMatches(head + c.occurrence + tail, c.find, false));
            EXPECT_EQ(
                replaceOccurrences(head + c.occurrence + tail + c.occurrence, c.find, "#", false),
                head + "#" + tail + "#");
        }
    }
}

class FindStringTest : public ::testing::Test
{
protected:
    // Strings 0 to 3.
    StringTable table{{"apple", "Banana", "apple pie", "grape"}};
};

TEST_F(FindStringTest, ExaminesStringsAfterOrBeforeTheStartWithoutWrapping)
{
    constexpr std::optional<std::size_t> none;
    struct Case
    {
        std::optional<std::size_t> from;
        bool forward;
        const char *find;
        bool matchCase;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {0, true, "APPLE", false, 2}, // the start string itself is not examined
        {2, true, "APPLE", false, none},
        {2, false, "APPLE", false, 0},
        {0, false, "APPLE", false, none},
        // Without a current string: forward from the first, backward nothing.
        {none, true, "apple", true, 0},
        {none, false, "apple", false, none},
        {none, true, "Apple", true, none},
        {3, false, "Banana", true, 1},
        {3, false, "banana", true, none},
        {none, true, "", false, none},
        {1, false, "", true, none},
        // Past the last string, as after the table became shorter: only existing strings.
        {9, true, "grape", false, none},
        {9, false, "grape", false, 3},
        {4, false, "PIE", false, 2},
        {std::numeric_limits<std::size_t>::max(), true, "apple", false, none},
        {std::numeric_limits<std::size_t>::max(), false, "apple", false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from ? std::to_string(*c.from) : std::string("none")) +
                     (c.forward ? " forward " : " backward ") + c.find);
        EXPECT_EQ(findString(table, c.from, c.forward, c.find, c.matchCase), c.expected);
    }
}

// Under the Russian encoding (-1) a Latin letter and its Cyrillic look-alike are one letter,
// with and without case; under any other code page (1251 here) they differ.
TEST(FindReplace, LookAlikesMatchUnderTheRussianEncodingOnly)
{
    const std::string filler(40, 'z'); // long texts take the sixteen-byte scan
    const struct
    {
        std::string text;
        const char *find;
        bool matchCase;
        bool russian; // matches with -1 in force
        bool cp1251;
    } cases[] = {
        // "Мurkhоld" as the game's Latin word loads: М and о are Cyrillic.
        {"Мurkhоld", "Murkhold", true, true, false},
        {"Мurkhоld", "Murkhold", false, true, false},
        {"Мurkhоld", "murkhold", false, true, false},
        {"Мurkhоld", "murkhold", true, false, false},
        {"Murkhold", "Мurkhоld", true, true, false},
        {"Invеntоrу " + filler, "INVENTORY", false, true, false},
        {filler + "Invеntоrу", "Inventory", true, true, false},
        // Case first, then the look-alikes: ъ is the lower case of Ъ, which saves as b; у
        // that of У, and у saves as y.
        {"ъ", "B", false, true, false},
        {"Ъ", "b", true, true, false},
        {"ъ", "b", true, false, false},
        {"У", "y", false, true, false},
        {"У", "y", true, false, false},
        {"Л", "\x7F", true, true, false},
        // Letters that only look alike are not the same: ь and b, и and u, п and n.
        {"ь", "b", false, false, false},
        {"и", "u", false, false, false},
        {"п", "n", false, false, false},
        // Without look-alikes in the find text, as ever.
        {"ПРИВЕТ", "привет", false, true, true},
        {"ПРИВЕТ", "привет", true, false, false},
        {"%с", "%c", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + " / " + c.find + (c.matchCase ? " with case" : ""));
        EXPECT_EQ(textMatches(c.text, c.find, Matching(c.matchCase, true)), c.russian);
        EXPECT_EQ(textMatches(c.text, c.find, Matching(c.matchCase, false)), c.cp1251);
    }

    // Replace writes the replacement as typed and keeps the rest.
    EXPECT_EQ(
        replaceOccurrences("Мurkhоld, murkhold!", "Murkhold", "Мурхольд", Matching(false, true)),
        "Мурхольд, Мурхольд!");
    EXPECT_EQ(
        replaceOccurrences("Мurkhоld, murkhold!", "Murkhold", "Мурхольд", Matching(true, true)),
        "Мурхольд, murkhold!");
    EXPECT_EQ(replaceOccurrences("Мurkhоld", "Murkhold", "x", Matching(true, false)), "Мurkhоld");
    EXPECT_EQ(countOccurrences("Сancel cancel CANCEL", "cancel", Matching(false, true)), 3u);

    const StringTable table({"Inventory", "Invеntоrу", "Мurkhоld", "murkhold"});
    EXPECT_EQ(findString(table, std::nullopt, true, "Murkhold", Matching(true, true)),
              std::optional<std::size_t>(2));
    EXPECT_EQ(findString(table, std::nullopt, true, "Murkhold", Matching(true, false)),
              std::nullopt);
    std::size_t occurrences = 0;
    const auto changes =
        replaceInTable(table, "inventory", "Инвентарь", Matching(false, true), &occurrences);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].index, 1u);
    EXPECT_EQ(changes[1].text, "Инвентарь");
    EXPECT_EQ(occurrences, 2u);
}

TEST(FindString, CyrillicAndEmptyTable)
{
    const StringTable cyrillic({"Меч", "ДРАКОН ПРОСНУЛСЯ", "дракон"});
    EXPECT_EQ(findString(cyrillic, 0, true, "дракон", false), std::optional<std::size_t>(1));
    EXPECT_EQ(findString(cyrillic, 0, true, "дракон", true), std::optional<std::size_t>(2));
    EXPECT_EQ(findString(StringTable(), std::nullopt, true, "a", false), std::nullopt);
    EXPECT_EQ(findString(StringTable(), 5, false, "a", false), std::nullopt);
}

TEST(FindReplace, ReplaceInTableListsOnlyChangedStringsInOrder)
{
    const StringTable table({"a", "b", "aaa", "A"});
    const std::vector<StringChange> changes = replaceInTable(table, "a", "aa", true);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].index, 0u);
    EXPECT_EQ(changes[0].text, "aa");
    EXPECT_EQ(changes[1].index, 2u);
    EXPECT_EQ(changes[1].text, "aaaaaa");

    const auto folded = replaceInTable(table, "A", "-", false);
    ASSERT_EQ(folded.size(), 3u);
    EXPECT_EQ(folded[2].index, 3u);
    EXPECT_EQ(folded[2].text, "-");
    EXPECT_TRUE(replaceInTable(table, "", "x", false).empty());
}

// Large tables are searched in parts on several threads; the changes must still come in
// table order, each exactly once, across the parts' borders too.
TEST(FindReplace, ReplaceInALargeTableGivesTheChangesInOrder)
{
    std::vector<std::string> texts;
    const std::size_t count = 450001; // several parts, the last one shorter
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back(i % 7 == 0 || i % 112500 == 0 ? "row " + std::to_string(i) + " Ab"
                                                      : "row " + std::to_string(i));
    const StringTable table(texts);
    for (const bool matchCase : {true, false}) {
        SCOPED_TRACE(matchCase);
        std::size_t occurrences = 0;
        const std::vector<StringChange> changes =
            replaceInTable(table, "ab", "X", matchCase, &occurrences);
        std::vector<StringChange> expected;
        std::size_t expectedOccurrences = 0;
        for (std::size_t i = 0; i < count; ++i) {
            std::string replaced = replaceOccurrences(texts[i], "ab", "X", matchCase);
            expectedOccurrences += countOccurrences(texts[i], "ab", matchCase);
            if (replaced != texts[i])
                expected.push_back({i, std::move(replaced)});
        }
        EXPECT_EQ(occurrences, expectedOccurrences);
        ASSERT_EQ(changes.size(), expected.size());
        EXPECT_EQ(changes.size(), matchCase ? 0u : 64290u); // every 7th, and 4 more
        for (std::size_t k = 0; k < changes.size(); ++k) {
            ASSERT_EQ(changes[k].index, expected[k].index) << k;
            ASSERT_EQ(changes[k].text, expected[k].text) << k;
        }
    }
}

// A long search runs in parts on several threads: whichever part finds first, the string found
// is the nearest one in the direction of the search, and a search from a match goes on past it.
TEST(FindString, LargeTableFindsTheNearestMatchInEitherDirection)
{
    const std::size_t count = 1000000;
    const std::vector<std::size_t> matches = {3, 250000, 600000, 600001, 999999};
    std::vector<std::string> texts(count, "plain text");
    for (const std::size_t i : matches)
        texts[i] = "the Dragon wakes";
    const StringTable table(texts);
    using Found = std::optional<std::size_t>;
    struct Case
    {
        std::optional<std::size_t> from;
        bool forward;
        Found expected;
    };
    const Case cases[] = {
        {std::nullopt, true, 3}, {3, true, 250000},       {250000, true, 600000},
        {600001, true, 999999},  {999999, true, {}},      {count, false, 999999},
        {999999, false, 600001}, {600000, false, 250000}, {250000, false, 3},
        {3, false, {}},
    };
    for (const bool matchCase : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "from " << (c.from ? long(*c.from) : -1)
                                            << (c.forward ? " forward" : " backward"));
            EXPECT_EQ(
                findString(table, c.from, c.forward, matchCase ? "Dragon" : "DRAGON", matchCase),
                c.expected);
        }
    }
}

} // namespace
} // namespace mhs
