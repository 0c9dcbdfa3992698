/*
 * Checks how two versions of a source text table are aligned string by string, and how a
 * translation of the old version is carried over to the new one. Fixed tables spell out the
 * expected origin of each new string; random tests compare the result with a plain
 * dynamic-programming table or with the edit script that produced the new version. A SourceUpdate
 * is built from the old and the new table, then asked by new index for an origin and an old index,
 * and by total for its counts. The random generators have fixed seeds, so a failing round comes
 * back on the next run.
 */
#include "sourceupdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

// Each new string's origin: "=3" kept from old string 3, "~3" changed from it, "+" new.
std::vector<std::string> originsOf(const SourceUpdate &update)
{
    std::vector<std::string> origins;
    for (std::size_t j = 0; j < update.size(); ++j) {
        switch (update.origin(j)) {
        case SourceUpdate::Origin::Kept:
            origins.push_back("=" + std::to_string(update.oldIndex(j)));
            break;
        case SourceUpdate::Origin::Changed:
            origins.push_back("~" + std::to_string(update.oldIndex(j)));
            break;
        // A new string has no partner, so its old index must be the NoString marker; each test
        // that goes through this helper checks that as well.
        case SourceUpdate::Origin::New:
            EXPECT_EQ(update.oldIndex(j), SourceUpdate::NoString);
            origins.push_back("+");
            break;
        }
    }
    return origins;
}

// kept, moved, changed, new, removed
using Counts = std::array<std::size_t, 5>;
Counts countsOf(const SourceUpdate &update)
{
    // The five values share one type, so two of them swapped here or in an expected row would
    // still compile and only show as wrong counts.
    return {update.kept(), update.moved(), update.changed(), update.added(), update.removed()};
}

StringTable tableOf(const Texts &texts)
{
    return StringTable(texts);
}

