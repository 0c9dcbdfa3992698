#include "translationchecks.h"

#include "codepage.h"
#include "stringcodec.h"

#include <gtest/gtest.h>

#include <set>

namespace mhs {
namespace {

using namespace std::string_literals;
using P = TranslationProblem;
using Texts = std::vector<std::string>;

// A default set, written {}, means that no problem is expected.
struct CheckCase
{
    std::string text;
    std::string reference;
    TranslationProblems expected;
};

// PrintToString escapes control characters, so the line breaks and tabs that matter in these cases
// show up in the message.
std::string describe(const CheckCase &c)
{
    return "text " + testing::PrintToString(c.text) + ", reference " +
           testing::PrintToString(c.reference);
}

// Compares the complete set, not just the problem a test is about, so a problem reported in excess
// fails a case as well.
void expectProblems(const TranslationChecks &checks, const std::vector<CheckCase> &cases)
{
    for (const CheckCase &c : cases)
        EXPECT_EQ(checks.check(c.text, c.reference).bits(), c.expected.bits()) << describe(c);
}

TEST(TranslationChecks, Placeholders)
{
    // A directive has to agree in more than its letter: "%d" differs from "%ld", "%f" from
    // "%5.2f", and "%*d" from "%d" because the star takes an argument of its own. "%%" counts as
    // well, so "100%" does not match "100%%". Positional directives may change places but not
    // their number of uses, and "%2$d %1$s" is reported against "%s %d" although the arguments
    // would fit. A space after '%' makes it prose here, even in "% d" or "% o", which printf would
    // accept with its space flag.
    expectProblems(TranslationChecks(),
                   {
                       {"%s a %d objets", "%s has %d items", {}},
                       {"%-5s|%05d|%+x|%#X|%c|%u", "%-5s %05d %+x %#X %c %u", {}},
                       {"Очки: %i", "Score: %d", P::Placeholders},
                       {"100%", "100%%", P::Placeholders},
                       {"100 %% fertig", "100%% done", {}},
                       {"%%d", "%d", P::Placeholders},
                       {"%f", "%5.2f", P::Placeholders},
                       {"%5.2f €", "$%5.2f", {}},
                       {"%.*f", "%.*f!", {}},
                       {"%*d", "%d", P::Placeholders},
                       {"%d", "%ld", P::Placeholders},
                       {"%lld %hhu", "%lld, %hhu", {}},
                       // Plain directives take the arguments in turn; positional ones may move.
                       {"%d %s", "%s %d", P::Placeholders},
                       {"%2$s %1$s", "%1$s %2$s", {}},
                       {"%2$d %1$s", "%s %d", P::Placeholders},
                       {"%1$s", "%1$s %1$s", P::Placeholders},
                       {"%1$s %2$d", "%1$s %2$s", P::Placeholders},
                       {"%s", "%s %s", P::Placeholders},
                       {"%s", "", P::Placeholders},
                       {"Bonjour", "Hello %s", P::Placeholders},
                       // A '%' that starts no directive is prose.
                       {"50 % de réduction", "50% off", {}},
                       {"Rabatt: 50%", "Discount: 50%!", {}},
                       {"%q %", "%y", {}},
                       {"%\x80s", "s", {}},
                       // Bytes that are not UTF-8 around directives change nothing.
                       {"\xFF%s\xC3", "%s", {}},
                       {"\xE2%d", "%s\xE2", P::Placeholders},
                   });
}

TEST(TranslationChecks, LineBreaks)
{
    // The breaks are compared by kind and in order: LF then CR LF does not match CR LF then LF,
    // although both texts have one of either. A break at the very start or end must also be there
    // in the other text, so "a\n" differs from "\na" with one LF each. CR LF counts as one break,
    // different from a lone CR or LF.
    expectProblems(TranslationChecks(),
                   {
                       {"un\ndeux", "one\ntwo", {}},
                       {"un\r\ndeux", "one\r\ntwo", {}},
                       {"un\r\ndeux", "one\ntwo", P::LineBreaks},
                       {"un\rdeux", "one\ntwo", P::LineBreaks},
                       {"un deux", "one\ntwo", P::LineBreaks},
                       {"un\n\ndeux", "one\ntwo", P::LineBreaks},
                       {"a\nb\r\nc", "x\r\ny\nz", P::LineBreaks},
                       {"a\n", "\na", P::LineBreaks},
                       {"ab\n", "a\nb", P::LineBreaks},
                       {"\r\nab", "a\r\nb", P::LineBreaks},
                       {"a\r", "b\r", {}},
                       // Where inside the text a break falls is the translator's choice.
                       {"ab\n\nc", "a\nb\nc", {}},
                   });
}

TEST(TranslationChecks, LeadingAndTrailingBlanks)
{
    // The run of blanks at either end must be the same in kind and length: two spaces do not match
    // one, nor a tab a space. The no-break space counts as a blank in its UTF-8 form, the two
    // bytes C2 A0. Blanks inside the text are not compared. In "x \n" the text ends with the line
    // break, so its trailing run is empty, like that of "y\n".
    expectProblems(TranslationChecks(),
                   {
                       {"Имя:", "Name: ", P::Blanks},
                       {"Имя: ", "Name: ", {}},
                       {"Имя:  ", "Name: ", P::Blanks},
                       {" x", "y", P::Blanks},
                       {"\tx", " y", P::Blanks},
                       {"\tx\t", "\ty\t", {}},
                       {"a b  c", "abc", {}},
                       {"x\xC2\xA0", "y ", P::Blanks},
                       {"\xC2\xA0x", "y", P::Blanks},
                       {"\xC2\xA0x\xC2\xA0", "\xC2\xA0y\xC2\xA0", {}},
                       // A lone 0xA0 or 0xC2 is no no-break space.
                       {"x\xA0", "y", {}},
                       {"x\xA0", "y ", P::Blanks},
                       {"\xC2x\xC2", "y", {}},
                       // The blanks before a final line break are no trailing blanks.
                       {"x \n", "y\n", {}},
                       {"  ", "   ", P::Blanks},
                   });
}

TEST(TranslationChecks, EmptyTextAndUntranslatedText)
{
    // Untranslated needs a text identical to its reference and at least two letters outside the
    // directives: "%d HP" has two, "%d x" only one, and the letters of "%s%s" belong to
    // directives. "Hello " is not identical to "Hello" and is reported for its blank alone.
    // Letters of other scripts count too, as "日本" shows.
    expectProblems(TranslationChecks(),
                   {
                       {"", "Hello", P::Empty},
                       // An empty text is marked for that alone.
                       {"", " %s\n", P::Empty},
                       {"", " ", P::Empty},
                       {"", "", {}},
                       {"x", "", {}},
                       {"Hello", "Hello", P::Untranslated},
                       {"OK", "OK", P::Untranslated},
                       {"%d HP", "%d HP", P::Untranslated},
                       {"Привет", "Привет", P::Untranslated},
                       {"日本", "日本", P::Untranslated},
                       {"Hello ", "Hello", P::Blanks},
                       // Trivial references: fewer than two letters outside the directives.
                       {"X", "X", {}},
                       {"%d", "%d", {}},
                       {"%s%s", "%s%s", {}},
                       {"%d x", "%d x", {}},
                       {"100", "100", {}},
                       {"-- : --", "-- : --", {}},
                       {"\xFF\xFE", "\xFF\xFE", {}},
                       // Two letters with broken sequences around them: neither is swallowed.
                       {"\xC3"
                        "a\xE2\x82"
                        "b",
                        "\xC3"
                        "a\xE2\x82"
                        "b",
                        P::Untranslated},
                   });
}

// Cut anywhere, even inside a character or a directive, a text is compared without reading
// past its end, and a text never differs from itself.
TEST(TranslationChecks, TextsCutInsideCharactersAndDirectives)
{
    // Has two-byte and three-byte characters, a long positional directive, CR LF and "%%", so that
    // the cuts fall inside each of them.
    const std::string whole = "\xC2\xA0Ж %1$5.2lf日\r\n%% \xE2\x82\xAC\xC2\xA0";
    TranslationCheckOptions options;
    // The budget is switched on with two different code pages so that the cut texts also go
    // through the conversion to bytes.
    options.byteBudget = true;
    options.textCodePage = 932;
    options.referenceCodePage = -1;
    const TranslationChecks checks(options);
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        const std::string tail = whole.substr(length);
        SCOPED_TRACE(testing::PrintToString(cut));
        const TranslationProblems same = checks.check(cut, cut);
        // Untranslated and TooLong are left out on purpose: an identical text may well be
        // untranslated, and the two sides are measured in different code pages, so the same text
        // can have two lengths.
        EXPECT_FALSE(same.has(P::Placeholders) || same.has(P::LineBreaks) || same.has(P::Blanks) ||
                     same.has(P::Empty));
        // The results are not looked at. These calls compare unequal pieces, where one side ends
        // before the other, to show that this runs through.
        checks.check(cut, whole);
        checks.check(tail, cut);
    }
}

// Under the Russian encoding (-1) a Latin word loads with Cyrillic look-alikes in it and a
// translator types either: every check compares the texts as the game draws them. Under any
// other code page (1251 here) the same texts are compared as they are.
TEST(TranslationChecks, UnderTheRussianEncodingLookAlikesAreTheirLatinLetters)
{
    const struct
    {
        std::string text;
        std::string reference;
        TranslationProblems russian;
        TranslationProblems cp1251;
    } cases[] = {
        // The reference's very text, as the Russian table loads it: untranslated.
        {"Invеntоrу", "Inventory", P::Untranslated, {}},
        {"Мurkhоld", "Murkhold", P::Untranslated, {}},
        {"Inventory", "Inventory", P::Untranslated, P::Untranslated},
        {"Инвентарь", "Inventory", {}, {}},
        // Placeholders whose conversion letter loads as its look-alike: %c %e %x %o %p %a %E
        // %X (с е х о р а Е Х) are the directives they save as.
        {"Буква %с, число %е", "Letter %c, number %e", {}, P::Placeholders},
        {"%х %о %р %а %Е %Х", "%x %o %p %a %E %X", {}, P::Placeholders},
        {"%-5с|%05х|%#Х", "%-5c %05x %#X", {}, P::Placeholders},
        {"%1$с %2$s", "%2$s %1$c", {}, P::Placeholders},
        // Real losses still count: the directive gone, another conversion, or a letter that
        // only looks alike (и is no u; б is no b and no conversion).
        {"Буква", "Letter %c", P::Placeholders, P::Placeholders},
        {"Буква %s", "Letter %c", P::Placeholders, P::Placeholders},
        {"Число %и", "Number %u", P::Placeholders, P::Placeholders},
        {"%б", "%c", P::Placeholders, P::Placeholders},
        // Line breaks and blanks hold no letters: the same under both.
        {"Сумка\n", "Bag", P::LineBreaks, P::LineBreaks},
        {" Сумка", "Bag", P::Blanks, P::Blanks},
        {"Invеntоrу ", "Inventory", P::Blanks, P::Blanks},
        {"Ok", "OK", {}, {}},
    };
    TranslationCheckOptions russian;
    russian.textCodePage = RussianCodePage;
    TranslationCheckOptions cp1251;
    cp1251.textCodePage = 1251;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + " / " + c.reference);
        EXPECT_EQ(TranslationChecks(russian).check(c.text, c.reference).bits(), c.russian.bits());
        EXPECT_EQ(TranslationChecks(cp1251).check(c.text, c.reference).bits(), c.cp1251.bits());
    }
}

