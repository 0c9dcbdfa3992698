// Runs the built mhstrings-cli over a table of cases and checks its exit code, its output
// streams and the file it writes (or leaves alone).

#include "clirun.h"

#include <mhstrings/version.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;
using namespace clitest;

TEST(CommandLine, ConvertsEachFormatBothWays)
{
    // Strings data ends each string with a zero byte and the whole with one more:
    // "caf\x82\0\0b\0\0" is "café", an empty string and "b". Literals with zeros inside carry the
    // s suffix, because a plain literal turned into a std::string stops at its first zero. An
    // empty string at the end leaves no trace in this layout: "a" and "" in the last case give the
    // same three bytes as "a" alone would. In text a blank last line does count, so "a\r\nb
    // c\r\n\r\n" becomes three CSV rows.
    const Case cases[] = {
        {"dat to txt, the name chooses Russian",
         {{"gtext_rus.dat", "A\0z\0\0"s}},
         {"convert", "{dir}/gtext_rus.dat", "{dir}/out.txt"},
         0,
         "",
         "",
         "out.txt",
         "\xD0\x90\r\nz\r\n"},
        {"--codepage overrides the name",
         {{"gtext_rus.dat", "A\0z\0\0"s}},
         {"convert", "--codepage", "850", "{dir}/gtext_rus.dat", "{dir}/out.txt"},
         0,
         "",
         "",
         "out.txt",
         "A\r\nz\r\n"},
        {"a name without a known code reads 850",
         {{"GTEXT_ENG.DAT", "caf\x82\0"s}},
         {"convert", "{dir}/GTEXT_ENG.DAT", "{dir}/out.txt"},
         0,
         "",
         "",
         "out.txt",
         "caf\xC3\xA9\r\n"},
        {"dat to dat keeps the code page in force",
         {{"gtext_jpn.dat", "\x82\xA0\0\0x\0"s}},
         {"convert", "{dir}/gtext_jpn.dat", "{dir}/copy.dat"},
         0,
         "",
         "",
         "copy.dat",
         "\x82\xA0\0\0x\0\0"s},
        {"dat to dat with another output code page",
         {{"gtext_jpn.dat", "\x82\xA0\0"s}},
         {"convert", "--output-codepage=65001", "{dir}/gtext_jpn.dat", "{dir}/out.dat"},
         0,
         "",
         "",
         "out.dat",
         "\xE3\x81\x82\0\0"s},
        {"txt to dat with 850, replacing an old file",
         {{"in.txt", "caf\xC3\xA9\r\n\r\nb"}},
         {"convert", "{dir}/in.txt", "{dir}/out.dat"},
         0,
         "",
         "",
         "out.dat",
         "caf\x82\0\0b\0\0"s,
         true},
        {"txt to dat in the Russian encoding",
         {{"in.txt", "\xD0\x90\r\n"}},
         {"convert", "--output-codepage", "-1", "{dir}/in.txt", "{dir}/out.dat"},
         0,
         "",
         "",
         "out.dat",
         "A\0\0"s},
        {"txt to csv",
         {{"in.txt", "a\r\nb c\r\n\r\n"}},
         {"convert", "{dir}/in.txt", "{dir}/out.CSV"},
         0,
         "",
         "",
         "out.CSV",
         ",Text\r\n0,a\r\n1,\"b c\"\r\n2,\r\n"},
        {"csv to txt",
         {{"in.csv", ",Text\r\n0,a\r\n\r\n1,\"b c\"\r\n"}},
         {"convert", "{dir}/in.csv", "{dir}/out.txt"},
         0,
         "",
         "",
         "out.txt",
         "a\r\nb c\r\n"},
        {"csv to csv keeps the titles",
         {{"in.csv", "No,Translation\r\n0,a\r\n"}},
         {"convert", "{dir}/in.csv", "{dir}/out.csv"},
         0,
         "",
         "",
         "out.csv",
         "No,Translation\r\n0,a\r\n"},
        {"csv to dat",
         {{"in.csv", ",Text\r\n0,a\r\n1,\r\n"}},
         {"convert", "{dir}/in.csv", "{dir}/out.dat"},
         0,
         "",
         "",
         "out.dat",
         "a\0\0"s},
    };
    // In the CSV rows above, a blank record is skipped, while a record with a number and no text,
    // "1,", is an empty string. The titles of a CSV input go on to a CSV output; text has none, so
    // its table gets ",Text".
    for (const Case &c : cases)
        check(c);
}