TEST(SourceUpdate, AlignsTheTwoVersionsStringByString)
{
    const Texts menu = {"New game", "Load game", "Options", "Credits", "Quit to desktop"};
    struct Case
    {
        const char *name;
        Texts oldTexts;
        Texts newTexts;
        std::vector<std::string> origins;
        Counts counts;
    };
    // Moved strings are a part of the kept ones: those whose index differs between the versions.
    // In "removals", old 0, 2 and 4 land at 0, 1 and 2, so 3 are kept and 2 of them moved. Changed
    // strings do not count as moved, even at another index. In each row kept + changed + removed
    // is the old size and kept + changed + added the new size.
    const Case cases[] = {
        {"nothing changed", menu, menu, {"=0", "=1", "=2", "=3", "=4"}, {5, 0, 0, 0, 0}},
        {"an insertion at the top",
         menu,
         {"Continue", "New game", "Load game", "Options", "Credits", "Quit to desktop"},
         {"+", "=0", "=1", "=2", "=3", "=4"},
         {5, 5, 0, 1, 0}},
        {"an insertion at the end",
         menu,
         {"New game", "Load game", "Options", "Credits", "Quit to desktop", "Extras"},
         {"=0", "=1", "=2", "=3", "=4", "+"},
         {5, 0, 0, 1, 0}},
        {"insertions in the middle",
         menu,
         {"New game", "Load game", "Multiplayer", "Extras", "Options", "Credits",
          "Quit to desktop"},
         {"=0", "=1", "+", "+", "=2", "=3", "=4"},
         {5, 3, 0, 2, 0}},
        {"removals",
         menu,
         {"New game", "Options", "Quit to desktop"},
         {"=0", "=2", "=4"},
         {3, 2, 0, 0, 2}},
        {"a block moved down",
         {"Sword", "Shield", "Bow", "Arrow", "Ring", "Amulet"},
         {"Bow", "Arrow", "Ring", "Sword", "Shield", "Amulet"},
         {"=2", "=3", "=4", "=0", "=1", "=5"},
         {6, 5, 0, 0, 0}},
        {"a typo fixed and a word added",
         {"Door", "You recieve a key", "Open the door", "Close"},
         {"Door", "You receive a key", "Open the red door", "Close"},
         {"=0", "~1", "~2", "=3"},
         {2, 0, 2, 0, 0}},
        {"a text replaced by one not similar",
         {"Door", "Yes", "Close"},
         {"Door", "Cancel", "Close"},
         {"=0", "+", "=2"},
         {2, 0, 0, 1, 1}},
        {"a change beside an insertion pairs the similar strings",
         {"Door", "Save the game", "Close"},
         {"Door", "Exit", "Save the game now", "Close"},
         {"=0", "+", "~1", "=2"},
         {2, 1, 1, 1, 0}},
        {"equal texts keep their order",
         {"OK", "Start", "OK", "Stop", "OK"},
         {"Intro", "OK", "Start", "OK", "OK", "Stop", "OK"},
         {"+", "=0", "=1", "+", "=2", "=3", "=4"},
         {5, 5, 0, 2, 0}},
        {"texts repeated with no unique text among them",
         {"OK", "Cancel", "OK", "Cancel", "OK", "Cancel"},
         {"OK", "OK", "Cancel", "OK", "Cancel"},
         {"=0", "=2", "=3", "=4", "=5"},
         {5, 4, 0, 0, 1}},
        {"empty strings",
         {"", "Door", "", "", "Close", ""},
         {"", "", "Door", "", "Close", "", ""},
         {"=0", "+", "=1", "=2", "=4", "+", "=5"},
         {5, 3, 0, 2, 1}},
        {"everything changed",
         {"Sword", "Shield", "Bow"},
         {"Quit to desktop", "Multiplayer", "Extras", "Credits"},
         {"+", "+", "+", "+"},
         {0, 0, 0, 4, 3}},
        {"everything changed a little",
         {"Sword of fire", "Shield of ice", "Bow of wind"},
         {"Sword of flame", "Shield of frost", "Bow of the wind"},
         {"~0", "~1", "~2"},
         {0, 0, 3, 0, 0}},
        {"an empty old version", {}, {"Door", ""}, {"+", "+"}, {0, 0, 0, 2, 0}},
        {"an empty new version", menu, {}, {}, {0, 0, 0, 0, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are temporaries that end with this statement, so the update has to answer
        // the calls below without them.
        const SourceUpdate update(tableOf(c.oldTexts), tableOf(c.newTexts));
        EXPECT_EQ(originsOf(update), c.origins);
        EXPECT_EQ(countsOf(update), c.counts);
    }
}

TEST(SourceUpdate, CarriesEachStringsOwnTranslation)
{
    // "OK" has two translations; the untranslated string (its source's text) and the changed
    // one without a translation take the new source's text.
    const StringTable oldSource = {"OK", "Start", "OK", "Load game", "Help", "Credits"};
    // The translation's title row (a CSV file's) stays with it.
    StringTable translation = {"Bien", "Début", "Oui", "Charger", "Help", ""};
    // The titles are set on the translation alone, neither source has any; finding them in the
    // result shows that carry() takes them from the translation.
    translation.setNumberTitle("N°");
    translation.setTextTitle("Texte");
    const StringTable newSource = {"Intro",       "OK",      "Start",   "OK",
                                   "Load a game", "Help me", "Credits", "Extras"};
    const SourceUpdate update(oldSource, newSource);
    EXPECT_EQ(originsOf(update),
              (std::vector<std::string>{"+", "=0", "=1", "=2", "~3", "~4", "=5", "+"}));
    // Index by index: "Charger" survives although its source changed to "Load a game", while
    // "Help" equalled its old source and so gives way to "Help me". "Credits" is kept, not
    // changed, so its empty translation stays empty instead of taking the source's text.
    StringTable carried({"Intro", "Bien", "Début", "Oui", "Charger", "Help me", "", "Extras"});
    carried.setNumberTitle("N°");
    carried.setTextTitle("Texte");
    EXPECT_EQ(update.carry(oldSource, translation, newSource), carried);
    // The arguments are the old source text and its translation. Only a real translation of a
    // changed string can be out of date; one that is empty or equal to its source cannot.
    EXPECT_TRUE(SourceUpdate::needsReview("Load game", "Charger"));
    EXPECT_FALSE(SourceUpdate::needsReview("Help", "Help"));
    EXPECT_FALSE(SourceUpdate::needsReview("Credits", ""));
}

TEST(SourceUpdate, SimilarityIsTheShareOfTheLongestCommonSubsequence)
{
    struct Case
    {
        const char *a;
        const char *b;
        double similarity;
    };
    // The value is twice the common length over the sum of both lengths. "Load game" (9) lies
    // wholly within "Load saved game" (15), giving 18 / 24 = 0.75; "Save game" and "Quit game"
    // share only " game", giving 10 / 18. Two empty texts would be 0 / 0 and count as equal, 1.
    const Case cases[] = {
        {"Load game", "Load saved game", 0.75},
        {"Recieve", "Receive", 12.0 / 14},
        {"Save game", "Quit game", 10.0 / 18},
        {"", "", 1},
        {"Yes", "", 0},
        {"abc", "xyz", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_DOUBLE_EQ(SourceUpdate::similarity(c.a, c.b), c.similarity);
        // The measure must not depend on which text comes first.
        EXPECT_DOUBLE_EQ(SourceUpdate::similarity(c.b, c.a), c.similarity);
    }
    // These two pairs bracket the threshold: it may be at most 0.75 and must be above 10 / 18,
    // about 0.56. Moving it outside that range changes which strings are paired as changed.
    EXPECT_GE(SourceUpdate::similarity("Load game", "Load saved game"),
              SourceUpdate::SimilarityThreshold);
    EXPECT_LT(SourceUpdate::similarity("Save game", "Quit game"),
              SourceUpdate::SimilarityThreshold);

    // Texts longer than a machine word: the carries between words count.
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 199 bytes, so the rounds cover empty texts, texts within one
        // 64-bit word and texts across several. With only three letters there are many matches to
        // choose between.
        std::string a(random() % 200, 'a');
        std::string b(random() % 200, 'a');
        for (char &c : a)
            c = static_cast<char>('a' + random() % 3);
        for (char &c : b)
            c = static_cast<char>('a' + random() % 3);
        // Cell [i][j] holds the common length of the first i bytes of a and the first j bytes of
        // b. Row and column 0 stay 0, which lets the loops start at 1 without a special case for
        // empty prefixes.
        std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
        for (std::size_t i = 1; i <= a.size(); ++i)
            for (std::size_t j = 1; j <= b.size(); ++j)
                lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1
                                                 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
        // The formula below would divide 0 by 0 here; the table of cases above covers this pair.
        if (a.empty() && b.empty())
            continue;
        ASSERT_DOUBLE_EQ(SourceUpdate::similarity(a, b),
                         2.0 * lcs[a.size()][b.size()] / double(a.size() + b.size()))
            << a << " / " << b;
    }
}

// The longest chain of kept pairs rising on both sides.
std::size_t keptInOrder(const SourceUpdate &update)
{
    // tails[k] is the smallest old index that can end a rising chain of k + 1 pairs. For the old
    // indices 2 3 4 0 1 5 it goes 2, then 2 3 4, then 0 3 4, 0 1 4 and 0 1 4 5: length 4, the
    // chain 2 3 4 5. The entries need not form a chain themselves; only their number counts.
    std::vector<std::size_t> tails;
    for (std::size_t j = 0; j < update.size(); ++j) {
        if (update.origin(j) != SourceUpdate::Origin::Kept)
            continue;
        // lower_bound finds the first tail not below the index, so an equal index replaces its
        // tail instead of lengthening the chain: the rise is strict.
        const auto at = std::lower_bound(tails.begin(), tails.end(), update.oldIndex(j));
        if (at == tails.end())
            tails.push_back(update.oldIndex(j));
        else
            *at = update.oldIndex(j);
    }
    return tails.size();
}

TEST(SourceUpdate, RepeatedTextsAlignAsTheLongestCommonSubsequence)
{
    // Two or three texts only, repeated: the alignment keeps as many in order as the longest
    // common subsequence holds, where an anchor on a text that occurs once would cut across.
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        // Between 2 and 15 strings drawn from two or three one-letter texts, so nearly every text
        // repeats. Tables this small keep the full comparison cheap over 400 rounds.
        Texts a(2 + random() % 14);
        Texts b(2 + random() % 14);
        const unsigned kinds = 2 + random() % 2;
        for (std::string &t : a)
            t = std::string(1, static_cast<char>('A' + random() % kinds));
        for (std::string &t : b)
            t = std::string(1, static_cast<char>('A' + random() % kinds));
        std::vector<std::vector<std::size_t>> lcs(a.size() + 1,
                                                  std::vector<std::size_t>(b.size() + 1, 0));
        for (std::size_t i = 1; i <= a.size(); ++i)
            for (std::size_t j = 1; j <= b.size(); ++j)
                lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1
                                                 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
        const SourceUpdate update(tableOf(a), tableOf(b));
        std::string shown;
        for (const std::string &t : a)
            shown += t;
        shown += " / ";
        for (const std::string &t : b)
            shown += t;
        // Compared with the chain in order, not with kept(), because kept strings may also include
        // moved ones that cross the others, and the common subsequence does not count those.
        ASSERT_EQ(keptInOrder(update), lcs[a.size()][b.size()]) << shown;
        for (std::size_t j = 0; j < update.size(); ++j) {
            // The right number of pairs is not enough: each kept pair must also join equal texts.
            if (update.origin(j) == SourceUpdate::Origin::Kept) {
                ASSERT_EQ(a[update.oldIndex(j)], b[j]);
            }
        }
    }
}

// A random source and a random edit script applied to it: where each surviving string went.
struct Edited
{
    // newTexts and the three vectors after it run in parallel, so whatever inserts or reorders one
    // must do the same to all.
    Texts oldTexts;
    Texts newTexts;
    std::vector<std::size_t> origins; // by new string: its old string, or NoString
    std::vector<bool> retyped;        // by new string: a typo of its old string
    std::vector<bool> moved;          // by new string: in the block moved down
};

std::string randomWords(std::mt19937 &random, const char *letters)
{
    std::string text;
    // Three to seven words of two to eight letters make a text of 8 to 62 bytes. It is not empty,
    // which the typo step relies on when it takes a random position modulo the size.
    const std::size_t words = 3 + random() % 5;
    for (std::size_t w = 0; w < words; ++w) {
        if (w)
            text += ' ';
        const std::size_t length = 2 + random() % 7;
        for (std::size_t k = 0; k < length; ++k)
            text += letters[random() % std::char_traits<char>::length(letters)];
    }
    return text;
}

// Builds the old texts first, then walks them once to derive the new ones with their origins, and
// reorders a block last, when the final indices are known.
Edited editRandomly(std::mt19937 &random, std::size_t count, bool repeats)
{
    Edited e;
    for (std::size_t i = 0; i < count; ++i) {
        // A fifth of the strings repeat an earlier text, as "OK" and empty strings do.
        if (repeats && i > 0 && random() % 5 == 0)
            e.oldTexts.push_back(e.oldTexts[random() % i]);
        else
            e.oldTexts.push_back(randomWords(random, "abcdefghijklmnopqrstuvwxyz"));
    }
    // Inserted texts share no byte with the source: they are neither kept nor similar.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned action = random() % 100;
        if (action < 4) { // removed
            // A removed string leaves no entry; its index is simply missing from origins.
            continue;
        }
        if (action < 8) { // inserted before it
            e.newTexts.push_back(randomWords(random, "0123456789"));
            e.origins.push_back(SourceUpdate::NoString);
            e.retyped.push_back(false);
        }
        // An insertion falls through to here, so the old string still follows the inserted one. Of
        // 100 actions, 4 remove, 4 insert, 4 retype and the other 88 copy only.
        std::string text = e.oldTexts[i];
        const bool retype = action >= 8 && action < 12;
        // No source text holds a capital, so the result equals no old string and cannot be kept.
        // With one byte of at least 8 changed, the similarity to its own old text stays at 7 / 8
        // or more, which is enough to pair them.
        if (retype) // one letter changed: a typo fixed
            text[random() % text.size()] = 'A';
        e.newTexts.push_back(text);
        e.origins.push_back(i);
        e.retyped.push_back(retype);
    }
    // A block moved further down.
    std::size_t movedFrom = 0;
    if (e.newTexts.size() > 40) {
        // The start is at most size - 41, so the 30 strings rotated from it lie within the vector.
        const std::size_t from = random() % (e.newTexts.size() - 40);
        movedFrom = from;
        const auto first = e.newTexts.begin() + static_cast<std::ptrdiff_t>(from);
        // The first five of the 30 go behind the other 25: with from = 0, strings 0 to 4 land at
        // 25 to 29 and strings 5 to 29 at 0 to 24. The same rotation on origins and retyped keeps
        // each entry with its string.
        std::rotate(first, first + 5, first + 30);
        const auto origin = e.origins.begin() + static_cast<std::ptrdiff_t>(from);
        std::rotate(origin, origin + 5, origin + 30);
        const auto retyped = e.retyped.begin() + static_cast<std::ptrdiff_t>(from);
        std::rotate(retyped, retyped + 5, retyped + 30);
    }
    e.moved.assign(e.newTexts.size(), false);
    // The size is tested again because movedFrom is 0 both when nothing moved and when the block
    // starts at the top. All 30 strings are marked, since either part may be the one taken as out
    // of order.
    if (e.newTexts.size() > 40)
        std::fill_n(e.moved.begin() + static_cast<std::ptrdiff_t>(movedFrom), 30, true);
    return e;
}