// Characters the text's code page has no equivalent for are marked when asked for, whatever
// else the text gets wrong, and in strings past the reference's end too.
TEST(TranslationChecks, CharactersTheCodePageCannotHold)
{
    const struct
    {
        int codePage;
        std::string text;
        std::string reference;
        TranslationProblems problems;
    } cases[] = {
        {1252, "Привет", "Hello", P::Unencodable},
        {1252, "Grüße", "Greetings", {}},
        {1252, "Привет", "Привет", P::Unencodable | P::Untranslated},
        {1252, "Жук\n", "Bug", P::Unencodable | P::LineBreaks},
        {1252, "", "Bug", P::Empty},
        {1251, "Привет", "Hello", {}},
        {RussianCodePage, "Привет ♪", "Hello", P::Unencodable},
        {RussianCodePage, "Привет", "Hello", {}},
        {0, "♪ 日本", "Hello", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + " " + c.text);
        TranslationCheckOptions options;
        options.textCodePage = c.codePage;
        EXPECT_EQ(TranslationChecks(options).check(c.text, c.reference).bits(),
                  (c.problems.bits() & ~TranslationProblems(P::Unencodable).bits()));
        options.unencodable = true;
        const TranslationChecks checks(options);
        EXPECT_EQ(checks.check(c.text, c.reference).bits(), c.problems.bits());
        const StringTable texts(std::vector<std::string>{"ok", c.text});
        const StringTable shorter(std::vector<std::string>{"ok"});
        EXPECT_EQ(checks.checkTable(texts, shorter).at(1).bits(),
                  c.problems.has(P::Unencodable) ? TranslationProblems(P::Unencodable).bits() : 0);
    }
    EXPECT_EQ(translationProblemsText(P::Empty | P::Unencodable),
              "The code page cannot hold some characters of the text: the game shows others.\n"
              "The text is empty where the reference is not.");
}

