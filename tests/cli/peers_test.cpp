// The round trip through the tools a translator really uses: gettext's msgmerge and msgfmt,
// Debian's polib, Qt's lconvert, and CSV files written by Python's csv module. Each is run
// as installed; none is left out.

#include "clirun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace std::string_literals;
using namespace clitest;

// The texts of a strings data file in UTF-8, one string each, the padding left out.
std::vector<std::string> datTexts(std::string bytes)
{
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.pop_back();
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        texts.push_back(bytes.substr(start, end - start));
    texts.push_back(bytes.substr(start));
    return texts;
}

std::string datBytes(const std::vector<std::string> &texts)
{
    std::string bytes;
    for (const std::string &text : texts)
        bytes += text + '\0';
    return bytes;
}

// The strings data file at `path` read back through the converter as UTF-8.
std::vector<std::string> tableOf(const std::string &path, const std::string &dir)
{
    const CliRun run =
        runCli({"convert", "--output-codepage", "65001", path, dir + "/read.dat"}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return datTexts(readFile(dir + "/read.dat"));
}

void expectMsgfmtAccepts(const std::string &path, const std::string &dir)
{
    const CliRun check = runProgram(MHS_MSGFMT_PATH, {"--check", "-o", "/dev/null", path}, dir);
    EXPECT_EQ(check.exitCode, 0) << path << ": " << check.err;
}

// A source of the shapes that went wrong: one text translated differently in one place, a
// text whose one-off translation is rare among many, empty strings, a placeholder.
struct Tables
{
    std::vector<std::string> source;
    std::vector<std::string> translation;
};
Tables gameTables()
{
    Tables t;
    const auto add = [&t](const std::string &source, const std::string &translation) {
        t.source.push_back(source);
        t.translation.push_back(translation);
    };
    add("OK", "Bien");
    add("OK", "Oui");
    add("OK", "Oui");
    for (int i = 0; i < 33; ++i)
        add("Cancel", i == 20 ? "D'acc" : "Annuler");
    add("", "");
    add("Hello, %s!", "Bonjour, %s !");
    add("", "");
    add("Two\nlines", "Deux\nlignes");
    add("Load", "Charger");
    add("Quit", "Quit"); // untranslated
    return t;
}

// msgmerge (Poedit's "Update from POT") after po-export, with the same template and after a
// game update that adds a string and edits another: every translation stays on its string.
TEST(Peers, MsgmergeKeepsEveryTranslationOnItsString)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    const Tables t = gameTables();
    writeFile(dir + "/eng.dat", datBytes(t.source));
    writeFile(dir + "/fra.dat", datBytes(t.translation));

    ASSERT_EQ(runCli({"convert", dir + "/eng.dat", dir + "/eng.pot"}, dir).exitCode, 0);
    ASSERT_EQ(
        runCli({"po-export", dir + "/eng.dat", dir + "/fra.dat", dir + "/fr.po"}, dir).exitCode, 0);
    CliRun merge =
        runProgram(MHS_MSGMERGE_PATH, {"-q", "--update", dir + "/fr.po", dir + "/eng.pot"}, dir);
    ASSERT_EQ(merge.exitCode, 0) << merge.err;
    // msgmerge made the contexts obsolete: no template has them.
    EXPECT_NE(readFile(dir + "/fr.po").find("#~ msgctxt \"guitext:0\"\n"), std::string::npos);
    expectMsgfmtAccepts(dir + "/fr.po", dir);
    // --fuzzy: whatever msgmerge guessed, the empty strings stay empty.
    CliRun import =
        runCli({"po-import", "--fuzzy", dir + "/eng.dat", dir + "/fr.po", dir + "/back.dat"}, dir);
    EXPECT_EQ(import.exitCode, 0) << import.err;
    EXPECT_NE(import.out.find("conflicts: 0\n"), std::string::npos) << import.out;
    EXPECT_EQ(tableOf(dir + "/back.dat", dir), t.translation);

    // The game update: a string at the end, one text edited.
    std::vector<std::string> updated = t.source;
    updated.back() = "Quit game";
    updated.push_back("New");
    writeFile(dir + "/new_eng.dat", datBytes(updated));
    ASSERT_EQ(runCli({"convert", dir + "/new_eng.dat", dir + "/new.pot"}, dir).exitCode, 0);
    merge =
        runProgram(MHS_MSGMERGE_PATH, {"-q", "--update", dir + "/fr.po", dir + "/new.pot"}, dir);
    ASSERT_EQ(merge.exitCode, 0) << merge.err;
    expectMsgfmtAccepts(dir + "/fr.po", dir);
    import = runCli({"po-import", dir + "/new_eng.dat", dir + "/fr.po", dir + "/new_fra.dat"}, dir);
    EXPECT_EQ(import.exitCode, 0) << import.err;
    std::vector<std::string> expected = t.translation;
    expected.back() = "Quit game";
    expected.push_back("New");
    EXPECT_EQ(tableOf(dir + "/new_fra.dat", dir), expected);
}