// The template holds the time of its creation, so it cannot be compared as a whole. The test pins
// the start up to the date and the end from the last header line on, and leaves the middle open.
TEST(CommandLine, ExportsATemplate)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    // "Yes" stands twice, as strings 0 and 2. The template must hold it as one entry with both
    // references, because a msgid may occur only once per context.
    writeFile(dir + "/in.txt", "Yes\r\nNo\r\nYes\r\n");
    const CliRun run = runCli({"convert", dir + "/in.txt", dir + "/out.pot"}, dir);
    EXPECT_EQ(run.exitCode, 0);
    const std::string pot = readFile(dir + "/out.pot");
    // rfind with position 0 looks at the start of the text only, so a result of 0 means "begins
    // with". The expected text stops after the first digit of the year.
    EXPECT_EQ(pot.rfind("msgid \"\"\r\nmsgstr \"\"\r\n\"Project-Id-Version: \\n\"\r\n"
                        "\"POT-Creation-Date: 2",
                        0),
              0u);
    // The comparison is by bytes, line ends included: the last line of the header and of each
    // entry ends in a lone LF, and the blank line after it in CR LF.
    const std::string entries = "\"Content-Transfer-Encoding: 8bit\\n\"\n\r\n"
                                "#: guitext:0 guitext:2\r\nmsgctxt \"\"\r\nmsgid \"Yes\"\r\n"
                                "msgstr \"\"\n\r\n"
                                "#: guitext:1\r\nmsgctxt \"\"\r\nmsgid \"No\"\r\nmsgstr \"\"\n\r\n";
    // This has to stop the test when the template is too short: the unsigned subtraction below
    // would wrap round and substr would throw.
    ASSERT_GE(pot.size(), entries.size());
    EXPECT_EQ(pot.substr(pot.size() - entries.size()), entries);
}

