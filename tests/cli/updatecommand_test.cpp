// The converter's update command, run as a user runs it, and beside msgmerge --previous.

#include "clirun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using namespace std::string_literals;
using namespace clitest;

// The game's menu before and after an update: a string inserted at the top, a typo fixed,
// a word added, one string removed, one replaced by a text not similar, one added at the end.
const std::string OldSource = "New game\r\nLoad game\r\nOptions\r\nYou recieve a key\r\n"
                              "OK\r\nCredits\r\nOK\r\nQuit to desktop\r\n";
// Line by line the translation of OldSource: eight strings each, since the update pairs the two
// files by number. The two "OK", strings 4 and 6, are translated differently here, as "Bien" and
// "Oui", so that mixing them up shows in the result.
const std::string Translation = "Nouvelle partie\r\nCharger\r\nOptions\r\nVous recevez une clé\r\n"
                                "Bien\r\nGénérique\r\nOui\r\nQuitter\r\n";
// The old numbers move by one at the top because of "Continue", and back by one after "Credits" is
// gone: "New game" goes from 0 to 1, while the second "OK" is number 6 in both versions.
const std::string NewSource = "Continue\r\nNew game\r\nLoad a saved game\r\nOptions\r\n"
                              "You receive a key\r\nOK\r\nOK\r\nExit\r\nMultiplayer\r\n";
// Kept strings are "New game", "Options" and both "OK"; three of them have another number now, and
// moved counts those again. Kept, changed and new add up to the 9 new strings (4 + 2 + 3), kept,
// changed and removed to the 8 old ones (4 + 2 + 2). The removed ones are "Credits" and "Quit to
// desktop".
const std::string Counts = "kept: 4\nmoved: 3\nchanged: 2\nnew: 3\nremoved: 2\n"
                           "changed 2 (was 1): \"Load game\" -> \"Load a saved game\"\n"
                           "changed 4 (was 3): \"You recieve a key\" -> \"You receive a key\"\n"
                           "new 0: \"Continue\"\n"
                           "new 7: \"Exit\"\n"
                           "new 8: \"Multiplayer\"\n";
// Each string's own translation: the two "OK" keep theirs.
const std::string Carried = "Continue\r\nNouvelle partie\r\nCharger\r\nOptions\r\n"
                            "Vous recevez une clé\r\nBien\r\nOui\r\nExit\r\nMultiplayer\r\n";

// Must stay below the strings it copies: objects at namespace scope in one source file are
// initialized in the order of their definitions.
const std::vector<std::pair<std::string, std::string>> Versions = {
    {"eng_old.txt", OldSource}, {"fra_old.txt", Translation}, {"eng_new.txt", NewSource}};

