// The converter's translation commands, run as a user runs them.

#include "clirun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace std::string_literals;
using namespace clitest;

// String numbers start at 0, so "Yes" is strings 0 and 2, "No" 1, "Quit" 3 and "Load" 4. The
// references in the catalogues, the expected counts and the "holds 5 strings" message below all
// rest on this order and length; adding or moving a line here means working them out again.
const std::string Source = "Yes\r\nNo\r\nYes\r\nQuit\r\nLoad\r\n";
const std::string Header = "msgid \"\"\nmsgstr \"\"\n"
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
// One entry for each way of meeting Source. "Yes" stands where its references say; "Load" is
// fuzzy; "Quit" refers to string 1 but its text is string 3, so it counts as moved; "Gone" is the
// text of no string, so it is stale. Must stay below Header: namespace-scope objects of one source
// file are initialized in the order they are defined, and this one copies Header's text while
// being built.
const std::string Catalogue = Header +
                              "#: guitext:0 guitext:2\nmsgctxt \"\"\nmsgid \"Yes\"\n"
                              "msgstr \"Oui\"\n\n"
                              "#, fuzzy\n#: guitext:4\nmsgid \"Load\"\nmsgstr \"Charger\"\n\n"
                              "#: guitext:1\nmsgid \"Quit\"\nmsgstr \"Quitter\"\n\n"
                              "#: guitext:9\nmsgid \"Gone\"\nmsgstr \"Parti\"\n";

// Builds the whole report that po-import prints, so a label, its place or a line end that changes
// in the program must change here too. In the calls below the first two numbers add up to the
// strings of the table (3 + 2 for Source), while the others count on their own and may overlap
// them: a fuzzy entry that is applied counts as translated and as fuzzy. Nine plain ints follow
// one another, so two swapped arguments still compile.
std::string counts(int translated, int untranslated, int fuzzy, int moved, int stale, int conflicts,
                   int unencodable, int placeholders = 0, int empty = 0)
{
    return "translated: " + std::to_string(translated) +
           "\nuntranslated: " + std::to_string(untranslated) + "\nfuzzy: " + std::to_string(fuzzy) +
           "\nmoved: " + std::to_string(moved) + "\nstale: " + std::to_string(stale) +
           "\nconflicts: " + std::to_string(conflicts) +
           "\nunencodable: " + std::to_string(unencodable) +
           "\nplaceholders: " + std::to_string(placeholders) + "\nempty: " + std::to_string(empty) +
           "\n";
}