// What gettext's tools will refuse is warned as po-export warns it, and what the decoding
// could not read is counted: the template is written all the same.
TEST(CommandLine, ATemplateWarnsOfTextsGettextRefuses)
{
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // "\xF0B" would be read as one escape. In the Korean row the pair 81 41 of string 0 is a
    // character and goes unmentioned. String 1 holds one bad pair and string 3 holds two, which
    // makes 3 characters in 2 strings.
    const struct
    {
        const char *name;
        // The bare file name; the loop puts the temporary directory in front of it.
        std::string input;
        std::string bytes;
        std::vector<std::string> options;
        // The text after the "warning: " prefix, where {dir} stands for the temporary directory.
        std::string warning;
    } cases[] = {
        {"Russian bytes outside the letter table",
         "in.dat",
         "A\xF0"
         "B\0"s,
         {"--codepage", "-1"},
         "1 string holds bytes that are not valid UTF-8, which gettext's tools refuse: "
         "string 0"},
        // Pairs that are no characters of the Korean encoding read as U+FFFD.
        {"Korean invalid pairs",
         "in.dat",
         "A\x81\x41"
         "B\0\xFF\xFE"
         "C\0ok\0\xFF\xFE\xFF\xFE\0"s,
         {"--codepage", "949"},
         "3 characters could not be decoded and are U+FFFD in \"{dir}/out.pot\" (2 strings): "
         "string 1, string 3"},
        {"text that is not UTF-8",
         "in.txt",
         "ok\r\nCaf\xE9\r\n",
         {},
         "1 string holds bytes that are not valid UTF-8, which gettext's tools refuse: "
         "string 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each row, so an out.pot left by the row before cannot satisfy the
        // check that the file exists.
        QTemporaryDir temporary;
        const std::string dir = temporary.path().toStdString();
        writeFile(dir + "/" + c.input, c.bytes);
        std::vector<std::string> arguments{"convert"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(dir + "/" + c.input);
        arguments.push_back(dir + "/out.pot");
        const CliRun run = runCli(arguments, dir);
        EXPECT_EQ(run.exitCode, 0);
        // The whole error stream is compared, so a second warning would fail the row as well as a
        // missing one.
        EXPECT_EQ(run.err, "mhstrings-cli: warning: " + expand(c.warning, dir) + "\n");
        EXPECT_TRUE(exists(dir + "/out.pot"));
    }
}

// The line with the code page also names its source: the option, the file name or the default.
// Zero bytes at the end add nothing to the count: "a\0b\0\0\0" holds 2 strings and "\0\0" none. A
// last string without its zero byte does count, as "a\0b" shows.
TEST(CommandLine, InfoPrintsTheCodePageInForceAndTheCount)
{
    // A language code counts only in the name of a .dat file, so gtext_rus.txt stays at 850. In
    // the file with semicolons the quoted text runs over a line break, and counting lines instead
    // of records would give 3 rather than 2.
    const Case cases[] = {
        {"the name chooses Korean",
         {{"gtext_kor.dat", "a\0b\0\0\0"s}},
         {"info", "{dir}/gtext_kor.dat"},
         0,
         "codepage: 949 (the file name)\nstrings: 2\n",
         ""},
        {"--codepage wins over the name",
         {{"gtext_kor.dat", "a\0b"s}},
         {"info", "--codepage", "1251", "{dir}/gtext_kor.dat"},
         0,
         "codepage: 1251 (--codepage)\nstrings: 2\n",
         ""},
        {"a text file keeps 850",
         {{"gtext_rus.txt", "a\nb\nc"}},
         {"info", "{dir}/gtext_rus.txt"},
         0,
         "codepage: 850 (the default)\nstrings: 3\n",
         ""},
        {"zero bytes only: no strings",
         {{"x.dat", "\0\0"s}},
         {"info", "{dir}/x.dat"},
         0,
         "codepage: 850 (the default)\nstrings: 0\n",
         ""},
        {"a csv file",
         {{"x.csv", ",Text\r\n0,a\r\n"}},
         {"info", "{dir}/x.csv"},
         0,
         "codepage: 850 (the default)\nstrings: 1\n",
         ""},
        {"a csv file read again with its separator, a text with a line break counted once",
         {{"x.csv", "n;t\r\n0;\"a\r\nb\"\r\n1;c\r\n"}},
         {"info", "{dir}/x.csv"},
         0,
         "codepage: 850 (the default)\nstrings: 2\n",
         ""},
    };
    for (const Case &c : cases)
        check(c);
}

// Exit status 1 stands for a file or its content that fails, 2 for a command line that cannot be
// carried out: an unsupported code page or an extension the converter does not take. Both leave
// the standard output empty, and the message names the file as it was given.
TEST(CommandLine, FailuresLeaveOutputAlone)
{
    const std::string inTxt = "in.txt";
    // The order of the checks is part of what is tested. With code page 12345 and a missing input
    // the answer is the code page message and status 2, which shows that the input was not opened
    // first. The code page of --codepage is checked for a .dat output too, even when the input is
    // text and is not read with it.
    const Case cases[] = {
        {"missing input",
         {},
         {"convert", "{dir}/missing.txt", "{dir}/out.txt"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"{dir}/missing.txt\": No such file or directory\n",
         "out.txt",
         std::nullopt,
         true},
        {"empty strings data file",
         {{"empty.dat", ""}},
         {"convert", "{dir}/empty.dat", "{dir}/out.txt"},
         1,
         "",
         "mhstrings-cli: \"{dir}/empty.dat\" holds no strings\n",
         "out.txt",
         std::nullopt,
         false},
        {"output is a directory",
         {{inTxt, "a"}, {"out.txt/", ""}},
         {"convert", "{dir}/in.txt", "{dir}/out.txt"},
         1,
         "",
         "mhstrings-cli: Unable to create file \"{dir}/out.txt\": Is a directory\n"},
        {"output directory missing",
         {{inTxt, "a"}},
         {"convert", "{dir}/in.txt", "{dir}/none/out.txt"},
         1,
         "",
         "mhstrings-cli: Unable to create file \"{dir}/none/out.txt\": No such file or directory\n",
         "none/out.txt"},
        {"unsupported input code page, checked before reading",
         {},
         {"convert", "--codepage", "12345", "{dir}/missing.dat", "{dir}/out.txt"},
         2,
         "",
         "mhstrings-cli: Code page 12345 is not supported\n",
         "out.txt",
         std::nullopt,
         true},
        {"unsupported output code page",
         {{inTxt, "a"}},
         {"convert", "--output-codepage", "12345", "{dir}/in.txt", "{dir}/out.dat"},
         2,
         "",
         "mhstrings-cli: Code page 12345 is not supported\n",
         "out.dat",
         std::nullopt,
         true},
        {"unsupported code page in force for a dat output",
         {{inTxt, "a"}},
         {"convert", "--codepage=54321", "{dir}/in.txt", "{dir}/out.dat"},
         2,
         "",
         "mhstrings-cli: Code page 54321 is not supported\n",
         "out.dat",
         std::nullopt,
         true},
        {"input extension",
         {{"in.pot", "a"}},
         {"convert", "{dir}/in.pot", "{dir}/out.txt"},
         2,
         "",
         "mhstrings-cli: \"{dir}/in.pot\": INPUT must end in .dat, .txt or .csv\n",
         "out.txt",
         std::nullopt,
         true},
        {"output extension",
         {{inTxt, "a"}},
         {"convert", "{dir}/in.txt", "{dir}/out.bin"},
         2,
         "",
         "mhstrings-cli: \"{dir}/out.bin\": OUTPUT must end in .dat, .txt, .pot, .po or .csv\n",
         "out.bin"},
    };
    for (const Case &c : cases)
        check(c);
}

// The output code page: --output-codepage, else a language code in a .dat OUTPUT's name,
// else the input's.
TEST(CommandLine, OutputCodePageComesFromTheOptionTheOutputNameOrTheInput)
{
    // Bytes that differ between the code pages show which rule won. U+0410 and U+0416 become "A"
    // and B4 in the Russian encoding, and U+00E9 becomes E9 in 1252 but would be 82 in 850. In the
    // last row a fall back to 850 could not even hold the Korean character, so the unchanged bytes
    // B0 A1 prove that 949 was kept.
    const Case cases[] = {
        {"the output name chooses Russian",
         {{"in.txt", "\xD0\x90\xD0\x96"}},
         {"convert", "{dir}/in.txt", "{dir}/gtext_rus.dat"},
         0,
         "",
         "",
         "gtext_rus.dat",
         "A\xB4\0\0"s},
        {"the option wins over the output name",
         {{"in.txt", "\xC3\xA9"}},
         {"convert", "--output-codepage", "1252", "{dir}/in.txt", "{dir}/gtext_rus.dat"},
         0,
         "",
         "",
         "gtext_rus.dat",
         "\xE9\0\0"s},
        {"the output name wins over the input's code page",
         {{"gtext_eng.dat", "\xCF\0"s}}, // the currency sign, 0xAF in code page 865
         {"convert", "{dir}/gtext_eng.dat", "{dir}/gtext_swe.dat"},
         0,
         "",
         "",
         "gtext_swe.dat",
         "\xAF\0\0"s},
        {"a name without a code keeps the input's",
         {{"gtext_kor.dat", "\xB0\xA1\0"s}},
         {"convert", "{dir}/gtext_kor.dat", "{dir}/copy.dat"},
         0,
         "",
         "",
         "copy.dat",
         "\xB0\xA1\0\0"s},
    };
    for (const Case &c : cases)
        check(c);
}

// Characters without an equivalent in the output code page: nothing written and exit 1, or
// with --replace "?" and the same list as a warning. Every way to a strings data file.
TEST(CommandLine, CharactersTheCodePageCannotHoldAreRefusedUnlessReplaced)
{
    // Strings are numbered from 0, and string 1 is missing from the list because "a" can be
    // written. Each character is listed once per string, in the order of its first appearance:
    // string 2 of the text input holds U+266A twice, yet the list shows it once.
    const std::string list = "  string 0: '\xD0\x96' (U+0416)\n"
                             "  string 2: '\xE2\x99\xAA' (U+266A), '\xE4\xB8\xAD' (U+4E2D)\n";
    // The refusal and the warning share the list and differ in their first line, so the same input
    // can be run with and without --replace and checked against one list.
    const std::string refused = "mhstrings-cli: 2 strings hold characters that code page 850 "
                                "cannot hold; nothing was written (--replace writes them as "
                                "\"?\"):\n" +
                                list;
    const std::string warned = "mhstrings-cli: warning: 2 strings hold characters that code page "
                               "850 cannot hold, written as \"?\":\n" +
                               list;
    const std::string text = "\xD0\x96\r\na\r\n\xE2\x99\xAA\xE4\xB8\xAD\xE2\x99\xAA\r\n";
    const std::string csv = ",T\r\n0,\xD0\x96\r\n1,a\r\n2,\xE2\x99\xAA\xE4\xB8\xAD\r\n";
    // These bytes are UTF-8, which is why the row that reads them passes --codepage 65001. The
    // default of 850 would take each byte as a character of its own, and all of them could be
    // written back.
    const std::string dat = "\xD0\x96\0a\0\xE2\x99\xAA\xE4\xB8\xAD\0"s;
    // In DOS code pages U+266A and U+25D9 are the pictures drawn for bytes 0D and 0A. Written as
    // those bytes they would turn into line breaks inside the string, so they must be refused like
    // characters without any equivalent. In the Russian encoding "Ok" passes in Latin letters, and
    // its Cyrillic twin shares the byte of the "O": it is written as "O" and 9E.
    const Case cases[] = {
        {"txt to dat",
         {{"in.txt", text}},
         {"convert", "{dir}/in.txt", "{dir}/out.dat"},
         1,
         "",
         refused,
         "out.dat",
         std::nullopt,
         true},
        {"csv to dat",
         {{"in.csv", csv}},
         {"convert", "{dir}/in.csv", "{dir}/out.dat"},
         1,
         "",
         refused,
         "out.dat",
         std::nullopt,
         true},
        {"dat to dat",
         {{"in.dat", dat}},
         {"convert", "--codepage", "65001", "--output-codepage", "850", "{dir}/in.dat",
          "{dir}/out.dat"},
         1,
         "",
         refused,
         "out.dat",
         std::nullopt,
         true},
        {"txt to dat, replaced",
         {{"in.txt", text}},
         {"convert", "--replace", "{dir}/in.txt", "{dir}/out.dat"},
         0,
         "",
         warned,
         "out.dat",
         "?\0a\0???\0\0"s},
        {"csv to dat, replaced",
         {{"in.csv", csv}},
         {"convert", "{dir}/in.csv", "{dir}/out.dat", "--replace"},
         0,
         "",
         warned,
         "out.dat",
         "?\0a\0??\0\0"s},
        {"a close equivalent that is a control byte is none",
         {{"in.txt", "a\xE2\x99\xAA\xE2\x97\x99"}},
         {"convert", "{dir}/in.txt", "{dir}/out.dat"},
         1,
         "",
         "mhstrings-cli: 1 string holds characters that code page 850 cannot hold; nothing was "
         "written (--replace writes them as \"?\"):\n"
         "  string 0: '\xE2\x99\xAA' (U+266A), '\xE2\x97\x99' (U+25D9)\n",
         "out.dat"},
        {"the Russian encoding holds ASCII and its letters, Latin look-alikes included",
         {{"in.txt", "Cancel \xC2\xAB%s\xC2\xBB\r\nOk\r\n"}},
         {"convert", "--output-codepage", "-1", "{dir}/in.txt", "{dir}/out.dat"},
         1,
         "",
         "mhstrings-cli: 1 string holds characters that code page -1 cannot hold; nothing was "
         "written (--replace writes them as \"?\"):\n"
         "  string 0: '\xC2\xAB' (U+00AB), '\xC2\xBB' (U+00BB)\n",
         "out.dat"},
        {"the Russian encoding, replaced",
         {{"in.txt", "Cancel \xC2\xAB%s\xC2\xBB\r\n\xD0\x9E\xD0\xBA\r\n"}},
         {"convert", "--replace", "--output-codepage", "-1", "{dir}/in.txt", "{dir}/out.dat"},
         0,
         "",
         "mhstrings-cli: warning: 1 string holds characters that code page -1 cannot hold, "
         "written as \"?\":\n"
         "  string 0: '\xC2\xAB' (U+00AB), '\xC2\xBB' (U+00BB)\n",
         "out.dat",
         "Cancel ?%s?\0O\x9E\0\0"s},
        {"what the code page holds goes through",
         {{"in.txt", "caf\xC3\xA9\r\n"}},
         {"convert", "{dir}/in.txt", "{dir}/out.dat"},
         0,
         "",
         "",
         "out.dat",
         "caf\x82\0\0"s},
    };
    for (const Case &c : cases)
        check(c);

    // Only the first ten strings are listed; the count covers all.
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    // Twelve strings that code page 850 cannot hold, two more than are listed.
    std::string many;
    for (int i = 0; i < 12; ++i)
        many += "\xD0\x96\r\n";
    writeFile(dir + "/many.txt", many);
    const CliRun run = runCli({"convert", dir + "/many.txt", dir + "/out.dat"}, dir);
    EXPECT_EQ(run.exitCode, 1);
    // The count stands at the start of the message and is 12, not the 10 that are listed. On a
    // failure the whole message is printed, as the position alone says little.
    EXPECT_EQ(run.err.rfind("mhstrings-cli: 12 strings hold characters", 0), 0u) << run.err;
    // Strings 0 to 9 are the ten that are listed, so number 9 has to be there and number 10 must
    // not.
    EXPECT_NE(run.err.find("  string 9: "), std::string::npos);
    EXPECT_EQ(run.err.find("  string 10: "), std::string::npos);
}

// Losses that follow from the formats are done, and said: a warning, the exit status as ever.
TEST(CommandLine, WarnsWhereAFormatLosesSomething)
{
    // Every row ends with status 0 and a written file, so a script has to read the error stream to
    // learn of a loss. A lone LF and a lone CR both count as a line break: of "a\nb", "c" and
    // "d\re", strings 0 and 2 are named, and the breaks are written as they stand. A zero byte
    // cuts only its own string: "a\0b" becomes "a", and the "c" after it is kept. A table without
    // strings gives a file of no bytes at all, without even the closing zero.
    const Case cases[] = {
        {"a line break saved to text, straight from strings data",
         {{"in.dat", "a\nb\0c\0d\re\0"s}},
         {"convert", "--codepage", "65001", "{dir}/in.dat", "{dir}/out.txt"},
         0,
         "",
         "mhstrings-cli: warning: 2 strings hold a line break and will be read back as several: "
         "string 0, string 2\n",
         "out.txt",
         "a\nb\r\nc\r\nd\re\r\n"},
        {"a line break saved to text from a table",
         {{"in.csv", ",T\r\n0,\"a\r\nb\"\r\n"}},
         {"convert", "{dir}/in.csv", "{dir}/out.txt"},
         0,
         "",
         "mhstrings-cli: warning: 1 string holds a line break and will be read back as several: "
         "string 0\n",
         "out.txt",
         "a\r\nb\r\n"},
        {"a zero byte saved to strings data, straight from text",
         {{"in.txt", "x\r\na\0b\r\nc"s}},
         {"convert", "{dir}/in.txt", "{dir}/out.dat"},
         0,
         "",
         "mhstrings-cli: warning: 1 string holds a zero byte and is cut there: string 1\n",
         "out.dat",
         "x\0a\0c\0\0"s},
        {"a zero byte saved to strings data from a table",
         {{"in.csv", ",T\r\n0,a\0b\r\n"s}},
         {"convert", "{dir}/in.csv", "{dir}/out.dat"},
         0,
         "",
         "mhstrings-cli: warning: 1 string holds a zero byte and is cut there: string 0\n",
         "out.dat",
         "a\0\0"s},
        // The separator is the title record's, whatever the texts hold.
        {"a CSV file written with semicolons by a French spreadsheet",
         {{"in.csv", "\xEF\xBB\xBFNumber;Text\r\n0;Bonjour\r\n1;\"Oui, non\"\r\n2;Fin\r\n"}},
         {"convert", "{dir}/in.csv", "{dir}/out.txt"},
         0,
         "",
         "mhstrings-cli: warning: \"{dir}/in.csv\": read with \";\" as the separator, which its "
         "title record holds\n",
         "out.txt",
         "Bonjour\r\nOui, non\r\nFin\r\n"},
        {"a CSV file written with tabs",
         {{"in.csv", "No\tText\r\n0\ta, b\r\n"}},
         {"convert", "{dir}/in.csv", "{dir}/out.csv"},
         0,
         "",
         "mhstrings-cli: warning: \"{dir}/in.csv\": read with a tab as the separator, which its "
         "title record holds\n",
         "out.csv",
         "No,Text\r\n0,\"a, b\"\r\n"},
        {"a table without strings, straight from text",
         {{"in.txt", ""}},
         {"convert", "{dir}/in.txt", "{dir}/out.dat"},
         0,
         "",
         "mhstrings-cli: warning: the table holds no strings: \"{dir}/out.dat\" is empty, and "
         "an empty strings data file does not load\n",
         "out.dat",
         ""},
        {"a table without strings from a table",
         {{"in.csv", ",Text\r\n"}},
         {"convert", "{dir}/in.csv", "{dir}/out.dat"},
         0,
         "",
         "mhstrings-cli: warning: the table holds no strings: \"{dir}/out.dat\" is empty, and "
         "an empty strings data file does not load\n",
         "out.dat",
         ""},
    };
    // With another separator the output still uses commas, so the text "a, b" from the file with
    // tabs has to be quoted on the way out. The byte order mark before the French title record
    // does not disturb the reading.
    for (const Case &c : cases)
        check(c);
}

#ifdef _WIN32
// Pipes are neither read (they may never end) nor replaced by a regular file. A pipe's name
// may end in the extension the converter asks for; each case connects to a new instance.
TEST(CommandLine, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    writeFile(dir + "/in.txt", "a\r\n");
    // The process id keeps the names apart when two runs of the tests overlap, as pipe names are
    // shared by the whole system. The extension is added later, so one base serves a .dat and a
    // .txt pipe.
    const std::string pipe = "\\\\.\\pipe\\mhs-cli-test-" + std::to_string(GetCurrentProcessId());
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"info", pipe + ".dat"}, "Unable to open file \"" + pipe + ".dat\""},
        {{"convert", pipe + ".dat", dir + "/out.txt"}, "Unable to open file \"" + pipe + ".dat\""},
        {{"convert", pipe + ".txt", dir + "/out.dat"}, "Unable to open file \"" + pipe + ".txt\""},
        {{"convert", dir + "/in.txt", pipe + ".dat"}, "Unable to create file \"" + pipe + ".dat\""},
    };
    for (const auto &[arguments, message] : cases) {
        // Both pipes are created anew for each row, since a client that has connected uses up an
        // instance. Index 0 is the .dat pipe and index 1 the .txt one; a row uses one of them at
        // most.
        HANDLE server[2];
        for (int i = 0; i < 2; ++i) {
            server[i] = CreateNamedPipeW(
                QString::fromStdString(pipe + (i ? ".txt" : ".dat")).toStdWString().c_str(),
                PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0,
                nullptr);
            ASSERT_NE(server[i], INVALID_HANDLE_VALUE);
        }
        // Nothing here writes to the pipes or closes them while the program runs, so a converter
        // that tried to read one to its end would wait and the test would hang.
        const CliRun run = runCli(arguments, dir);
        EXPECT_EQ(run.exitCode, 1) << message;
        // The reason is the same for input and output; only the words before it tell "open" from
        // "create".
        EXPECT_EQ(run.err, "mhstrings-cli: " + message + ": Not a regular file\n");
        EXPECT_FALSE(exists(dir + "/out.txt"));
        EXPECT_FALSE(exists(dir + "/out.dat"));
        // Closed only after the run, because a pipe exists only as long as a handle to it is open.
        CloseHandle(server[0]);
        CloseHandle(server[1]);
    }
}