// The same update is written in each output format, so the report on standard output must be the
// same Counts for the first three cases; only the bytes of the output differ. A new string has no
// translation yet and goes out with its source text.
TEST(UpdateCommand, CarriesTheTranslationOverToTheNewSource)
{
    std::string latin1 = Carried;
    // In UTF-8 "clé" takes four bytes, as "é" is C3 A9; code page 1252 has it in one, E9. It is
    // the only character outside ASCII in Carried, so one replacement turns the whole text into
    // that code page.
    latin1.replace(latin1.find("clé"), 4, "cl\xE9");
    std::string dat;
    // Turns each line end into a terminating zero. Carried ends with a line end, so no text is
    // left over when the search finds no more.
    for (std::size_t at = 0, end; (end = latin1.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        dat += latin1.substr(at, end - at) + '\0';
    // Strings data whose last string is a text ends with one more zero.
    dat += '\0';
    // The last case has strings data on the input side too: byte E9 of the translation, read as
    // code page 1252, must come out as C3 A9 in the text file. "Yes" and "No" are both kept and
    // both moved, by the "Maybe" put before them.
    const Case cases[] = {
        {"text",
         Versions,
         {"update", "{dir}/eng_old.txt", "{dir}/fra_old.txt", "{dir}/eng_new.txt",
          "{dir}/fra_new.txt"},
         0,
         Counts,
         "",
         "fra_new.txt",
         Carried},
        {"CSV",
         Versions,
         {"update", "{dir}/eng_old.txt", "{dir}/fra_old.txt", "{dir}/eng_new.txt",
          "{dir}/fra_new.csv"},
         0,
         Counts,
         "",
         "fra_new.csv",
         ",Text\r\n0,Continue\r\n1,\"Nouvelle partie\"\r\n2,Charger\r\n3,Options\r\n"
         "4,\"Vous recevez une clé\"\r\n5,Bien\r\n6,Oui\r\n7,Exit\r\n8,Multiplayer\r\n"},
        {"strings data in a code page by option",
         Versions,
         {"update", "--output-codepage=1252", "{dir}/eng_old.txt", "{dir}/fra_old.txt",
          "{dir}/eng_new.txt", "{dir}/gtext_fra.dat"},
         0,
         Counts,
         "",
         "gtext_fra.dat",
         dat},
        {"strings data read with their code pages",
         {{"gtext_eng.dat", "Yes\0No\0"s},
          {"fra.dat", "Oui\0Non\xE9\0"s},
          {"new_eng.dat", "Maybe\0Yes\0No\0"s}},
         {"update", "--codepage", "1252", "--translation-codepage", "1252", "{dir}/gtext_eng.dat",
          "{dir}/fra.dat", "{dir}/new_eng.dat", "{dir}/fra.txt"},
         0,
         "kept: 2\nmoved: 2\nchanged: 0\nnew: 1\nremoved: 0\nnew 0: \"Maybe\"\n",
         "",
         "fra.txt",
         "Maybe\r\nOui\r\nNon\xC3\xA9\r\n"},
    };
    for (const Case &c : cases)
        check(c);
}

// Twelve changed and eleven new strings pass the limit of ten by different amounts, so a remainder
// printed for the wrong kind would show.
TEST(UpdateCommand, ListsTheFirstTenChangedAndNewStrings)
{
    std::string oldSource;
    std::string newSource;
    for (int i = 0; i < 12; ++i) {
        // One added letter leaves the texts similar, so string i of the old source becomes changed
        // string i of the new one.
        oldSource += "Old line number " + std::to_string(i) + "\r\n";
        newSource += "Old line numbers " + std::to_string(i) + "\r\n";
    }
    // All twelve old strings have their partners already, so these are new, numbered from 12, and
    // none counts as removed.
    for (int i = 0; i < 11; ++i)
        newSource += std::to_string(i) + "\r\n";
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    writeFile(dir + "/old.txt", oldSource);
    writeFile(dir + "/new.txt", newSource);
    // The old source also serves as its own translation, which makes every string an untranslated
    // one.
    const CliRun run = runCli(
        {"update", dir + "/old.txt", dir + "/old.txt", dir + "/new.txt", dir + "/out.txt"}, dir);
    EXPECT_EQ(run.exitCode, 0);
    std::string expected = "kept: 0\nmoved: 0\nchanged: 12\nnew: 11\nremoved: 0\n";
    for (int i = 0; i < 10; ++i)
        expected += "changed " + std::to_string(i) + " (was " + std::to_string(i) +
                    "): \"Old line number " + std::to_string(i) + "\" -> \"Old line numbers " +
                    std::to_string(i) + "\"\n";
    // The number and the text differ here: the first line is new 12: "0", the last one listed new
    // 21: "9".
    for (int i = 0; i < 10; ++i)
        expected += "new " + std::to_string(12 + i) + ": \"" + std::to_string(i) + "\"\n";
    expected += "(2 more changed)\n(1 more new)\n";
    EXPECT_EQ(run.out, expected);
    // Untranslated strings (the old source's texts) stay untranslated: the new texts.
    EXPECT_EQ(readFile(dir + "/out.txt"), newSource);
}

TEST(UpdateCommand, FailuresLeaveOutputAlone)
{
    // Each case fails at another input: 8 strings against 2, a file that does not exist, and a
    // file of no bytes. All of them exit with 1, the code for a failed run, not with the 2 of a
    // usage error.
    const Case cases[] = {
        {"a translation of another numbering",
         {{"eng_old.txt", OldSource},
          {"fra_old.txt", "Oui\r\nNon\r\n"},
          {"eng_new.txt", NewSource}},
         {"update", "{dir}/eng_old.txt", "{dir}/fra_old.txt", "{dir}/eng_new.txt", "{dir}/out.po"},
         1,
         "",
         "mhstrings-cli: OLD_SOURCE \"{dir}/eng_old.txt\" holds 8 strings and TRANSLATION "
         "\"{dir}/fra_old.txt\" 2: a translation has the numbering of its source; nothing was "
         "written\n",
         "out.po",
         std::nullopt,
         true},
        {"a missing new source",
         {{"eng_old.txt", OldSource}, {"fra_old.txt", Translation}},
         {"update", "{dir}/eng_old.txt", "{dir}/fra_old.txt", "{dir}/eng_new.txt", "{dir}/out.txt"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"{dir}/eng_new.txt\": No such file or directory\n",
         "out.txt"},
        {"a strings data file without strings",
         {{"eng_old.txt", OldSource}, {"fra_old.txt", Translation}, {"new.dat", ""}},
         {"update", "{dir}/eng_old.txt", "{dir}/fra_old.txt", "{dir}/new.dat", "{dir}/out.txt"},
         1,
         "",
         "mhstrings-cli: \"{dir}/new.dat\" holds no strings\n",
         "out.txt",
         std::nullopt,
         true},
    };
    for (const Case &c : cases)
        check(c);

    // Code page 1251 has no "é": the message lists the string by its new number.
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    for (const auto &[name, bytes] : Versions)
        writeFile(dir + "/" + name, bytes);
    // The earlier content shows whether a failed run has emptied or replaced the output.
    writeFile(dir + "/out.dat", "old");
    const CliRun run = runCli({"update", "--output-codepage", "1251", dir + "/eng_old.txt",
                               dir + "/fra_old.txt", dir + "/eng_new.txt", dir + "/out.dat"},
                              dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // Only one string is listed: "Générique" has an "é" too, but belongs to the removed "Credits"
    // and is not written. The number 4 is that of the new source; the string was 3 in the old one.
    EXPECT_EQ(run.err, "mhstrings-cli: 1 string holds characters that code page 1251 cannot "
                       "hold; nothing was written (--output-codepage chooses another):\n"
                       "  string 4: 'é' (U+00E9)\n");
    EXPECT_EQ(readFile(dir + "/out.dat"), "old");
}

TEST(UpdateCommand, UsageErrorsExitWithTwo)
{
    // None of these files exists, yet the exit code is 2 and the message is about the arguments:
    // they must be checked before any file is opened. The .po ending is good for OUTPUT alone.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"update", "a.txt", "b.txt", "c.txt"},
         "update needs OLD_SOURCE, TRANSLATION, NEW_SOURCE and OUTPUT (see --help)"},
        {{"update", "a.pot", "b.txt", "c.txt", "d.txt"},
         "\"a.pot\": OLD_SOURCE must end in .dat, .txt or .csv"},
        {{"update", "a.txt", "b.po", "c.txt", "d.txt"},
         "\"b.po\": TRANSLATION must end in .dat, .txt or .csv"},
        {{"update", "a.txt", "b.txt", "c", "d.txt"},
         "\"c\": NEW_SOURCE must end in .dat, .txt or .csv"},
        {{"update", "a.txt", "b.txt", "c.txt", "d.pot"},
         "\"d.pot\": OUTPUT must end in .dat, .txt, .csv or .po"},
        {{"update", "--translation-codepage", "12345", "a.txt", "b.dat", "c.txt", "d.txt"},
         "Code page 12345 is not supported"},
        {{"update", "--fuzzy", "a.txt", "b.txt", "c.txt", "d.txt"}, "unknown option \"--fuzzy\""},
    };
    QTemporaryDir temporary;
    for (const auto &[arguments, message] : cases) {
        const CliRun run = runCli(arguments, temporary.path().toStdString());
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mhstrings-cli: " + message + "\n");
    }
}

#if defined(MHS_MSGFMT_PATH) && defined(MHS_MSGMERGE_PATH)
constexpr bool HaveGettext = true;
#else
// gettext's msgfmt and msgmerge are Linux programs: the Windows build leaves them to the Linux one.
constexpr bool HaveGettext = false;
// The code that uses these names is compiled even where HaveGettext keeps it from running, so they
// need a definition here too.
#define MHS_MSGFMT_PATH ""
#define MHS_MSGMERGE_PATH ""
#endif

// Gives the program's exit code, or -1 after a crash, so that a crash cannot pass for the 0 that
// callers expect.
int runTool(const char *program, const QStringList &arguments, std::string *errors = nullptr)
{
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    process.waitForFinished(60000);
    if (errors)
        *errors = process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A catalogue's entries, without the header, carriage returns and the obsolete entries that
// msgmerge keeps of the removed strings.
std::string entriesOf(const std::string &catalogue)
{
    // Carriage returns go first: the search below for the blank line after the header looks for
    // two line feeds in a row, which CRLF text does not hold.
    std::string text;
    for (const char c : catalogue) {
        if (c != '\r')
            text += c;
    }
    const std::size_t begin = text.find("\n\n") + 2;
    // Without obsolete entries the search gives npos, and substr then stops at the end of the
    // text.
    return text.substr(begin, text.find("#~ ") - begin);
}

// Updates the versions in `dir` to the catalogue fr.po, which msgfmt --check takes and which
// po-import --fuzzy turns into the table that the update writes, fra_new.txt. Returns the
// catalogue.
std::string updateToCatalogue(const std::string &dir, const std::string &oldSource,
                              const std::string &translation, const std::string &newSource)
{
    // The checks here are EXPECT, not ASSERT, because a fatal assertion can only stand in a
    // function that returns void.
    const CliRun update = runCli({"update", dir + "/" + oldSource, dir + "/" + translation,
                                  dir + "/" + newSource, dir + "/fr.po"},
                                 dir);
    EXPECT_EQ(update.exitCode, 0) << update.err;
    if (HaveGettext) {
        std::string errors;
        EXPECT_EQ(runTool(MHS_MSGFMT_PATH,
                          {QStringLiteral("--check"), QStringLiteral("-o"),
                           QStringLiteral("/dev/null"), QString::fromStdString(dir + "/fr.po")},
                          &errors),
                  0)
            << errors;
    }
    EXPECT_EQ(runCli({"update", dir + "/" + oldSource, dir + "/" + translation,
                      dir + "/" + newSource, dir + "/fra_new.txt"},
                     dir)
                  .exitCode,
              0);
    // The changed strings have entries marked fuzzy, hence --fuzzy; their translations are in
    // fra_new.txt and must come back from the catalogue as well.
    EXPECT_EQ(runCli({"po-import", "--fuzzy", dir + "/" + newSource, dir + "/fr.po",
                      dir + "/imported.txt"},
                     dir)
                  .exitCode,
              0);
    EXPECT_EQ(readFile(dir + "/imported.txt"), readFile(dir + "/fra_new.txt"));
    return readFile(dir + "/fr.po");
}

TEST(UpdateCommand, CatalogueMarksChangedStringsAsMsgmergePreviousDoes)
{
    // Where msgmerge aligns the versions as the update does (no text twice, similar texts
    // beside each other), both give the same entries: the fuzzy ones with the old text.
    if (!HaveGettext)
        GTEST_SKIP() << "no msgmerge: gettext's tools are the Linux build's peers";
    QTemporaryDir temporary;
    const QString dir = temporary.path();
    const std::string d = dir.toStdString();
    writeFile(d + "/old.txt", "New game\r\nLoad game\r\nOptions\r\nYou recieve a key\r\n"
                              "Credits\r\nQuit to desktop\r\n");
    writeFile(d + "/fra.txt", "Nouvelle partie\r\nCharger\r\nOptions\r\n"
                              "Vous recevez une clé\r\nGénérique\r\nQuitter\r\n");
    writeFile(d + "/new.txt", "Multiplayer\r\nNew game\r\nLoad a saved game\r\nOptions\r\n"
                              "You receive a key\r\nQuit to desktop\r\n");
    const std::string ours = updateToCatalogue(d, "old.txt", "fra.txt", "new.txt");
    EXPECT_NE(ours.find("#, fuzzy\r\n#| msgctxt \"\"\r\n#| msgid \"Load game\"\r\n"
                        "msgctxt \"\"\r\nmsgid \"Load a saved game\"\r\nmsgstr \"Charger\""),
              std::string::npos)
        << ours;

    // Builds what msgmerge works from: the old translation as a catalogue and the new source as a
    // template. These steps are ASSERT, since the merge means nothing without both files.
    ASSERT_EQ(runCli({"po-export", d + "/old.txt", d + "/fra.txt", d + "/old.fr.po"}, d).exitCode,
              0);
    ASSERT_EQ(runCli({"convert", d + "/new.txt", d + "/new.pot"}, d).exitCode, 0);
    std::string errors;
    ASSERT_EQ(runTool(MHS_MSGMERGE_PATH,
                      {QStringLiteral("--previous"), QStringLiteral("-q"),
                       dir + QStringLiteral("/old.fr.po"), dir + QStringLiteral("/new.pot"),
                       QStringLiteral("-o"), dir + QStringLiteral("/merged.po")},
                      &errors),
              0)
        << errors;
    // Compared without headers, and without the obsolete entry that msgmerge keeps for "Credits".
    EXPECT_EQ(entriesOf(ours), entriesOf(readFile(d + "/merged.po")));
}

TEST(UpdateCommand, CatalogueKeepsDifferentTranslationsOfOneText)
{
    // msgmerge keeps one translation per text; the update keeps each string's, and the
    // import gives them back.
    QTemporaryDir temporary;
    const std::string d = temporary.path().toStdString();
    for (const auto &[name, bytes] : Versions)
        writeFile(d + "/" + name, bytes);
    const std::string catalogue = updateToCatalogue(d, "eng_old.txt", "fra_old.txt", "eng_new.txt");
    // Two entries share the msgid "OK". As msgfmt --check refuses a message defined twice, their
    // contexts must differ.
    EXPECT_NE(catalogue.find("msgid \"OK\"\r\nmsgstr \"Bien\""), std::string::npos) << catalogue;
    EXPECT_NE(catalogue.find("msgid \"OK\"\r\nmsgstr \"Oui\""), std::string::npos) << catalogue;
    // The helper has found the imported table equal to this file, so this check covers the way
    // through the catalogue too.
    EXPECT_EQ(readFile(d + "/fra_new.txt"), Carried);
}

} // namespace
