/*
 * Compares the template that writePot makes from a list of strings, byte for byte, with the
 * expected text, and the output of potCreationDate with the time style of several locales. Equal
 * strings share one entry, placed where the first of them stands and listing all their positions;
 * empty strings get none.
 */
#include "potformat.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

// Line ends count in the comparison: CR LF, except for the LF after the Content-Transfer-Encoding
// line. The date must equal the one the tests pass to writePot.
const std::string Header = "msgid \"\"\r\n"
                           "msgstr \"\"\r\n"
                           "\"Project-Id-Version: \\n\"\r\n"
                           "\"POT-Creation-Date: 2024-03-05 14:07:09\\n\"\r\n"
                           "\"PO-Revision-Date: \\n\"\r\n"
                           "\"Last-Translator: \\n\"\r\n"
                           "\"Language-Team: \\n\"\r\n"
                           "\"MIME-Version: 1.0\\n\"\r\n"
                           "\"Content-Type: text/plain; charset=utf-8\\n\"\r\n"
                           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
                           "\r\n";

// The msgid must come in already escaped, as it goes between the quotes unchanged. The msgstr line
// ends in LF alone.
std::string entry(const std::string &references, const std::string &msgid)
{
    return "#: " + references + "\r\nmsgctxt \"\"\r\nmsgid \"" + msgid + "\"\r\nmsgstr \"\"\n\r\n";
}

TEST(PotFormat, WritesTheHeaderThenOneEntryPerDistinctText)
{
    struct Case
    {
        Texts texts;
        std::string entries;
    };
    // References are indexes into the whole list, so empty texts still count: after "a" and "",
    // the text "b" is guitext:2. Quotes, backslashes, LF and CR are escaped, a tab is not.
    const Case cases[] = {
        {{}, ""},
        {{"Hello", "World"}, entry("guitext:0", "Hello") + entry("guitext:1", "World")},
        {{"Yes", "No", "Yes", "Yes"},
         entry("guitext:0 guitext:2 guitext:3", "Yes") + entry("guitext:1", "No")},
        {{"Yes", "yes", "Yes "},
         entry("guitext:0", "Yes") + entry("guitext:1", "yes") + entry("guitext:2", "Yes ")},
        // No entry for the empty text: msgmerge would take it for the header.
        {{"a", "", "b", "", ""}, entry("guitext:0", "a") + entry("guitext:2", "b")},
        {{"", ""}, ""},
        // Texts are compared as they are, not in their escaped form.
        {{"a\"b", "back\\slash", "two\nlines\r", "tab\t\xC3\xA9", "a\"b"},
         entry("guitext:0 guitext:4", "a\\\"b") + entry("guitext:1", "back\\\\slash") +
             entry("guitext:2", "two\\nlines\\r") + entry("guitext:3", "tab\t\xC3\xA9")},
        {{"\\n", "\n"}, entry("guitext:0", "\\\\n") + entry("guitext:1", "\\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(writePot(c.texts, "2024-03-05 14:07:09"), Header + c.entries)
            << testing::PrintToString(c.texts);
}

// Many texts, repeated in a scattered pattern, against the plain search of every later string
// for equal texts: the same entries in the same order.
TEST(PotFormat, ManyRepeatedTextsGiveTheEntriesOfThePlainSearch)
{
    Texts texts;
    // 7919 and 1300 share no factor, so the number takes 1300 different values before repeating,
    // and the suffix repeats with it because 5 divides 1300. Thus i = 1, 1301 and 2601 all give
    // "text 119.", and each text occurs two or three times.
    for (int i = 0; i < 3000; ++i)
        texts.push_back("text " + std::to_string((i * 7919) % 1300) + (i % 5 == 0 ? "" : "."));
    texts.push_back("");
    texts.insert(texts.begin() + 10, "");

    std::string expected;
    std::vector<bool> written(texts.size(), false);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (written[i] || texts[i].empty())
            continue;
        std::string references = "guitext:" + std::to_string(i);
        // Searching after i is enough: an equal text before it would have marked i as written.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[j] == texts[i]) {
                references += " guitext:" + std::to_string(j);
                written[j] = true;
            }
        }
        expected += entry(references, texts[i]);
    }
    EXPECT_EQ(writePot(texts, "2024-03-05 14:07:09"), Header + expected);
}

TEST(PotFormat, CreationDateFollowsTheLocalesTimeStyle)
{
    // A fixed zone keeps the results independent of the machine's own.
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9), utc);
    const QDateTime morning(QDate(2024, 1, 7), QTime(9, 5, 3), utc);
    struct Case
    {
        QLocale::Language language;
        QLocale::Territory territory;
        std::string afternoon;
        std::string morning;
    };
    // Hour 14 shows that the 24-hour clock stays even where the locale uses AM and PM; hour 9
    // shows whether the hour is padded. Minutes and seconds have two digits in each case.
    const Case cases[] = {
        {QLocale::German, QLocale::Germany, "2024-03-05 14:07:09", "2024-01-07 09:05:03"}, // HH:mm
        {QLocale::English, QLocale::UnitedStates, "2024-03-05 14:07:09",
         "2024-01-07 9:05:03"}, // h:mm AP
        {QLocale::Finnish, QLocale::Finland, "2024-03-05 14.07.09", "2024-01-07 9.05.03"}, // H.mm
        {QLocale::Korean, QLocale::SouthKorea, "2024-03-05 14:07:09", "2024-01-07 9:05:03"},
        // "HH 'h' mm": a word is no separator, the colon stands in.
        {QLocale::French, QLocale::Canada, "2024-03-05 14:07:09", "2024-01-07 09:05:03"},
    };
    for (const Case &c : cases) {
        const QLocale locale(c.language, c.territory);
        EXPECT_EQ(potCreationDate(afternoon, locale), c.afternoon)
            << locale.timeFormat(QLocale::ShortFormat).toStdString();
        EXPECT_EQ(potCreationDate(morning, locale), c.morning)
            << locale.timeFormat(QLocale::ShortFormat).toStdString();
    }
}

} // namespace
} // namespace mhs