// A string is translated when its text is not empty and not its reference's, as the game
// draws it under the Russian encoding; strings past the reference's end have none to be.
TEST(TranslationChecks, WhatCountsAsTranslated)
{
    TranslationCheckOptions russian;
    russian.textCodePage = RussianCodePage;
    const TranslationChecks plain;
    const TranslationChecks lookAlikes(russian);
    const StringTable texts(std::vector<std::string>{"Un", "", "Two", "Invеntоrу", "extra"});
    const StringTable reference(std::vector<std::string>{"One", "Two", "Two", "Inventory"});
    std::vector<bool> translated;
    EXPECT_EQ(plain.translations(texts, reference, translated), 3u);
    EXPECT_EQ(translated, (std::vector<bool>{true, false, false, true, true}));
    EXPECT_EQ(lookAlikes.translations(texts, reference, translated), 2u);
    EXPECT_EQ(translated, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(plain.translations(StringTable(std::vector<std::string>{"a"}), reference, translated),
              1u);
    EXPECT_EQ(translated, (std::vector<bool>{true, false, false, false}));
}

TEST(TranslationChecks, ByteBudgetIsOffByDefault)
{
    expectProblems(TranslationChecks(), {{"abcde", "ab", {}}});
    TranslationCheckOptions options;
    options.byteBudget = true;
    // The budget is twice the bytes of the reference: "ab" allows 4, so "abcd" fits and "abcde"
    // does not. An empty reference sets no budget, and an empty text is still reported as Empty
    // alone. "%s%s%s" has 6 bytes against 4 and gets both problems.
    expectProblems(TranslationChecks(options), {
                                                   {"abcde", "ab", P::TooLong},
                                                   {"abcd", "ab", {}},
                                                   {"abc", "", {}},
                                                   {"", "ab", P::Empty},
                                                   {"%s%s%s", "%s", P::Placeholders | P::TooLong},
                                               });
}

TEST(TranslationChecks, ByteBudgetMeasuresInTheCodePagesGiven)
{
    struct BudgetCase
    {
        int textCodePage;
        int referenceCodePage;
        std::string text;
        std::string reference;
        TranslationProblems expected;
    };
    // The text and the reference have a code page each, and both can tip the result. "abcdefghi"
    // has 9 bytes: "Café" allows 8 when measured in 850 but 10 in UTF-8. "Zażółć gęś" takes 10
    // bytes in 852 and just fits the 10 that "Hello" allows, while its 16 bytes in UTF-8 do not.
    const BudgetCase cases[] = {
        // 11 bytes in the game's Russian encoding, 20 in UTF-8, against a budget of 16.
        {-1, 850, "Привет мир!", "Hi world", {}},
        {0, 850, "Привет мир!", "Hi world", P::TooLong},
        // 10 bytes in the game's Korean encoding, 15 in UTF-8, against a budget of 10.
        {949, 850, "안녕하세요", "Hello", {}},
        {0, 850, "안녕하세요", "Hello", P::TooLong},
        {932, 850, "こんにちは", "Hello", {}},
        // "Café" is 4 bytes in 850, 5 in UTF-8.
        {0, 850, "abcdefghi", "Café", P::TooLong},
        {0, 0, "abcdefghi", "Café", {}},
        {852, 850, "Zażółć gęś", "Hello", {}},
        {0, 850, "Zażółć gęś", "Hello", P::TooLong},
    };
    for (const BudgetCase &c : cases) {
        TranslationCheckOptions options;
        options.byteBudget = true;
        options.textCodePage = c.textCodePage;
        options.referenceCodePage = c.referenceCodePage;
        EXPECT_EQ(TranslationChecks(options).check(c.text, c.reference).bits(), c.expected.bits())
            << c.text << " in " << c.textCodePage << " against " << c.reference << " in "
            << c.referenceCodePage;
    }
}

TEST(TranslationChecks, UnsupportedCodePageIsRefusedOnlyWhenTheBudgetNeedsIt)
{
    TranslationCheckOptions options;
    options.textCodePage = 65535;
    // With the budget off the code pages are not needed, so even an unsupported one must not stop
    // the checks from being made.
    EXPECT_NO_THROW(TranslationChecks{options});
    options.byteBudget = true;
    EXPECT_THROW(TranslationChecks{options}, UnsupportedCodePageError);
    // Set back to a supported page, so that the next exception can come only from the reference
    // page. Both are refused in the constructor, before a text is checked.
    options.textCodePage = 0;
    options.referenceCodePage = 65535;
    EXPECT_THROW(TranslationChecks{options}, UnsupportedCodePageError);
}

TEST(TranslationChecks, TableOfDifferentLengths)
{
    const TranslationChecks checks;
    // The result has one set for each row of the longer list. Rows 3 and 4 have no reference at
    // all and expect no problem, not even "%d\n". That differs from a reference that is there but
    // empty, against which check() reports a directive.
    const Texts longerText{"Hallo", "", "%s", "extra", "%d\n"};
    const Texts shorterReference{"Hello", "Bye", "%d"};
    const std::vector<TranslationProblems> expectedForLongerText{
        {}, P::Empty, P::Placeholders, {}, {}};
    EXPECT_EQ(checks.checkTable(longerText, shorterReference), expectedForLongerText);

    // Strings that the translation lacks count as empty texts.
    const Texts shorterText{"a"};
    const Texts longerReference{"a b", "Missing", ""};
    const std::vector<TranslationProblems> expectedForShorterText{{}, P::Empty, {}};
    EXPECT_EQ(checks.checkTable(shorterText, longerReference), expectedForShorterText);

    // Two empty tables give an empty result, not one row.
    EXPECT_TRUE(checks.checkTable({}, {}).empty());
    EXPECT_EQ(checks.checkTable({}, {"x"}), std::vector<TranslationProblems>{P::Empty});
}

TEST(TranslationChecks, CheckRowAfterAnEdit)
{
    const TranslationChecks checks;
    Texts texts{"Hallo", "Tschüss %s", "x"};
    const Texts reference{"Hello", "Bye %s", "y", "Missing"};
    // Four rows, one more than texts has; the last reference has no text beside it.
    const std::vector<TranslationProblems> table = checks.checkTable(texts, reference);
    // A row checked alone must give what the whole table gave, so that after an edit one row can
    // be checked again without the others.
    for (std::size_t row = 0; row < table.size(); ++row)
        EXPECT_EQ(checks.checkRow(texts, reference, row), table[row]) << row;
    EXPECT_EQ(checks.checkRow(texts, reference, 3), P::Empty);
    // Row 4 lies past the end of both lists and gives an empty set.
    EXPECT_EQ(checks.checkRow(texts, reference, 4), TranslationProblems());

    // Loses the "%s" and gains a line break at the end. The line break is no blank, so Blanks is
    // not expected.
    texts[1] = "Tschüss\n";
    EXPECT_EQ(checks.checkRow(texts, reference, 1), P::Placeholders | P::LineBreaks);
    texts[0] = "Hello";
    EXPECT_EQ(checks.checkRow(texts, reference, 0), P::Untranslated);
}

TEST(TranslationChecks, DescriptionsNameEachProblemOnItsOwnLine)
{
    std::set<std::string> texts;
    std::uint8_t bits = 0;
    for (const TranslationProblem problem : AllTranslationProblems) {
        const std::string text = translationProblemText(problem);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find('%'), std::string::npos)
            << text; // catalogues must not read it as a format
        EXPECT_EQ(translationProblemsText(problem), text);
        texts.insert(text);
        bits |= TranslationProblems(problem).bits();
    }
    EXPECT_EQ(texts.size(), AllTranslationProblems.size());
    EXPECT_EQ(bits, 0xFF);
    EXPECT_EQ(translationProblemsText({}), "");
    EXPECT_EQ(translationProblemsText(P::LineBreaks | P::Empty),
              "The text is empty where the reference is not.\n"
              "The line breaks differ from the reference.");
}

