// Runs the built mhstrings-cli over a table of cases and checks its exit code, its output
// streams and the file it writes (or leaves alone).

#include "clirun.h"

#include <mhstrings/version.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace std::string_literals;
using namespace clitest;

TEST(CommandLine, ConvertsEachFormatBothWays)
{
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
    for (const Case &c : cases)
        check(c);
}

TEST(CommandLine, ExportsATemplate)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    writeFile(dir + "/in.txt", "Yes\r\nNo\r\nYes\r\n");
    const CliRun run = runCli({"convert", dir + "/in.txt", dir + "/out.pot"}, dir);
    EXPECT_EQ(run.exitCode, 0);
    const std::string pot = readFile(dir + "/out.pot");
    EXPECT_EQ(pot.rfind("msgid \"\"\r\nmsgstr \"\"\r\n\"Project-Id-Version: \\n\"\r\n"
                        "\"POT-Creation-Date: 2",
                        0),
              0u);
    const std::string entries = "\"Content-Transfer-Encoding: 8bit\\n\"\n\r\n"
                                "#: guitext:0 guitext:2\r\nmsgctxt \"\"\r\nmsgid \"Yes\"\r\n"
                                "msgstr \"\"\n\r\n"
                                "#: guitext:1\r\nmsgctxt \"\"\r\nmsgid \"No\"\r\nmsgstr \"\"\n\r\n";
    ASSERT_GE(pot.size(), entries.size());
    EXPECT_EQ(pot.substr(pot.size() - entries.size()), entries);
}

TEST(CommandLine, InfoPrintsTheCodePageInForceAndTheCount)
{
    const Case cases[] = {
        {"the name chooses Korean",
         {{"gtext_kor.dat", "a\0b\0\0\0"s}},
         {"info", "{dir}/gtext_kor.dat"},
         0,
         "codepage: 949\nstrings: 2\n",
         ""},
        {"--codepage wins over the name",
         {{"gtext_kor.dat", "a\0b"s}},
         {"info", "--codepage", "1251", "{dir}/gtext_kor.dat"},
         0,
         "codepage: 1251\nstrings: 2\n",
         ""},
        {"a text file keeps 850",
         {{"gtext_rus.txt", "a\nb\nc"}},
         {"info", "{dir}/gtext_rus.txt"},
         0,
         "codepage: 850\nstrings: 3\n",
         ""},
        {"zero bytes only: no strings",
         {{"x.dat", "\0\0"s}},
         {"info", "{dir}/x.dat"},
         0,
         "codepage: 850\nstrings: 0\n",
         ""},
        {"a csv file",
         {{"x.csv", ",Text\r\n0,a\r\n"}},
         {"info", "{dir}/x.csv"},
         0,
         "codepage: 850\nstrings: 1\n",
         ""},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(CommandLine, FailuresLeaveOutputAlone)
{
    const std::string inTxt = "in.txt";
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
         "mhstrings-cli: Unable to create file \"{dir}/out.txt\": Filename refers to a "
         "directory\n"},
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

TEST(CommandLine, UsageErrorsExitWithTwo)
{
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
    QTemporaryDir temporary;
    for (const auto &[arguments, message] : cases) {
        const CliRun run = runCli(arguments, temporary.path().toStdString());
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mhstrings-cli: " + message + "\n");
    }
}

TEST(CommandLine, HelpAndVersion)
{
    QTemporaryDir temporary;
    const CliRun help = runCli({"--help"}, temporary.path().toStdString());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: mhstrings-cli convert [--codepage N] [--output-codepage M] "
                             "INPUT OUTPUT\n       mhstrings-cli info [--codepage N] INPUT\n",
                             0),
              0u);
    EXPECT_EQ(help.err, "");

    const CliRun version = runCli({"--version"}, temporary.path().toStdString());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, MHSTRINGS_VERSION "\n"s);
    EXPECT_EQ(version.out, "1.0.2.1\n");
}

} // namespace
