#include "csvformat.h"

#include "stringtable.h"

#include <gtest/gtest.h>

namespace mhs {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

void expectContent(const CsvContent &content, bool hasTitle, const std::string &numberTitle,
                   const std::string &textTitle, const Texts &texts, const std::string &bytes)
{
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(content.hasTitle, hasTitle);
    EXPECT_EQ(content.numberTitle, numberTitle);
    EXPECT_EQ(content.textTitle, textTitle);
    EXPECT_EQ(content.texts, texts);
}

TEST(CsvFormat, WriteQuotesFieldsWithCommasQuotesSpacesAndControls)
{
    StringTable table({"Hello", "Hello world", "", "a,b", "say \"hi\"", "tab\there", "two\r\nlines",
                       "caf\xC3\xA9", "\"", "bell\x07", "nul\0"s});
    EXPECT_EQ(writeCsv(table), ",Text\r\n"
                               "0,Hello\r\n"
                               "1,\"Hello world\"\r\n"
                               "2,\r\n"
                               "3,\"a,b\"\r\n"
                               "4,\"say \"\"hi\"\"\"\r\n"
                               "5,\"tab\there\"\r\n"
                               "6,\"two\r\nlines\"\r\n"
                               "7,caf\xC3\xA9\r\n"
                               "8,\"\"\"\"\r\n"
                               "9,\"bell\x07\"\r\n"
                               "10,\"nul\0\"\r\n"s);

    StringTable titled;
    titled.setNumberTitle("No.");
    titled.setTextTitle("My text");
    EXPECT_EQ(writeCsv(titled), "No.,\"My text\"\r\n");
    EXPECT_EQ(writeCsv(StringTable()), ",Text\r\n");
}

TEST(CsvFormat, ReadFollowsTheRecordAndFieldGrammar)
{
    struct Case
    {
        std::string bytes;
        Texts texts;
    };
    const Case cases[] = {
        {",Text\r\n0,Hello\r\n1,\"Hello world\"\r\n2,\r\n", {"Hello", "Hello world", ""}},
        {",Text\n0,a\r1,b", {"a", "b"}},                       // LF, CR, no final line end
        {",Text\r\n5, Hello\r\n", {" Hello"}},                 // unquoted: spaces kept
        {",Text\r\n5, \"Hello\"\r\n", {"Hello"}},              // spaces before a quote dropped
        {",Text\r\n5,\"Hello\"  \r\n6,x\r\n", {"Hello", "x"}}, // spaces after the close dropped
        {",Text\r\n5,a\"b\r\n", {"a\"b"}},                     // a quote inside unquoted text
        {",Text\r\n5,\"say \"\"hi\"\"\"\r\n", {"say \"hi\""}},
        {",Text\r\n5,\"a\"b\"\r\n", {"a\"b"}}, // a quote not before a comma or line end is text
        {",Text\r\n5,\"a,b\r\nc\"\r\n6,d\r\n", {"a,b\r\nc", "d"}},
        {",Text\r\n5,\"open\r\n6,x\r\n", {"open\r\n6,x\r\n"}}, // never closed: the rest
        {",Text\r\n5,\"\"\r\n", {""}},
        {",Text\r\n5,\"\"\"\"\r\n", {"\""}},
        {",Text\r\n5,\"x\"", {"x"}},
        {",Text\r\n5,", {""}}, // the empty last field at the end is no field
        {",Text\r\n\r\n0,a\r\n\r\n\r\n1,b\r\n\r\n", {"a", "b"}}, // blank lines skipped
        {"\r\n\n,Text\r\n0,a", {"a"}},                           // also before the title record
        {",Text\r\n0,a\n\r1,b", {"a", "b"}},                     // LF CR: an empty line between
        {",Text\r\n\"\"\r\n0,a\r\n", {"a"}},     // a lone empty field, quoted or not, is skipped
        {",Text\r\n0,caf\xE9\r\n", {"caf\xE9"}}, // not UTF-8: kept byte for byte
    };
    for (const Case &c : cases)
        expectContent(readCsv(c.bytes), true, "", "Text", c.texts, c.bytes);
}

TEST(CsvFormat, ReadTakesTheTitleFromTheFirstRecord)
{
    const std::string bytes = "Number,Translation\r\n0,a\r\n";
    expectContent(readCsv(bytes), true, "Number", "Translation", {"a"}, bytes);
    const std::string quoted = " \"No.\" , \"My text\"\r\n";
    expectContent(readCsv(quoted), true, "No.", "My text", {}, quoted);
}

TEST(CsvFormat, ReadDetectsUtf16AndDropsMarks)
{
    const std::string cases[] = {
        "\xFF\xFE,\0T\0\r\0\n\0\x30\0,\0\x16\x04"s, // UTF-16 LE with its mark
        "\xFE\xFF\0,\0T\0\r\0\n\0\x30\0,\x04\x16"s, // UTF-16 BE with its mark
        ",\0T\0\r\0\n\0\x30\0,\0\x16\x04"s,         // LE without a mark
        "\0,\0T\0\r\0\n\0\x30\0,\x04\x16"s,         // BE without a mark
        "\xEF\xBB\xBF,T\r\n0,\xD0\x96",
    };
    for (const std::string &bytes : cases)
        expectContent(readCsv(bytes), true, "", "T", {"\xD0\x96"}, bytes);
    // A file cut after an odd number of bytes ends in U+FFFD, not in one byte fewer.
    for (const std::string &bytes :
         {",\0T\0\r\0\n\0\x30\0,\0\x16\x04\x41"s, "\xFE\xFF\0,\0T\0\r\0\n\0\x30\0,\x04\x16\x41"s})
        expectContent(readCsv(bytes), true, "", "T", {"\xD0\x96\uFFFD"}, bytes);
}

// The separator is the first ",", ";" or tab outside quotes of the title record, the first
// record with text: a spreadsheet in a French locale writes ";", and then a text such as
// "Oui, non" holds a comma that is no separator.
TEST(CsvFormat, TheTitleRecordGivesTheSeparator)
{
    const struct
    {
        std::string bytes;
        char separator;
        std::string numberTitle;
        std::string textTitle;
        Texts texts;
    } cases[] = {
        {"\xEF\xBB\xBFNumber;Text\r\n0;Bonjour\r\n1;\"Oui, non\"\r\n2;Fin\r\n",
         ';',
         "Number",
         "Text",
         {"Bonjour", "Oui, non", "Fin"}},
        {"No;Text\r\n0;a, b\r\n1;c,d\r\n", ';', "No", "Text", {"a, b", "c,d"}},
        {"No\tText\r\n0\ta;b, c\r\n", '\t', "No", "Text", {"a;b, c"}},
        {"No,Text\r\n0,a;b\r\n1,c\td\r\n", ',', "No", "Text", {"a;b", "c\td"}},
        // The first of them in the title record decides, outside quotes only.
        {"\"N;o,\"\"x\"\"\"\t;Text\r\n0\ta\r\n", '\t', "N;o,\"x\"", ";Text", {"a"}},
        {"  \"N\r\no\";Text\r\n0;a\r\n", ';', "N\r\no", "Text", {"a"}},
        // Blank lines before it are no record.
        {"\r\n\r\nNo;Text\r\n0;a\r\n", ';', "No", "Text", {"a"}},
        {"No;Text\r\n", ';', "No", "Text", {}},
        // A title record of one field: commas.
        {"Text\r\n0;a\r\n1,b\r\n", ',', "Text", "", {"", "b"}},
        {"\"Text", ',', "Text", "", {}},
        {"", ',', "", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const CsvContent content = readCsv(c.bytes);
        EXPECT_EQ(content.separator, c.separator);
        EXPECT_EQ(content.numberTitle, c.numberTitle);
        EXPECT_EQ(content.textTitle, c.textTitle);
        EXPECT_EQ(content.texts, c.texts);
    }
}

// A table keeps two columns whatever the records hold, and no text of a previous table stays.
TEST(CsvFormat, RecordsWithOtherFieldCountsFillTwoColumns)
{
    struct Case
    {
        std::string bytes;
        bool hasTitle;
        std::string numberTitle;
        std::string textTitle;
        Texts texts;
    };
    const Case cases[] = {
        {"", false, "", "", {}},
        {"\r\n\r\n\n", false, "", "", {}},
        {",", false, "", "", {}},                                 // one empty field: skipped
        {",Text\r\n0\r\n1,b\r\n", true, "", "Text", {"", "b"}},   // a missing text is empty
        {",Text\r\n0,a,extra,more\r\n", true, "", "Text", {"a"}}, // fields after the second
        {"Title\r\n0,a\r\n", true, "Title", "", {"a"}},           // a one-field title
        {"0;a\r\n1;b\r\n2;c\r\n", true, "0", "a", {"b", "c"}},    // read with semicolons
        {",Text,Extra\r\n0,a\r\n", true, "", "Text", {"a"}},
    };
    for (const Case &c : cases)
        expectContent(readCsv(c.bytes), c.hasTitle, c.numberTitle, c.textTitle, c.texts, c.bytes);
}

TEST(CsvFormat, ApplyingReplacesEveryStringAndKeepsTitlesOfAFileWithoutRecords)
{
    StringTable table = StringTable::defaultTable();
    table.setNumberTitle("Old");
    applyCsvContent(readCsv(",Text\r\n0\r\n"), table);
    EXPECT_EQ(table.texts(), Texts{""});
    EXPECT_EQ(table.numberTitle(), "");
    EXPECT_EQ(table.textTitle(), "Text");

    // Both titles stay, the number cell too.
    table.setNumberTitle("Nr");
    table.setTextTitle("Kept");
    applyCsvContent(readCsv("\r\n"), table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.numberTitle(), "Nr");
    EXPECT_EQ(table.textTitle(), "Kept");
}

TEST(CsvFormat, RoundTripKeepsTextsAndTitles)
{
    StringTable table({"Hello", "Hello world", "", " lead", "trail ", "a,b", "\"quoted\"",
                       "line\nbreak", "cr\r\nlf", "x\"", "\"", ",", "  \"  ", "caf\xC3\xA9"});
    table.setNumberTitle("Number");
    table.setTextTitle("Translation");
    const CsvContent content = readCsv(writeCsv(table));
    expectContent(content, true, "Number", "Translation", table.texts(), "round trip");

    const CsvContent empty = readCsv(writeCsv(StringTable()));
    expectContent(empty, true, "", "Text", {}, "empty table");
}

} // namespace
} // namespace mhs