TEST(SourceUpdate, RandomEditsGiveEveryKeptStringItsTranslation)
{
    std::mt19937 random(2027);
    for (int round = 0; round < 60; ++round) {
        // Odd rounds repeat texts and even rounds do not, so both the strict and the looser
        // expectations below are exercised.
        const bool repeats = round % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(round));
        const Edited e = editRandomly(random, 50 + random() % 400, repeats);
        const StringTable oldSource(e.oldTexts);
        const StringTable newSource(e.newTexts);
        Texts translated;
        // Each translation names its old index, so a carried text tells which old string it came
        // from even where source texts are equal.
        for (std::size_t i = 0; i < e.oldTexts.size(); ++i)
            translated.push_back("T" + std::to_string(i));
        const SourceUpdate update(oldSource, newSource);
        const StringTable carried = update.carry(oldSource, StringTable(translated), newSource);
        ASSERT_EQ(carried.size(), e.newTexts.size());

        std::map<std::string, int> oldCount;
        for (const std::string &t : e.oldTexts)
            ++oldCount[t];
        std::size_t survivors = 0;
        for (std::size_t j = 0; j < e.newTexts.size(); ++j) {
            const std::size_t origin = e.origins[j];
            // Inserted strings must be dealt with first: their origin is NoString and cannot index
            // the old texts or translations further down. They may also lie in the moved block.
            if (origin == SourceUpdate::NoString) {
                EXPECT_EQ(update.origin(j), SourceUpdate::Origin::New) << j;
                EXPECT_EQ(carried[j], e.newTexts[j]);
                continue;
            }
            if (e.retyped[j] && e.moved[j]) {
                // Moved away from its old place and changed too: nothing to pair it with.
                EXPECT_NE(update.origin(j), SourceUpdate::Origin::Kept) << j;
                continue;
            }
            if (e.retyped[j]) {
                // A typo of a text that repeats may be paired with another old string of
                // that text; without repeats, with its own.
                EXPECT_EQ(update.origin(j), SourceUpdate::Origin::Changed) << j;
                if (!repeats) {
                    EXPECT_EQ(update.oldIndex(j), origin) << j;
                }
                continue;
            }
            // A moved string whose text repeats is kept only where that keeps the order of
            // its text's strings and the text occurs as often as before (else it is not told
            // from one removed here and another added there).
            if (e.moved[j] && oldCount[e.newTexts[j]] > 1) {
                EXPECT_NE(update.origin(j), SourceUpdate::Origin::Changed) << j;
                if (update.origin(j) == SourceUpdate::Origin::Kept) {
                    EXPECT_EQ(e.oldTexts[update.oldIndex(j)], e.newTexts[j]) << j;
                    ++survivors;
                }
                continue;
            }
            ++survivors;
            // A text that repeats may take the translation of another string of that text;
            // one that does not takes its own.
            ASSERT_EQ(update.origin(j), SourceUpdate::Origin::Kept) << j;
            EXPECT_EQ(e.oldTexts[update.oldIndex(j)], e.newTexts[j]) << j;
            if (oldCount[e.newTexts[j]] == 1) {
                EXPECT_EQ(carried[j], translated[origin]) << j;
            }
        }
        // Ties the total to the strings judged one by one: no typo or insertion may have been
        // counted as kept.
        EXPECT_EQ(update.kept(), survivors);
        // Each old string ends as kept, changed or removed, and each new one as kept, changed or
        // added. The sums would not fit if an old string were paired twice.
        EXPECT_EQ(update.kept() + update.changed() + update.removed(), e.oldTexts.size());
        EXPECT_EQ(update.kept() + update.changed() + update.added(), e.newTexts.size());
    }
}