// File names on the command line are the characters typed, whatever the ANSI code page.
TEST(CommandLine, NamesReachTheFilesAsTyped)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    // The input name mixes German and Cyrillic letters and the output name is Japanese, which no
    // single Windows-125x code page can hold together. A name squeezed through such a code page
    // would lose letters and the file would not be found. The literal is split before "e_" because
    // "e" would count as a digit of the hex escape.
    writeFile(dir + "/Gr\xC3\xBC\xC3\x9F"
                    "e_\xD0\x9F.dat",
              "A\0"s);
    const CliRun run = runCli({"convert",
                               dir + "/Gr\xC3\xBC\xC3\x9F"
                                     "e_\xD0\x9F.dat",
                               dir + "/\xE6\x97\xA5\xE6\x9C\xAC.txt"},
                              dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Read back under the exact name: a file written under a damaged one would not be found here.
    EXPECT_EQ(readFile(dir + "/\xE6\x97\xA5\xE6\x9C\xAC.txt"), "A\r\n");
}

#else
// Devices and FIFOs are neither read (they may never end) nor replaced by a regular file.
TEST(CommandLine, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    writeFile(dir + "/in.txt", "a\r\n");
    // Opening a FIFO blocks until another process opens the other end, and no process does so
    // here. A converter that opened it before looking at its type would hang.
    ASSERT_EQ(mkfifo((dir + "/fifo.txt").c_str(), 0600), 0);
    // Links with a .dat name get past the check of the extension, so the refusal has to come from
    // the type of the file the link leads to. /dev/zero never ends, and reading it whole would not
    // return.
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.dat").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (dir + "/null.dat").c_str()), 0);
    // Input and output are both covered, for the FIFO and for devices. The rows with in.txt as
    // input can fail only on the output, as that file is a regular one.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"info", dir + "/zero.dat"}, "Unable to open file \"" + dir + "/zero.dat\""},
        {{"convert", dir + "/zero.dat", dir + "/out.txt"},
         "Unable to open file \"" + dir + "/zero.dat\""},
        {{"convert", dir + "/fifo.txt", dir + "/out.dat"},
         "Unable to open file \"" + dir + "/fifo.txt\""},
        {{"convert", dir + "/in.txt", dir + "/fifo.txt"},
         "Unable to create file \"" + dir + "/fifo.txt\""},
        {{"convert", dir + "/in.txt", dir + "/null.dat"},
         "Unable to create file \"" + dir + "/null.dat\""},
    };
    for (const auto &[arguments, message] : cases) {
        const CliRun run = runCli(arguments, dir);
        EXPECT_EQ(run.exitCode, 1) << message;
        EXPECT_EQ(run.err, "mhstrings-cli: " + message + ": Not a regular file\n");
        // Checked after every row, though each row names one of these at most: a refused run must
        // not leave an output behind.
        EXPECT_FALSE(exists(dir + "/out.txt"));
        EXPECT_FALSE(exists(dir + "/out.dat"));
    }
    // The messages alone do not prove that the targets survived. Writing a new file over the old
    // name would leave a regular file in place of the FIFO, and the type bits read here would show
    // it.
    struct stat status;
    ASSERT_EQ(stat((dir + "/fifo.txt").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // Looks at the device itself and not at the link null.dat.
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A file name is the bytes given, UTF-8 or not, for INPUT and OUTPUT alike.
TEST(CommandLine, NamesThatAreNotUtf8AreTheBytesGiven)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    // E9 followed by "." is not valid UTF-8. The content is plain ASCII, so the name is the only
    // thing that can go wrong here.
    writeFile(dir + "/lat\xE9.dat", "A\0"s);
    const CliRun run = runCli({"convert", dir + "/lat\xE9.dat", dir + "/out\xFF.txt"}, dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // FF can occur nowhere in UTF-8, so this name survives only if its bytes are passed on without
    // decoding.
    EXPECT_EQ(readFile(dir + "/out\xFF.txt"), "A\r\n");
    struct stat status;
    // EF BF BD is U+FFFD, which a decoder puts in place of bytes it cannot read. A file of that
    // name would mean that the output name had been decoded and encoded again.
    EXPECT_NE(stat((dir + "/out\xEF\xBF\xBD.txt").c_str(), &status), 0);
}

#endif

// None of the files named here exists. Status 2 with a message about the arguments shows that the
// command line is judged before a file is opened, as a missing file would end with status 1.
TEST(CommandLine, UsageErrorsExitWithTwo)
{
    // The numbers lie just outside the range: 65536 is one above 65535 and -2 one below -1. The
    // value after an option is taken as its value even with a leading minus, since -1 is a valid
    // code page; "-2" is therefore a bad number and not an unknown option. Options belong to a
    // command: info does not know --output-codepage.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no command given (see --help)"},
        {{"export", "a.txt"}, "unknown command \"export\" (see --help)"},
        {{"convert", "a.txt"}, "convert needs INPUT and OUTPUT (see --help)"},
        {{"convert", "a.txt", "b.txt", "c.txt"}, "convert needs INPUT and OUTPUT (see --help)"},
        {{"info"}, "info needs one INPUT (see --help)"},
        {{"info", "--output-codepage", "1", "a.dat"}, "unknown option \"--output-codepage\""},
        {{"convert", "--force", "a.txt", "b.txt"}, "unknown option \"--force\""},
        {{"convert", "a.txt", "b.txt", "--codepage"}, "--codepage needs a number"},
        {{"convert", "--codepage", "x1", "a.txt", "b.txt"},
         "--codepage needs a number from -1 to 65535, not \"x1\""},
        {{"convert", "--codepage=65536", "a.txt", "b.txt"},
         "--codepage needs a number from -1 to 65535, not \"65536\""},
        {{"convert", "--output-codepage", "-2", "a.txt", "b.txt"},
         "--output-codepage needs a number from -1 to 65535, not \"-2\""},
    };
    // One directory can serve all rows, because a run that stops at its arguments writes nothing.
    QTemporaryDir temporary;
    for (const auto &[arguments, message] : cases) {
        const CliRun run = runCli(arguments, temporary.path().toStdString());
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mhstrings-cli: " + message + "\n");
    }
}

// Both options are answers and not errors: they need no command, end with status 0 and, in the
// case of the help, leave the error stream empty.
TEST(CommandLine, HelpAndVersion)
{
    QTemporaryDir temporary;
    const CliRun help = runCli({"--help"}, temporary.path().toStdString());
    EXPECT_EQ(help.exitCode, 0);
    // Only the usage lines at the start are pinned word for word. The rest of the help may be
    // reworded as long as it keeps the phrases looked for below.
    EXPECT_EQ(
        help.out.rfind("Usage: mhstrings-cli convert [--codepage N|auto] [--output-codepage M] "
                       "[--replace] INPUT OUTPUT\n"
                       "       mhstrings-cli info [--codepage N|auto] [--detect] INPUT\n",
                       0),
        0u);
    // The rules a user cannot guess: where the output code page comes from, what is refused.
    for (const char *rule :
         {"a language code in a .dat OUTPUT's name", "--replace", "a regular file", "warning",
          "auto: the code page that", "with --detect"})
        EXPECT_NE(help.out.find(rule), std::string::npos) << rule;
    EXPECT_EQ(help.err, "");

    const CliRun version = runCli({"--version"}, temporary.path().toStdString());
    EXPECT_EQ(version.exitCode, 0);
    // The literals are joined first and the s suffix then holds for the whole, which works only
    // while MHSTRINGS_VERSION is a string literal. This compares the program with the header the
    // test was built with.
    EXPECT_EQ(version.out, MHSTRINGS_VERSION "\n"s);
    // Names the number itself, so a change of version in the header must be made here too.
    EXPECT_EQ(version.out, "1.0.2.1\n");
}

} // namespace