// What a string gets when no entry is applied to it is the point of several rows. Without --onto
// it keeps the source text: in "plain", string 1 stays "No" and string 4 stays "Load", as its
// entry is fuzzy. With --onto it takes the old table's text, so string 1 becomes "Non", yet it
// still counts as untranslated; string 3 has an entry, and "Quitter" replaces the old "Sortir".
// With --fuzzy, "Charger" is applied and the counts go from 3 and 2 to 4 and 1, while fuzzy stays
// 1.
TEST(PoCommands, ImportWritesTheTranslatedTable)
{
    // Literals with inner NULs need the s suffix, or they would end at the first one. Expected
    // .dat tables close with two NULs, the last string's own and one more. A literal is split
    // after a hex escape that a letter from a to f follows, since the escape would otherwise
    // swallow it. "unencodable" counts strings, not characters: string 1 of the Russian row loses
    // both quotation marks and adds 1. In the placeholder row the fuzzy entry for the empty text
    // is passed over, so it raises "empty" to 1 and leaves "fuzzy" at 0.
    const Case cases[] = {
        {"plain",
         {{"eng.txt", Source}, {"fr.po", Catalogue}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         0,
         counts(3, 2, 1, 1, 1, 0, 0),
         "",
         "fra.txt",
         "Oui\r\nNo\r\nOui\r\nQuitter\r\nLoad\r\n"},
        {"--fuzzy",
         {{"eng.txt", Source}, {"fr.po", Catalogue}},
         {"po-import", "--fuzzy", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         0,
         counts(4, 1, 1, 1, 1, 0, 0),
         "",
         "fra.txt",
         "Oui\r\nNo\r\nOui\r\nQuitter\r\nCharger\r\n"},
        {"--onto an existing translation, CR LF catalogue",
         {{"eng.txt", Source},
          {"old.txt", "Oui\r\nNon\r\nOui\r\nSortir\r\nLoad\r\n"},
          {"fr.po", mhs::crlf(Catalogue)}},
         {"po-import", "--onto", "{dir}/old.txt", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         0,
         counts(3, 2, 1, 1, 1, 0, 0),
         "",
         "fra.txt",
         "Oui\r\nNon\r\nOui\r\nQuitter\r\nLoad\r\n"},
        {"strings data in and out, code pages by option",
         {{"gtext_eng.dat", "Yes\0No\0Yes\0Quit\0Load\0"s},
          {"fr.po", Header + "#: guitext:1\nmsgid \"No\"\nmsgstr \"Non \xC3\xA9\xE2\x82\xAC\"\n"}},
         {"po-import", "--output-codepage=850", "{dir}/gtext_eng.dat", "{dir}/fr.po",
          "{dir}/gtext_fra.dat"},
         0,
         counts(1, 4, 0, 0, 0, 0, 1),
         "mhstrings-cli: warning: code page 850 cannot hold every character of strings 1\n",
         "gtext_fra.dat",
         "Yes\0Non \x82?\0Yes\0Quit\0Load\0\0"s},
        {"plural entries and conflicts are reported",
         {{"eng.txt", Source},
          {"fr.po", Header + "#: guitext:3\nmsgid \"Quit\"\nmsgid_plural \"Quits\"\n"
                             "msgstr[0] \"Q\"\nmsgstr[1] \"Qs\"\n\n"
                             "#: guitext:0\nmsgid \"Yes\"\nmsgstr \"Oui\"\n\n"
                             "#: guitext:0\nmsgctxt \"other\"\nmsgid \"Yes\"\nmsgstr \"Si\"\n"}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.csv"},
         0,
         counts(1, 4, 0, 0, 0, 1, 0),
         "mhstrings-cli: warning: 1 plural entries skipped: the table has no plural forms\n"
         "mhstrings-cli: warning: strings translated differently by two entries, the first "
         "kept: 0\n",
         "fra.csv",
         ",Text\r\n0,Oui\r\n1,No\r\n2,Yes\r\n3,Quit\r\n4,Load\r\n"},
        // The first failing command of the round trip issue, after msgmerge: the one-off
        // translation of string 0 is obsolete, and still names its string.
        {"a string's own context, obsolete, overrides the plain entry",
         {{"s.dat", "OK\0OK\0OK\0"s},
          {"s.fr.po", Header + "#: guitext:0 guitext:1 guitext:2\nmsgctxt \"\"\nmsgid \"OK\"\n"
                               "msgstr \"Oui\"\n\n"
                               "#~ msgctxt \"guitext:0\"\n#~ msgid \"OK\"\n#~ msgstr \"Bien\"\n"}},
         {"po-import", "{dir}/s.dat", "{dir}/s.fr.po", "{dir}/o.dat"},
         0,
         counts(3, 0, 0, 0, 0, 0, 0),
         "",
         "o.dat",
         "Bien\0Oui\0Oui\0\0"s},
        {"placeholders, the empty text and a line break into .txt are warned",
         {{"eng.txt", "Hello, %s!\r\n\r\nBye\r\n"},
          {"fr.po", Header + "#: guitext:0\nmsgid \"Hello, %s!\"\nmsgstr \"Bonjour %d\"\n\n"
                             "#, fuzzy\n#: guitext:1\nmsgctxt \"\"\nmsgid \"\"\n"
                             "msgstr \"Project-Id-Version: \\n\"\n\n"
                             "#: guitext:2\nmsgid \"Bye\"\nmsgstr \"Au\\nrevoir\"\n"}},
         {"po-import", "--fuzzy", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         0,
         counts(2, 1, 0, 0, 0, 0, 0, 1, 1),
         "mhstrings-cli: warning: translations whose printf directives differ from the "
         "source's, applied (a wrong directive can crash the game): strings 0\n"
         "mhstrings-cli: warning: 1 entry translates the empty text, passed over: an empty "
         "string has nothing to translate\n"
         "mhstrings-cli: warning: 1 string holds a line break and will be read back as "
         "several: string 2\n",
         "fra.txt",
         "Bonjour %d\r\n\r\nAu\nrevoir\r\n"},
        // The Russian encoding by the output's name: Latin letters typed for its look-alikes
        // are no loss and keep a directive ("%с" is "%c"); « and » are lost.
        {"the Russian encoding holds ASCII and its letters",
         {{"gtext_eng.dat", "Inventory\0Quote %s\0Letter %c\0"s},
          {"ru.po", Header + "#: guitext:0\nmsgid \"Inventory\"\nmsgstr \"Inventory\"\n\n"
                             "#: guitext:1\nmsgid \"Quote %s\"\nmsgstr \"\xC2\xAB%s\xC2\xBB\"\n\n"
                             "#: guitext:2\nmsgid \"Letter %c\"\n"
                             "msgstr \"\xD0\x91\xD1\x83\xD0\xBA\xD0\xB2\xD0\xB0 %\xD1\x81\"\n"}},
         {"po-import", "{dir}/gtext_eng.dat", "{dir}/ru.po", "{dir}/gtext_rus.dat"},
         0,
         counts(3, 0, 0, 0, 0, 0, 1),
         "mhstrings-cli: warning: code page -1 cannot hold every character of strings 1\n",
         "gtext_rus.dat",
         "Inventory\0?%s?\0\xB1y\x9E\xCE"
         "a %c\0\0"s},
        // A Russian source loads its Latin words with look-alikes ("Мurkhоld"): a msgid typed
        // with Latin letters still names its string.
        {"a Russian source's look-alikes are the msgid's Latin letters",
         {{"gtext_rus.dat", "Murkhold\0Cancel\0"s},
          {"ru.po", Header +
                        "#: guitext:0\nmsgid \"Murkhold\"\n"
                        "msgstr \"\xD0\x9C\xD1\x83\xD1\x80\xD1\x85\xD0\xBE\xD0\xBB\xD0\xB4\"\n\n"
                        "#: guitext:1\nmsgid \"Cancel\"\n"
                        "msgstr \"\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0\"\n"}},
         {"po-import", "{dir}/gtext_rus.dat", "{dir}/ru.po", "{dir}/out.dat"},
         0,
         counts(2, 0, 0, 0, 0, 0, 0),
         "",
         "out.dat",
         "Mypxo\x9F\xD0\0O\xDB\xA6"
         "e\xA7"
         "a\0\0"s},
        // File names are the bytes given.
        {"a catalogue whose name is not UTF-8",
         {{"eng.txt", Source}, {"\xE9t\xE9.po", Catalogue}},
         {"po-import", "{dir}/eng.txt", "{dir}/\xE9t\xE9.po", "{dir}/fra.txt"},
         0,
         counts(3, 2, 1, 1, 1, 0, 0),
         "",
         "fra.txt",
         "Oui\r\nNo\r\nOui\r\nQuitter\r\nLoad\r\n"},
    };
    for (const Case &c : cases)
        check(c);
}

// Exit status 1 goes with files that can't be read, written or paired, 2 with a code page the
// program does not support, the same status that usage errors get. Standard output stays empty in
// these rows, so a failed import prints no counts. Each message names the file at fault, which
// tells a caller whether the source, the catalogue, the paired table or the output stopped the
// run.
TEST(PoCommands, FailuresLeaveOutputAlone)
{
    const Case cases[] = {
        {"syntax error",
         {{"eng.txt", Source}, {"fr.po", Header + "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\n"}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: {dir}/fr.po:7: missing 'msgstr' section\n",
         "fra.txt",
         std::nullopt,
         true},
        // Catalogues that msgfmt --check refuses.
        {"a domain directive",
         {{"eng.txt", Source},
          {"fr.po", Header + "msgid \"Yes\"\nmsgstr \"Oui\"\n\ndomain \"other\"\n"
                             "msgid \"No\"\nmsgstr \"Non\"\n"}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: {dir}/fr.po:8: 'domain \"other\"' directive: the catalogue must hold "
         "one domain only\n",
         "fra.txt"},
        {"no header, bytes that are not UTF-8",
         {{"eng.txt", Source}, {"fr.po", "msgid \"Yes\"\nmsgstr \"\xC9t\xE9\"\n"}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: {dir}/fr.po:2: invalid multibyte sequence (a catalogue without a "
         "charset in its header is read as UTF-8)\n",
         "fra.txt"},
        // A catalogue is read as any INPUT: a FIFO would hang, /dev/zero never end.
        {"a FIFO catalogue",
         {{"eng.txt", Source}, {"fr.po|", ""}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"{dir}/fr.po\": Not a regular file\n",
         "fra.txt"},
        {"/dev/null as the catalogue",
         {{"eng.txt", Source}},
         {"po-import", "{dir}/eng.txt", "/dev/null", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"/dev/null\": Not a regular file\n",
         "fra.txt"},
        {"/dev/zero as the catalogue",
         {{"eng.txt", Source}},
         {"po-import", "{dir}/eng.txt", "/dev/zero", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"/dev/zero\": Not a regular file\n",
         "fra.txt"},
        // Tables paired by number must hold as many strings: after a game update they do not.
        {"--onto a table of another length",
         {{"new_eng.txt", Source}, {"old_fra.txt", "Oui\r\nNon\r\n"}, {"fr.po", Catalogue}},
         {"po-import", "--onto", "{dir}/old_fra.txt", "{dir}/new_eng.txt", "{dir}/fr.po",
          "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: \"{dir}/new_eng.txt\" holds 5 strings and \"{dir}/old_fra.txt\" 2: "
         "tables are paired by number, so nothing was written (after a game update, "
         "mhstrings-cli update OLD_SOURCE TRANSLATION NEW_SOURCE OUTPUT carries a translation "
         "over to the new source string by string)\n",
         "fra.txt",
         std::nullopt,
         true},
        {"export: tables of different lengths",
         {{"new_eng.dat", "New\0Yes\0No\0"s}, {"old_fra.dat", "Oui\0Non\0"s}},
         {"po-export", "{dir}/new_eng.dat", "{dir}/old_fra.dat", "{dir}/fr.po"},
         1,
         "",
         "mhstrings-cli: \"{dir}/new_eng.dat\" holds 3 strings and \"{dir}/old_fra.dat\" 2: "
         "tables are paired by number, so nothing was written (after a game update, "
         "mhstrings-cli update OLD_SOURCE TRANSLATION NEW_SOURCE OUTPUT carries a translation "
         "over to the new source string by string)\n",
         "fr.po",
         std::nullopt,
         true},
        {"missing catalogue",
         {{"eng.txt", Source}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"{dir}/fr.po\": No such file or directory\n",
         "fra.txt"},
        {"missing source",
         {{"fr.po", Catalogue}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"{dir}/eng.txt\": No such file or directory\n",
         "fra.txt",
         std::nullopt,
         true},
        {"source without strings",
         {{"eng.dat", ""}, {"fr.po", Catalogue}},
         {"po-import", "{dir}/eng.dat", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: \"{dir}/eng.dat\" holds no strings\n",
         "fra.txt"},
        {"output is a directory",
         {{"eng.txt", Source}, {"fr.po", Catalogue}, {"fra.txt/", ""}},
         {"po-import", "{dir}/eng.txt", "{dir}/fr.po", "{dir}/fra.txt"},
         1,
         "",
         "mhstrings-cli: Unable to create file \"{dir}/fra.txt\": Is a directory\n"},
        {"export: missing translation",
         {{"eng.txt", Source}},
         {"po-export", "{dir}/eng.txt", "{dir}/fra.txt", "{dir}/fr.po"},
         1,
         "",
         "mhstrings-cli: Unable to open file \"{dir}/fra.txt\": No such file or directory\n",
         "fr.po",
         std::nullopt,
         true},
        {"export: unsupported code page, before reading",
         {},
         {"po-export", "--translation-codepage", "12345", "{dir}/eng.txt", "{dir}/fra.dat",
          "{dir}/fr.po"},
         2,
         "",
         "mhstrings-cli: Code page 12345 is not supported\n",
         "fr.po",
         std::nullopt,
         true},
        {"import: unsupported output code page",
         {{"eng.txt", Source}, {"fr.po", Catalogue}},
         {"po-import", "--output-codepage", "54321", "{dir}/eng.txt", "{dir}/fr.po",
          "{dir}/fra.dat"},
         2,
         "",
         "mhstrings-cli: Code page 54321 is not supported\n",
         "fra.dat",
         std::nullopt,
         true},
    };
    for (const Case &c : cases)
        check(c);
}

// None of the files named here exist, so a command that opened one before checking its arguments
// would print another message and exit with 1 instead of 2.
TEST(PoCommands, UsageErrorsExitWithTwo)
{
    // Options belong to one command: --language is unknown to po-import and --fuzzy to po-export.
    // Values are tried both as a separate argument and after "=", and --onto stands last once,
    // where no value is left for it. The ending is checked for each role, with the role's name in
    // the message; po-export refuses fr.pot as OUTPUT, though convert writes a template under
    // either ending. The line break inside the refused language comes back unescaped in the
    // message.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"po-import", "a.txt", "fr.po"}, "po-import needs SOURCE, PO and OUTPUT (see --help)"},
        {{"po-export", "a.txt", "b.txt"},
         "po-export needs SOURCE, TRANSLATION and OUTPUT.po (see --help)"},
        {{"po-import", "--language", "fr", "a.txt", "fr.po", "b.txt"},
         "unknown option \"--language\""},
        {{"po-export", "--fuzzy", "a.txt", "b.txt", "fr.po"}, "unknown option \"--fuzzy\""},
        {{"po-import", "a.txt", "fr.po", "b.txt", "--onto"}, "--onto needs a value"},
        {{"po-import", "a.txt", "fr.po", "b.pot"},
         "\"b.pot\": OUTPUT must end in .dat, .txt or .csv"},
        {{"po-import", "a.po", "fr.po", "b.txt"},
         "\"a.po\": SOURCE must end in .dat, .txt or .csv"},
        {{"po-import", "--onto", "t.pot", "a.txt", "fr.po", "b.txt"},
         "\"t.pot\": TABLE must end in .dat, .txt or .csv"},
        {{"po-export", "a.txt", "b.txt", "fr.pot"}, "\"fr.pot\": OUTPUT must end in .po"},
        {{"po-export", "a.txt", "b", "fr.po"}, "\"b\": TRANSLATION must end in .dat, .txt or .csv"},
        {{"po-export", "--codepage=x", "a.txt", "b.txt", "fr.po"},
         "--codepage needs a number from -1 to 65535, not \"x\""},
        // Written into the header as it stands, anything else could add a field.
        {{"po-export", "--language", "fr\r\nX-Evil: 1", "a.txt", "b.txt", "fr.po"},
         "--language takes a language code such as fr, pt_BR or sr@latin, not \"fr\r\nX-Evil: "
         "1\""},
        {{"po-export", "--language=French", "a.txt", "b.txt", "fr.po"},
         "--language takes a language code such as fr, pt_BR or sr@latin, not \"French\""},
    };
    QTemporaryDir temporary;
    for (const auto &[arguments, message] : cases) {
        const CliRun run = runCli(arguments, temporary.path().toStdString());
        // The expected message is printed on failure because it is what tells the rows apart: the
        // loop sets no trace of its own.
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mhstrings-cli: " + message + "\n");
    }
}

// The bytes after the header's date line, which holds the time of the run.
std::string afterDate(const std::string &catalogue)
{
    // What stands before the date line is cut off as well, so a caller that cares about the start
    // of the catalogue has to check it separately.
    const std::size_t date = catalogue.find("\"POT-Creation-Date: ");
    // A catalogue without the date line comes back whole, so a comparison with the expected rest
    // fails and shows the full text. The same happens if no line break follows the date: find
    // gives npos, npos + 1 wraps to 0, and substr(0) is everything.
    return date == std::string::npos ? catalogue : catalogue.substr(catalogue.find('\n', date) + 1);
}

// Exports a pair of tables, then imports the catalogue onto the same source and expects the
// translation's bytes again. The import reads the ru.po left by the second export, so the steps
// depend on their order.
TEST(PoCommands, ExportThenImportIsTheRoundTrip)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    writeFile(dir + "/gtext_eng.dat", "Yes\0No\0Yes\0Quit\0Load\0"s);
    // The translation in its own code page (1251 by option).
    writeFile(dir + "/gtext_rus.dat", "\xC4\xE0\0\xCD\xE5\xF2\0\xC4\xE0\0Quit\0Load\0"s);

    // The name gtext_rus.dat would select the game's own Russian encoding; the option has to win,
    // or the 1251 bytes would be decoded as other letters. The name still supplies the catalogue's
    // language, as the "Language: ru" line expected below shows.
    CliRun run = runCli({"po-export", "--codepage", "850", "--translation-codepage", "1251",
                         dir + "/gtext_eng.dat", dir + "/gtext_rus.dat", dir + "/ru.po"},
                        dir);
    EXPECT_EQ(run.exitCode, 0);
    // Five strings make four entries: strings 0 and 2 share both source and translation, so one
    // entry refers to both.
    EXPECT_EQ(run.out, "entries: 4\n");
    EXPECT_EQ(run.err, "");
    const std::string catalogue = readFile(dir + "/ru.po");
    // Compared byte for byte, line ends included: lines end in CR LF except the last line of the
    // header and of each entry, which ends in a bare LF before the blank CR LF line. "Quit" and
    // "Load" are the same in both tables, so they are written with an empty msgstr, as
    // untranslated.
    EXPECT_EQ(
        afterDate(catalogue),
        "\"PO-Revision-Date: \\n\"\r\n\"Last-Translator: \\n\"\r\n\"Language-Team: \\n\"\r\n"
        "\"Language: ru\\n\"\r\n\"MIME-Version: 1.0\\n\"\r\n"
        "\"Content-Type: text/plain; charset=utf-8\\n\"\r\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n\r\n"
        "#: guitext:0 guitext:2\r\nmsgctxt \"\"\r\nmsgid \"Yes\"\r\n"
        "msgstr \"\xD0\x94\xD0\xB0\"\n\r\n"
        "#: guitext:1\r\nmsgctxt \"\"\r\nmsgid \"No\"\r\nmsgstr \"\xD0\x9D\xD0\xB5\xD1\x82\"\n\r\n"
        "#: guitext:3\r\nmsgctxt \"\"\r\nmsgid \"Quit\"\r\nmsgstr \"\"\n\r\n"
        "#: guitext:4\r\nmsgctxt \"\"\r\nmsgid \"Load\"\r\nmsgstr \"\"\n\r\n");

    // --language wins over the name.
    run = runCli({"po-export", "--language=uk", "--translation-codepage", "1251",
                  dir + "/gtext_eng.dat", dir + "/gtext_rus.dat", dir + "/ru.po"},
                 dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(readFile(dir + "/ru.po").find("\"Language: uk\\n\"\r\n"), std::string::npos);

    // Back onto the source, in the translation's code page: the same strings.
    run = runCli({"po-import", "--output-codepage", "1251", dir + "/gtext_eng.dat", dir + "/ru.po",
                  dir + "/back.dat"},
                 dir);
    EXPECT_EQ(run.exitCode, 0);
    // Strings 0, 1 and 2 have a translation; 3 and 4 come from an empty msgstr and fall back to
    // the source text, which is what the translation held there anyway. That is why the table
    // survives although the catalogue does not record those two.
    EXPECT_EQ(run.out, counts(3, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(run.err, "");
    // Equal to the gtext_rus.dat written above but for one more NUL at the end, which the
    // converter adds and the input here lacks.
    EXPECT_EQ(readFile(dir + "/back.dat"), "\xC4\xE0\0\xCD\xE5\xF2\0\xC4\xE0\0Quit\0Load\0\0"s);
}

// Both problems are only warned about: the exit status is 0 and all three entries are written.
TEST(PoCommands, ExportWarnsOfWhatGettextRefuses)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    // String 0 ends in a line break here and not in the translation, which is the difference
    // reported. It is quoted because it holds line breaks; unquoted, they would end the record.
    writeFile(dir + "/eng.csv", ",Text\r\n0,\"Two\nlines\n\"\r\n1,Caf\xC3\xA9\r\n2,ok\r\n");
    // In string 1 the byte E9 opens a three-byte UTF-8 sequence, but the record ends right after
    // it, so the text is invalid; the source's C3 A9 is a complete sequence. String 2 differs from
    // its source in wording alone and must appear in neither warning.
    writeFile(dir + "/fra.csv", ",Text\r\n0,Deux lignes\r\n1,Caf\xE9\r\n2,d'accord\r\n");
    const CliRun run =
        runCli({"po-export", dir + "/eng.csv", dir + "/fra.csv", dir + "/fr.po"}, dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "entries: 3\n");
    EXPECT_EQ(run.err,
              "mhstrings-cli: warning: translations that differ from their source in a leading or "
              "trailing line break, which msgfmt --check refuses: strings 0\n"
              "mhstrings-cli: warning: texts that are not valid UTF-8, which gettext's tools "
              "refuse: strings 1\n");
    // The text is exported as it is, mismatch included: the msgid keeps its final line break as an
    // escape, and none is added to the msgstr to please msgfmt.
    EXPECT_NE(readFile(dir + "/fr.po").find("msgid \"Two\\nlines\\n\"\r\nmsgstr \"Deux lignes\"\n"),
              std::string::npos);
}

// A Russian table loads the source's Latin words with Cyrillic look-alikes in them: still
// the source's text, so written untranslated.
TEST(PoCommands, ExportOfARussianTableTakesTheLookAlikesAsTheSourceText)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    // The s suffix keeps both strings; a plain literal would end at the NUL after "Inventory".
    writeFile(dir + "/gtext_eng.dat", "Inventory\0Cancel\0"s);
    // "Inventory" and "Отмена" in the game's bytes.
    writeFile(dir + "/gtext_rus.dat", "Inventory\0O\xDB\xA6"
                                      "e\xA7"
                                      "a\0"s);
    // No code page is given, so the Russian encoding has to come from the name gtext_rus.dat.
    // Renaming the file would change what this test covers.
    const CliRun run =
        runCli({"po-export", dir + "/gtext_eng.dat", dir + "/gtext_rus.dat", dir + "/ru.po"}, dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "entries: 2\n");
    const std::string po = readFile(dir + "/ru.po");
    // If the look-alikes were compared as they load, the two texts would differ and msgstr would
    // hold a mixed-script "Inventory" instead of being empty.
    EXPECT_NE(po.find("msgid \"Inventory\"\r\nmsgstr \"\"\n"), std::string::npos) << po;
    // The other side of the same rule: in a real translation the shared letters must come out
    // Cyrillic. "Отмена" is six bytes in the table, three of them the ASCII O, e and a, and the
    // UTF-8 expected here has the Cyrillic letter for each.
    EXPECT_NE(
        po.find(
            "msgid \"Cancel\"\r\nmsgstr \"\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0\"\n"),
        std::string::npos)
        << po;
}

// The two names must give the same template, so a .po written by convert has empty translations,
// unlike one written by po-export.
TEST(PoCommands, ConvertWritesTheTemplateUnderAPoName)
{
    QTemporaryDir temporary;
    const std::string dir = temporary.path().toStdString();
    writeFile(dir + "/in.txt", "Yes\r\nNo\r\nYes\r\n");
    for (const char *name : {"/out.pot", "/out.po"}) {
        const CliRun run = runCli({"convert", dir + "/in.txt", dir + name}, dir);
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.err, "");
    }
    const std::string po = readFile(dir + "/out.po");
    // rfind with position 0 tests the beginning alone: it gives 0 if the catalogue starts with
    // this text and npos otherwise. Needed because afterDate drops these lines from the comparison
    // that follows.
    EXPECT_EQ(po.rfind("msgid \"\"\r\nmsgstr \"\"\r\n", 0), 0u);
    // The two files come from separate runs whose creation times may differ, so only what follows
    // the date can be compared.
    EXPECT_EQ(afterDate(po), afterDate(readFile(dir + "/out.pot")));
    EXPECT_NE(po.find("#: guitext:0 guitext:2\r\nmsgctxt \"\"\r\nmsgid \"Yes\"\r\nmsgstr \"\"\n"),
              std::string::npos);
}

// Looks for pieces of the help, so other text may change freely, but the usage pieces span a line
// break and fail if the indentation of the second line changes.
TEST(PoCommands, HelpDescribesThem)
{
    QTemporaryDir temporary;
    const CliRun help = runCli({"--help"}, temporary.path().toStdString());
    EXPECT_EQ(help.exitCode, 0);
    for (const char *text :
         {"mhstrings-cli po-import [--codepage N] [--output-codepage M] [--fuzzy]\n"
          "                     [--onto TABLE] SOURCE PO OUTPUT\n",
          "mhstrings-cli po-export [--codepage N] [--translation-codepage M]\n"
          "                     [--language CODE] SOURCE TRANSLATION OUTPUT.po\n",
          "  --onto TABLE ", "  --language CODE ", ".pot, .po (the template under that name)"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

} // namespace