// No time is measured here. Comparing each pair of 200000 strings would take 4 * 10^10 steps, so a
// quadratic path shows as a test that hardly ends.
TEST(SourceUpdate, VersionsThatShareNothingOrRepeatOneTextEndQuickly)
{
    // Worst cases of a quadratic diff: no text in common, and texts that all repeat.
    constexpr std::size_t Count = 200000;
    std::vector<std::string> a;
    std::vector<std::string> b;
    for (std::size_t i = 0; i < Count; ++i) {
        a.push_back("old string " + std::to_string(i));
        // 7919 has no factor in common with 200000, so the product modulo Count visits each number
        // from 0 to Count - 1 once, in scattered order. The new texts are therefore all different,
        // and their numbers do not line up with the old ones.
        b.push_back("new text " + std::to_string(i * 7919 % Count));
    }
    // The braces are needed: with parentheses this would declare a function with parameters a and
    // b.
    const SourceUpdate unrelated{StringTable(a), StringTable(b)};
    EXPECT_EQ(unrelated.kept(), 0u);
    // Some of these texts may be similar enough to pair as changed, so only the sum is fixed, not
    // how it splits.
    EXPECT_EQ(unrelated.added() + unrelated.changed(), Count);

    a.clear();
    b.clear();
    for (std::size_t i = 0; i < Count; ++i) {
        // "Cancel" stands at each third index in the old table and at each fifth in the new one.
        // In every run of 15 indices, 9 hold the same text on both sides, so about 120000 strings
        // match without any shift and the bound of half the strings leaves room for an alignment
        // that is not the longest.
        a.push_back(i % 3 ? "OK" : "Cancel");
        b.push_back(i % 5 ? "OK" : "Cancel");
    }
    const SourceUpdate repeated{StringTable(a), StringTable(b)};
    EXPECT_EQ(repeated.kept() + repeated.changed() + repeated.added(), Count);
    EXPECT_GT(repeated.kept(), Count / 2);
}

} // namespace
} // namespace mhs