// polib (as Poedit's and Weblate's Python tools read and write catalogues) and lconvert
// (po to ts to po, as Qt Linguist takes them) read our template and export, and what they
// save passes msgfmt --check and imports back to the same table.
TEST(Peers, PolibAndLconvertRoundTripTemplateAndExport)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    const Tables t = gameTables();
    writeFile(dir + "/eng.dat", datBytes(t.source));
    writeFile(dir + "/fra.dat", datBytes(t.translation));
    ASSERT_EQ(runCli({"convert", dir + "/eng.dat", dir + "/eng.pot"}, dir).exitCode, 0);
    const CliRun exported =
        runCli({"po-export", dir + "/eng.dat", dir + "/fra.dat", dir + "/fr.po"}, dir);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    // polib: every entry read (none taken for the header), the header's language kept.
    const std::string script = "import polib, sys\n"
                               "for name in sys.argv[1:]:\n"
                               "    po = polib.pofile(name)\n"
                               "    print(len(po), po.metadata.get('Language', ''))\n"
                               "    po.save(name + '.polib.po')\n";
    const CliRun polib =
        runProgram(MHS_PYTHON_PATH, {"-c", script, dir + "/eng.pot", dir + "/fr.po"}, dir);
    ASSERT_EQ(polib.exitCode, 0) << polib.err;
    // The template: OK, Cancel, Hello, Two lines, Load, Quit; the export splits OK and Cancel.
    EXPECT_EQ(polib.out, "6 \n8 fr\n");
    EXPECT_EQ(exported.out, "entries: 8\n");
    expectMsgfmtAccepts(dir + "/eng.pot.polib.po", dir);
    expectMsgfmtAccepts(dir + "/fr.po.polib.po", dir);

    // lconvert, there and back.
    CliRun lconvert =
        runProgram(MHS_LCONVERT_PATH, {"-i", dir + "/fr.po", "-o", dir + "/fr.ts"}, dir);
    ASSERT_EQ(lconvert.exitCode, 0) << lconvert.err;
    lconvert =
        runProgram(MHS_LCONVERT_PATH, {"-i", dir + "/fr.ts", "-o", dir + "/fr.lconvert.po"}, dir);
    ASSERT_EQ(lconvert.exitCode, 0) << lconvert.err;
    expectMsgfmtAccepts(dir + "/fr.lconvert.po", dir);

    for (const char *saved : {"/fr.po.polib.po", "/fr.lconvert.po"}) {
        SCOPED_TRACE(saved);
        const CliRun import =
            runCli({"po-import", dir + "/eng.dat", dir + saved, dir + "/back.dat"}, dir);
        EXPECT_EQ(import.exitCode, 0) << import.err;
        EXPECT_NE(import.out.find("conflicts: 0\n"), std::string::npos) << import.out;
        EXPECT_EQ(tableOf(dir + "/back.dat", dir), t.translation);
    }
}

// A table of 2,000 strings written by Python's csv module in each dialect a spreadsheet
// uses, with texts that hold the other dialects' separators, quotes and line breaks.
TEST(Peers, CsvWrittenByPythonInEachDialect)
{
    std::vector<std::string> texts;
    const char *const shapes[] = {"Oui, non",   "a;b",          "tab\there",
                                  "say \"hi\"", "two\r\nlines", "",
                                  " lead",      "plain",        "\xC3\xA9t\xC3\xA9; \"x\", y\tz"};
    for (int i = 0; i < 2000; ++i)
        texts.push_back(shapes[i % std::size(shapes)] + std::string(i % 7 == 0 ? "" : " ") +
                        std::to_string(i));
    const std::string script =
        "import csv, sys\n"
        "texts = open(sys.argv[1], 'rb').read().decode('utf-8').split('\\0')\n"
        "dialect, delimiter = sys.argv[3], sys.argv[4]\n"
        "with open(sys.argv[2], 'w', newline='', encoding='utf-8-sig') as f:\n"
        "    w = csv.writer(f, dialect=dialect, **({'delimiter': delimiter} if delimiter else "
        "{}))\n"
        "    w.writerow(['Number', 'Text'])\n"
        "    for i, t in enumerate(texts):\n"
        "        w.writerow([i, t])\n";
    const struct
    {
        const char *dialect;
        const char *delimiter;
        std::string warning;
    } cases[] = {
        {"excel", "", ""},
        {"excel", ";", "read with \";\" as the separator, which its title record holds"},
        {"excel-tab", "", "read with a tab as the separator, which its title record holds"},
        {"unix", "", ""}, // every field quoted, LF line ends
        {"unix", ";", "read with \";\" as the separator, which its title record holds"},
    };
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i)
        joined += (i ? "\0"s : ""s) + texts[i];
    writeFile(dir + "/texts", joined);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dialect) + " " + c.delimiter);
        const CliRun python =
            runProgram(MHS_PYTHON_PATH,
                       {"-c", script, dir + "/texts", dir + "/x.csv", c.dialect, c.delimiter}, dir);
        ASSERT_EQ(python.exitCode, 0) << python.err;
        const CliRun info = runCli({"info", dir + "/x.csv"}, dir);
        EXPECT_EQ(info.out, "codepage: 850 (the default)\nstrings: 2000\n");
        const CliRun run =
            runCli({"convert", "--output-codepage", "65001", dir + "/x.csv", dir + "/x.dat"}, dir);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, c.warning.empty() ? ""
                                             : "mhstrings-cli: warning: \"" + dir +
                                                   "/x.csv\": " + c.warning + "\n");
        EXPECT_EQ(datTexts(readFile(dir + "/x.dat")), texts);
    }
}

} // namespace