TEST(SavedByteLength, InEachKindOfCodePage)
{
    struct LengthCase
    {
        int codePage;
        std::string text;
        std::size_t bytes;
    };
    const LengthCase cases[] = {
        {850, "Café", 4},
        {850, "Ж", 1}, // saved as '?'
        {1251, "Привет", 6},
        {0, "Café", 5},
        {65001, "日本", 6},
        {932, "こんにちは", 10},
        {932, "日本語", 6},
        {932, "ｱｲｳ", 3}, // halfwidth katakana: one byte each
        {932, "A日", 3},
        {-1, "Привет", 6},
        {-1, "Ёж", 2}, // Ё has no byte of its own: written as "?"
        {-1, "Hello", 5},
        {852, "Zażółć", 6},
        {852, "ąĄłŁ", 4},
        {949, "안녕하세요", 10},
        {949, "A한국", 5},
        {949, "끝에", 4}, // one of the syllables that the game stores as 0xCA
                          // 0x44..0x5B
        {949, "日本", 4},
        {850, "", 0},
        {949, "", 0},
    };
    std::string scratch = "left over";
    for (const LengthCase &c : cases) {
        const StringCodec codec(c.codePage);
        EXPECT_EQ(savedByteLength(codec, c.text), c.bytes) << c.text << " in " << c.codePage;
        EXPECT_EQ(savedByteLength(codec, c.text, scratch), c.bytes)
            << c.text << " in " << c.codePage;
    }
}

} // namespace
} // namespace mhs
