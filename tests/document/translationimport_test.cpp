#include "lineends.h"
#include "potformat.h"
#include "translationimport.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

// gettext takes the entry with an empty msgid and no context as the header, and the charset is
// declared there. The blank line at the end lets entries be appended directly.
const std::string Header = "msgid \"\"\nmsgstr \"\"\n"
                           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// translated, untranslated, fuzzy, moved, stale, conflicts, unencodable, plural, placeholders,
// empty source
using Counts = std::array<std::size_t, 10>;
Counts countsOf(const TranslationImportCounts &c)
{
    return {c.translated, c.untranslated, c.fuzzy,  c.moved,        c.stale,
            c.conflicts,  c.unencodable,  c.plural, c.placeholders, c.emptySource};
}

// "Yes" stands at 0 and 2 to test repeated texts, and string 4 is empty. With seven strings,
// translated and untranslated add up to 7 in each row that is applied.
const Texts Source = {"Yes", "No", "Yes", "Quit", "", "Load", "Save"};

TEST(TranslationImport, AppliesEntriesByTheirRules)
{
    struct Case
    {
        const char *name;
        std::string entries; // after the header, LF
        Texts texts;
        Counts counts;
        bool fuzzy = false;
        std::vector<std::size_t> conflicts = {};
    };
    const Case cases[] = {
        {"header only", "", Source, {0, 7, 0, 0, 0, 0, 0, 0}},
        {"references that hold",
         "#: guitext:0 guitext:2\nmsgctxt \"\"\nmsgid \"Yes\"\nmsgstr \"Oui\"\n\n"
         "#: guitext:1\nmsgid \"No\"\nmsgstr \"Non\"\n",
         {"Oui", "Non", "Oui", "Quit", "", "Load", "Save"},
         {3, 4, 0, 0, 0, 0, 0, 0}},
        {"references wrapped over lines",
         "#: guitext:0\n#: guitext:2\nmsgid \"Yes\"\nmsgstr \"Oui\"\n",
         {"Oui", "No", "Oui", "Quit", "", "Load", "Save"},
         {2, 5, 0, 0, 0, 0, 0, 0}},
        {"empty msgstr keeps the text",
         "#: guitext:0 guitext:2\nmsgid \"Yes\"\nmsgstr \"\"\n",
         Source,
         {0, 7, 0, 0, 0, 0, 0, 0}},
        {"fuzzy skipped",
         "#, fuzzy\n#: guitext:5\nmsgid \"Load\"\nmsgstr \"Charger\"\n",
         Source,
         {0, 7, 1, 0, 0, 0, 0, 0}},
        {"fuzzy applied when asked",
         "#, fuzzy\n#: guitext:5\nmsgid \"Load\"\nmsgstr \"Charger\"\n",
         {"Yes", "No", "Yes", "Quit", "", "Charger", "Save"},
         {1, 6, 1, 0, 0, 0, 0, 0},
         true},
        {"obsolete never",
         "#~ msgid \"Load\"\n#~ msgstr \"Charger\"\n",
         Source,
         {0, 7, 0, 0, 0, 0, 0, 0},
         true},
        {"plural skipped",
         "#: guitext:6\nmsgid \"Save\"\nmsgid_plural \"Saves\"\nmsgstr[0] \"Sauver\"\n"
         "msgstr[1] \"Sauvers\"\n",
         Source,
         {0, 7, 0, 0, 0, 0, 0, 1}},
        // An empty string has nothing to translate, whatever the catalogue says of it.
        {"the empty text is never translated",
         "#: guitext:4\nmsgctxt \"\"\nmsgid \"\"\nmsgstr \"(vide)\"\n\n"
         "msgctxt \"guitext:4\"\nmsgid \"\"\nmsgstr \"(rien)\"\n",
         Source,
         {0, 7, 0, 0, 0, 0, 0, 0, 0, 2}},
        // What msgmerge's fuzzy matching makes of a template's entry for the empty text.
        {"the header matched to the empty text, even with --fuzzy",
         "#, fuzzy\n#: guitext:4\nmsgctxt \"\"\nmsgid \"\"\n"
         "msgstr \"Project-Id-Version: \\nLanguage: fr\\n\"\n",
         Source,
         {0, 7, 0, 0, 0, 0, 0, 0, 0, 1},
         true},
        {"stale reference, text found elsewhere: moved",
         "#: guitext:1\nmsgid \"Quit\"\nmsgstr \"Quitter\"\n",
         {"Yes", "No", "Yes", "Quitter", "", "Load", "Save"},
         {1, 6, 0, 1, 0, 0, 0, 0}},
        {"one stale reference of two: every string with the text",
         "#: guitext:0 guitext:5\nmsgid \"Yes\"\nmsgstr \"Oui\"\n",
         {"Oui", "No", "Oui", "Quit", "", "Load", "Save"},
         {2, 5, 0, 1, 0, 0, 0, 0}},
        {"reference past the end",
         "#: guitext:7\nmsgid \"Save\"\nmsgstr \"Sauver\"\n\n"
         "#: guitext:700\nmsgid \"Gone\"\nmsgstr \"Parti\"\n",
         {"Yes", "No", "Yes", "Quit", "", "Load", "Sauver"},
         {1, 6, 0, 1, 1, 0, 0, 0}},
        {"no reference: by its text",
         "msgid \"No\"\nmsgstr \"Non\"\n\n#: other.c:3\nmsgid \"Edit\"\nmsgstr \"Editer\"\n",
         {"Yes", "Non", "Yes", "Quit", "", "Load", "Save"},
         {1, 6, 0, 1, 1, 0, 0, 0}},
        {"conflicts: the first entry wins",
         "#: guitext:0 guitext:2\nmsgctxt \"\"\nmsgid \"Yes\"\nmsgstr \"Oui\"\n\n"
         "#: guitext:2\nmsgctxt \"other\"\nmsgid \"Yes\"\nmsgstr \"Si\"\n\n"
         "#: guitext:1\nmsgctxt \"\"\nmsgid \"No\"\nmsgstr \"Non\"\n\n"
         "#: guitext:1\nmsgctxt \"again\"\nmsgid \"No\"\nmsgstr \"Non\"\n",
         {"Oui", "Non", "Oui", "Quit", "", "Load", "Save"},
         {3, 4, 0, 0, 0, 1, 0, 0},
         false,
         {2}},
        // A context "guitext:N" names string N: it comes before the plain entry there, which
        // is no conflict, with references, without, or obsolete as msgmerge leaves it.
        {"a string's own context with references",
         "#: guitext:0 guitext:2\nmsgctxt \"\"\nmsgid \"Yes\"\nmsgstr \"Oui\"\n\n"
         "#: guitext:2\nmsgctxt \"guitext:2\"\nmsgid \"Yes\"\nmsgstr \"Si\"\n",
         {"Oui", "No", "Si", "Quit", "", "Load", "Save"},
         {2, 5, 0, 0, 0, 0, 0, 0}},
        {"a string's own context before the plain entry, references lost",
         "msgctxt \"guitext:0\"\nmsgid \"Yes\"\nmsgstr \"Si\"\n\n"
         "msgctxt \"\"\nmsgid \"Yes\"\nmsgstr \"Oui\"\n",
         {"Si", "No", "Oui", "Quit", "", "Load", "Save"},
         {2, 5, 0, 1, 0, 0, 0, 0}},
        {"a string's own context made obsolete by msgmerge",
         "#: guitext:0 guitext:2\nmsgctxt \"\"\nmsgid \"Yes\"\nmsgstr \"Oui\"\n\n"
         "#~ msgctxt \"guitext:2\"\n#~ msgid \"Yes\"\n#~ msgstr \"Si\"\n",
         {"Oui", "No", "Si", "Quit", "", "Load", "Save"},
         {2, 5, 0, 0, 0, 0, 0, 0}},
        {"a string's own context, fuzzy and obsolete, applied when asked",
         "#, fuzzy\n#~ msgctxt \"guitext:5\"\n#~ msgid \"Load\"\n#~ msgstr \"Charger\"\n",
         {"Yes", "No", "Yes", "Quit", "", "Charger", "Save"},
         {1, 6, 1, 0, 0, 0, 0, 0},
         true},
        {"a string's own context untranslated keeps it from the plain entry",
         "#: guitext:0 guitext:2\nmsgctxt \"\"\nmsgid \"Yes\"\nmsgstr \"Oui\"\n\n"
         "#: guitext:2\nmsgctxt \"guitext:2\"\nmsgid \"Yes\"\nmsgstr \"\"\n",
         {"Oui", "No", "Yes", "Quit", "", "Load", "Save"},
         {1, 6, 0, 0, 0, 0, 0, 0}},
        // A one-off translation is never spread by its text.
        {"a string's own context whose string changed: stale",
         "#: guitext:1\nmsgctxt \"guitext:1\"\nmsgid \"Yes\"\nmsgstr \"Si\"\n\n"
         "#~ msgctxt \"guitext:70\"\n#~ msgid \"Yes\"\n#~ msgstr \"Si\"\n",
         Source,
         {0, 7, 0, 0, 2, 0, 0, 0}},
        {"a moved entry conflicts with one that holds",
         "#: guitext:3\nmsgid \"Quit\"\nmsgstr \"Quitter\"\n\n"
         "#: guitext:0\nmsgid \"Quit\"\nmsgctxt \"x\"\nmsgid \"Quit\"\nmsgstr \"Sortir\"\n",
         {}, // not read: gettext refuses the file (two msgids)
         {}},
    };
    for (const Case &c : cases) {
        for (const bool windows : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (windows ? " (CR LF)" : " (LF)"));
            const std::string text = Header + c.entries;
            if (c.texts.empty()) {
                EXPECT_THROW(readPo(windows ? crlf(text) : text, "fr.po"), PoSyntaxError);
                continue;
            }
            TranslationImportOptions options;
            options.applyFuzzy = c.fuzzy;
            const TranslationImport result =
                applyTranslation(Source, readPo(windows ? crlf(text) : text, "fr.po"), options);
            EXPECT_EQ(result.texts, c.texts);
            EXPECT_EQ(countsOf(result.counts), c.counts);
            EXPECT_EQ(result.conflictStrings, c.conflicts);
        }
    }
}

// The editor's placeholder check on every translated string: applied, and listed.
TEST(TranslationImport, ListsTranslationsWhosePlaceholdersDiffer)
{
    const StringTable source = {"Hello, %s!", "%d of %d", "%1$s by %2$s", "50%", "Bye %s"};
    const std::string po = Header + "msgid \"Hello, %s!\"\nmsgstr \"Bonjour %d\"\n\n" +
                           "msgid \"%d of %d\"\nmsgstr \"%d sur %d\"\n\n" +
                           "msgid \"%1$s by %2$s\"\nmsgstr \"%2$s : %1$s\"\n\n" +
                           "msgid \"50%\"\nmsgstr \"50 %\"\n\n" +
                           "msgid \"Bye %s\"\nmsgstr \"Au revoir\"\n";
    const TranslationImport result = applyTranslation(source, readPo(po, "fr.po"), {});
    EXPECT_EQ(result.texts[0], "Bonjour %d");
    EXPECT_EQ(result.placeholderStrings, (std::vector<std::size_t>{0, 4}));
    EXPECT_EQ(result.counts.placeholders, 2u);
}

TEST(TranslationImport, OntoAnExistingTranslation)
{
    const std::string po = Header + "#: guitext:1\nmsgid \"No\"\nmsgstr \"Non\"\n";
    // String 1 is replaced by the catalogue, strings 0, 2 and 3 keep the existing translation, and
    // 4 to 6 lie past its end and fall back to the source. Only the one string set from the
    // catalogue counts as translated.
    const StringTable existing = {"Oui", "Nein", "Oui", "Quitter"}; // shorter than the source
    const TranslationImport result =
        applyTranslation(Source, readPo(po, "fr.po"), TranslationImportOptions(), &existing);
    EXPECT_EQ(result.texts, (Texts{"Oui", "Non", "Oui", "Quitter", "", "Load", "Save"}));
    EXPECT_EQ(countsOf(result.counts), (Counts{1, 6, 0, 0, 0, 0, 0, 0}));
}

TEST(TranslationImport, CountsWhatTheCodePageCannotHold)
{
    const std::string po = Header +
                           "#: guitext:0\nmsgid \"Yes\"\nmsgstr \"\xC3\xA9t\xC3\xA9\"\n\n" +
                           "#: guitext:1\nmsgid \"No\"\nmsgstr \"\xE6\x97\xA5\"\n\n" +
                           "#: guitext:3\nmsgid \"Quit\"\nmsgstr \"\xE2\x82\xAC\"\n";
    // The three translations are "été", a Japanese character and the euro sign, for strings 0, 1
    // and 3. Code page 1252 lacks only the Japanese character, 850 lacks the euro sign too, and
    // 932 has the Japanese character but neither "é" nor the euro sign. Without a code page
    // nothing is checked.
    const struct
    {
        std::optional<int> codePage;
        std::vector<std::size_t> unencodable;
    } cases[] = {
        {std::nullopt, {}}, {65001, {}}, {1252, {1}}, {850, {1, 3}}, {932, {0, 3}},
    };
    for (const auto &c : cases) {
        TranslationImportOptions options;
        options.codePage = c.codePage;
        const TranslationImport result = applyTranslation(Source, readPo(po, "fr.po"), options);
        // The -2 only labels the case without a code page in a failure message.
        EXPECT_EQ(result.unencodableStrings, c.unencodable) << c.codePage.value_or(-2);
        EXPECT_EQ(result.counts.unencodable, c.unencodable.size());
        // The texts are the catalogue's all the same: the writer decides what to do with them.
        EXPECT_EQ(result.texts[1], "\xE6\x97\xA5");
    }
}

// Under the Russian encoding (-1) a Latin letter and its Cyrillic look-alike are one letter
// to the game: a translation typed with Latin letters is no loss and keeps its directives, a
// msgid typed so finds the source string that loads with the look-alikes; under 1251 not.
TEST(TranslationImport, UnderTheRussianEncodingLookAlikesAreTheirLatinLetters)
{
    // The Russian source as it loads: "Мurkhоld" holds Cyrillic М and о.
    const StringTable source = {"Мurkhоld", "Letter %c", "Quote %s", "Number %e"};
    const std::string po = Header + "#: guitext:0\nmsgid \"Murkhold\"\nmsgstr \"Murkhold\"\n\n" +
                           "#: guitext:1\nmsgid \"Letter %c\"\nmsgstr \"Буква %с\"\n\n" +
                           "#: guitext:2\nmsgid \"Quote %s\"\nmsgstr \"«%s»\"\n\n" +
                           "#: guitext:3\nmsgid \"Number %e\"\nmsgstr \"Число\"\n";
    const struct
    {
        int codePage;
        Counts counts;
        std::vector<std::size_t> unencodable;
        std::vector<std::size_t> placeholders;
    } cases[] = {
        // The msgid "Murkhold" holds under -1 by its reference; under 1251 it is found nowhere.
        {-1, {4, 0, 0, 0, 0, 0, 1, 0, 1, 0}, {2}, {3}},
        // Code page 1251 holds « and »: no loss there.
        {1251, {3, 1, 0, 0, 1, 0, 0, 0, 2, 0}, {}, {1, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        TranslationImportOptions options;
        options.codePage = c.codePage;
        options.sourceCodePage = c.codePage;
        const TranslationImport result = applyTranslation(source, readPo(po, "ru.po"), options);
        EXPECT_EQ(countsOf(result.counts), c.counts);
        EXPECT_EQ(result.unencodableStrings, c.unencodable);
        EXPECT_EQ(result.placeholderStrings, c.placeholders);
    }
}

// Builds one expected entry, compared byte for byte with its line ends. The texts go in unescaped,
// so callers must pass texts that need no escaping.
std::string entry(const std::string &references, const std::string &context,
                  const std::string &msgid, const std::string &msgstr)
{
    return "#: " + references + "\r\nmsgctxt \"" + context + "\"\r\nmsgid \"" + msgid +
           "\"\r\nmsgstr \"" + msgstr + "\"\n\r\n";
}

TEST(TranslationExport, GroupsLikeTheTemplateAndSplitsByTranslation)
{
    const std::string date = "2024-03-05 14:07:09";
    const Texts source = {"Yes", "No", "Yes", "Yes", "", "Quit", "No", "Same"};
    const Texts translation = {"Oui", "Non", "Si", "Oui", "", "", "Non", "Same", "extra"};
    const TranslationExport result = writeTranslation(source, translation, date, "fr");
    std::string expected;
    appendPoHeader(expected, date, "fr");
    // No entry for the empty text (string 4): msgmerge would take it for the header.
    expected += entry("guitext:0 guitext:3", "", "Yes", "Oui") +
                entry("guitext:1 guitext:6", "", "No", "Non") +
                entry("guitext:2", "guitext:2", "Yes", "Si") + entry("guitext:5", "", "Quit", "") +
                entry("guitext:7", "", "Same", "");
    EXPECT_EQ(result.bytes, expected);
    EXPECT_EQ(result.entries, 5u);
    EXPECT_EQ(result.translationOnly, 1u);
    EXPECT_NE(expected.find("\"Language-Team: \\n\"\r\n\"Language: fr\\n\"\r\n\"MIME"),
              std::string::npos);

    // The plain entry has the most frequent translation of its text, the first on a tie;
    // the others get their first string's context.
    const struct
    {
        Texts source;
        Texts translation;
        std::string entries;
    } frequent[] = {
        {{"OK", "OK", "OK"},
         {"Bien", "Oui", "Oui"},
         entry("guitext:0", "guitext:0", "OK", "Bien") +
             entry("guitext:1 guitext:2", "", "OK", "Oui")},
        {{"OK", "Cancel", "OK", "OK", "OK"},
         {"Bien", "Annuler", "Oui", "Bien", "Oui"},
         entry("guitext:0 guitext:3", "", "OK", "Bien") +
             entry("guitext:1", "", "Cancel", "Annuler") +
             entry("guitext:2 guitext:4", "guitext:2", "OK", "Oui")},
        {{"OK", "OK", "OK"},
         {"", "OK", "Oui"}, // untranslated twice: the plain entry stays untranslated
         entry("guitext:0 guitext:1", "", "OK", "") + entry("guitext:2", "guitext:2", "OK", "Oui")},
    };
    for (const auto &c : frequent) {
        std::string withHeader;
        appendPoHeader(withHeader, date, "");
        EXPECT_EQ(writeTranslation(c.source, c.translation, date, "").bytes, withHeader + c.entries)
            << testing::PrintToString(c.translation);
    }

    // Without translations it is the template.
    EXPECT_EQ(writeTranslation(source, {}, date, "").bytes, writePot(source, date));
    EXPECT_EQ(writeTranslation(source, source, date, "").bytes, writePot(source, date));

    // Line breaks that differ at either end are listed.
    const TranslationExport breaks =
        writeTranslation({"a\n", "\nb", "c\n", "d", "e"}, {"A", "B", "C\n", "\nD", ""}, date, "");
    EXPECT_EQ(breaks.lineBreakMismatches, (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_TRUE(breaks.invalidUtf8.empty());

    // Bytes that are no UTF-8 are written as they are, and listed: gettext refuses them.
    const TranslationExport invalid =
        writeTranslation({"ok", "\xE9t\xE9", "\xC3\xA9", "x", "\xED\xA0\x80"},
                         {"", "", "\xFF", "\xC3\xA9"}, date, "");
    EXPECT_EQ(invalid.invalidUtf8, (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_NE(invalid.bytes.find("msgid \"\xE9t\xE9\""), std::string::npos);
    EXPECT_THROW(readPo(invalid.bytes, "fr.po"), PoSyntaxError);
}

// A Russian table keeps the source's Latin words in the look-alike letters it loads them
// with: under -1 such a string is the source's text, written untranslated; under 1251 not.
TEST(TranslationExport, UnderTheRussianEncodingTheSourceTextWithLookAlikesIsUntranslated)
{
    const std::string date = "2024-03-05 14:07:09";
    const Texts source = {"Inventory", "Murkhold", "Cancel"};
    const Texts translation = {"Invеntоrу", "Мurkhоld", "Отмена"};
    std::string untranslated;
    appendPoHeader(untranslated, date, "ru");
    std::string translated = untranslated;
    untranslated += entry("guitext:0", "", "Inventory", "") +
                    entry("guitext:1", "", "Murkhold", "") +
                    entry("guitext:2", "", "Cancel", "Отмена");
    translated += entry("guitext:0", "", "Inventory", "Invеntоrу") +
                  entry("guitext:1", "", "Murkhold", "Мurkhоld") +
                  entry("guitext:2", "", "Cancel", "Отмена");
    EXPECT_EQ(writeTranslation(source, translation, date, "ru", -1).bytes, untranslated);
    EXPECT_EQ(writeTranslation(source, translation, date, "ru", 1251).bytes, translated);
}

TEST(TranslationExport, LanguageFromTheFileName)
{
    // An empty language means that the name gives none. Upper and lower case matter: "pt_BR" is
    // taken, "pt_br" and "FR" are not.
    const std::pair<const char *, const char *> cases[] = {
        {"fr.po", "fr"},
        {"/tmp/x/pt_BR.po", "pt_BR"},
        {"mhstrings.ja.po", "ja"},
        {"sr@latin.po", "sr@latin"},
        {"fil.po", "fil"},
        {"gtext_fra.po", ""},
        {"french.po", ""},
        {"FR.po", ""},
        {"pt_br.po", ""},
        {"f.po", ""},
        {"fr", ""},
    };
    for (const auto &[path, language] : cases)
        EXPECT_EQ(languageForPoPath(path), language) << path;
}

TEST(TranslationImport, CatalogueLanguageFromTheHeaderElseTheFileName)
{
    const auto header = [](const char *fields) {
        PoEntry entry;
        entry.msgstr = fields;
        return std::vector<PoEntry>{entry};
    };
    EXPECT_EQ(catalogueLanguage(header("Project-Id-Version: x\nLanguage: de\n"), "fr.po"), "de");
    EXPECT_EQ(catalogueLanguage(header("Language:  pt_BR \r\n"), "x.po"), "pt_BR");
    // An empty or malformed field leaves it to the file name.
    EXPECT_EQ(catalogueLanguage(header("Language: \n"), "fr.po"), "fr");
    EXPECT_EQ(catalogueLanguage(header("Language: French\n"), "x.po"), "");
    EXPECT_EQ(catalogueLanguage({}, "/tmp/ja.po"), "ja");
}

#ifdef MHS_MSGFMT_PATH
constexpr bool HaveMsgfmt = true;
#else
// gettext's msgfmt is a Linux program: the Windows build leaves its checks to the Linux one.
constexpr bool HaveMsgfmt = false;
#define MHS_MSGFMT_PATH ""
#endif

// msgfmt's verdict on a catalogue, with its messages.
std::pair<int, std::string> msgfmtCheck(const std::string &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/check.po");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // msgfmt starts. Binary mode keeps the line ends as written.
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    QProcess msgfmt;
    // msgfmt writes its complaints to the error channel; merged, they come back from the one
    // readAll below.
    msgfmt.setProcessChannelMode(QProcess::MergedChannels);
    msgfmt.start(QStringLiteral(MHS_MSGFMT_PATH),
                 {QStringLiteral("--check-format"), QStringLiteral("--check-header"),
                  QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
    // False if the program cannot be started or runs longer than a minute. The status -1 then
    // fails the callers' comparison with 0.
    if (!msgfmt.waitForFinished(60000))
        return {-1, "msgfmt did not run"};
    // Messages name the file as "check.po", wherever the temporary directory is.
    QString messages = QString::fromUtf8(msgfmt.readAll());
    messages.replace(dir.path() + QStringLiteral("/"), QString());
    return {msgfmt.exitCode(), messages.toStdString()};
}

// Tables of short texts from a few letters, so that equal texts, texts that differ in one
// letter, in case, in a blank or a line break, and empty texts all come up often; the
// translation takes each string's source text, a variant of it, or nothing.
Texts generatedSource(std::mt19937 &random, std::size_t count)
{
    // "é" is one piece of two bytes, so no text holds half a character.
    const std::string pieces[] = {"a", "b", "A", " ", "\xC3\xA9", "\"", "\\", "\t", "%s", "\r\n"};
    // Length 0 makes about a quarter of the texts empty before line breaks are added. The standard
    // leaves the distributions' algorithm open, so another library may give other tables from the
    // same seed.
    std::uniform_int_distribution<std::size_t> length(0, 3);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    Texts texts;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        // Line breaks inside and at either end, which msgfmt checks in pairs.
        if (percent(random) < 10)
            text = "\n" + text;
        // Drawn apart from the break at the start, so a text can have both.
        if (percent(random) < 10)
            text += "\n";
        texts.push_back(text);
    }
    return texts;
}

Texts generatedTranslation(std::mt19937 &random, const Texts &source)
{
    std::uniform_int_distribution<int> pick(0, 4);
    Texts texts;
    for (const std::string &text : source) {
        std::string translated = text;
        // 0 gives an empty translation and 1 the source's text, both of which the export treats as
        // untranslated. 2 changes nothing in a text without "a". The remaining 3 and 4 add a word.
        switch (pick(random)) {
        case 0:
            translated.clear();
            break;
        case 1:
            break;
        case 2: // one letter changed: near-equal translations of equal texts
            for (char &c : translated)
                c = c == 'a' ? 'o' : c;
            break;
        default: { // a word added inside, keeping the line breaks at either end
            const bool leading = !text.empty() && text.front() == '\n';
            const bool trailing = !text.empty() && text.back() == '\n';
            // The bools count as 0 or 1: "\na\n" has 3 bytes, less one at each end, which leaves
            // "a". In "\n" both ends are the same byte and would be taken off twice, so its core
            // is set to empty; the result is "\nx\n", with a break at both ends like its source.
            const std::string core =
                text == "\n" ? std::string()
                             : text.substr(leading, text.size() - leading -
                                                        (trailing && leading ? 1 : trailing));
            translated = (leading ? "\n" : "") + core + (pick(random) < 2 ? "\xE6\x97\xA5" : "x") +
                         (trailing ? "\n" : "");
        }
        }
        texts.push_back(translated);
    }
    return texts;
}

// The catalogue passes msgfmt's checks, and importing it gives the translation back.
void expectRoundTrip(const Texts &source, const Texts &translation)
{
    const std::size_t count = source.size();
    const TranslationExport exported =
        writeTranslation(source, translation, "2024-03-05 14:07:09", "fr");
    ASSERT_TRUE(exported.lineBreakMismatches.empty());
    if (HaveMsgfmt) {
        const auto [status, messages] = msgfmtCheck(exported.bytes);
        EXPECT_EQ(status, 0) << messages;
        EXPECT_EQ(messages, "");
    }

    const std::vector<PoEntry> entries = readPo(exported.bytes, "fr.po");
    // Without --onto, untranslated strings keep the source's text.
    Texts expected = source;
    std::size_t translated = 0;
    for (std::size_t i = 0; i < translation.size(); ++i) {
        // An empty source string has nothing to translate.
        if (!source[i].empty() && !translation[i].empty() && translation[i] != source[i]) {
            expected[i] = translation[i];
            ++translated;
        }
    }
    const TranslationImport plain = applyTranslation(source, entries, {});
    EXPECT_TRUE(plain.texts == StringTable(expected));
    EXPECT_EQ(countsOf(plain.counts), (Counts{translated, count - translated, 0, 0, 0, 0, 0, 0}));

    // Onto the translation itself, it comes back whole.
    Texts whole = translation;
    for (std::size_t i = whole.size(); i < count; ++i)
        whole.push_back(source[i]);
    const StringTable onto(translation);
    EXPECT_TRUE(applyTranslation(source, entries, {}, &onto).texts == StringTable(whole));
}

TEST(TranslationRoundTrip, ExportThenImportGivesTheTranslationBack)
{
    std::mt19937 random(20240305);
    for (int round = 0; round < 60; ++round) {
        // Sizes run from 1 to 90 in mixed order: round 1 gives 8, round 13 gives 91 % 90 + 1 = 2.
        const std::size_t count = 1 + static_cast<std::size_t>(round) * 7 % 90;
        const Texts source = generatedSource(random, count);
        Texts translation = generatedTranslation(random, source);
        // Round 0 has one string, so its translation becomes an empty table.
        if (round % 5 == 0)
            translation.resize(count / 2); // a translation that ends early
        // Prints both tables on a failure, so that the case can be rebuilt without the generator.
        SCOPED_TRACE("round " + std::to_string(round) + ": " + testing::PrintToString(source) +
                     " -> " + testing::PrintToString(translation));
        expectRoundTrip(source, translation);
    }
}

// Enough entries that they are written in several batches on several threads, with texts
// repeated across the batches and split by their translations.
TEST(TranslationRoundTrip, ALargeTableComesBackWhole)
{
    std::mt19937 random(21);
    // The short texts alone repeat heavily. The numbered prefix on 40000 of them makes enough
    // different texts for a large number of entries.
    Texts source = generatedSource(random, 120000);
    for (std::size_t i = 0; i < source.size(); i += 3)
        source[i] = "s" + std::to_string(i % 70000) + source[i];
    // Must follow the prefixes: a break that stood at the start of a text is now inside it, and
    // the translation has to match the changed source.
    const Texts translation = generatedTranslation(random, source);
    expectRoundTrip(source, translation);
}

TEST(TranslationExport, MsgfmtAcceptsTheSmallTables)
{
    if (!HaveMsgfmt)
        GTEST_SKIP() << "no msgfmt: gettext's tools are the Linux build's peers";
    const std::string date = "2024-03-05 14:07:09";
    const std::pair<Texts, Texts> cases[] = {
        {{}, {}},
        {{"Yes", "No", "Yes"}, {"Oui", "Non", "Si"}},
        {{"", "", "a"}, {"vide", "", "b"}},
        {{"q\"uote", "back\\slash", "two\nlines", "cr\r"},
         {"g\"uillemet", "\\", "deux\nlignes", "r\r"}},
    };
    for (const auto &[source, translation] : cases) {
        for (const char *language : {"", "fr"}) {
            const auto [status, messages] =
                msgfmtCheck(writeTranslation(source, translation, date, language).bytes);
            EXPECT_EQ(status, 0) << messages;
            // The one complaint left: no Language field when none is known.
            EXPECT_EQ(
                messages,
                *language ? "" : "check.po:2: warning: header field 'Language' missing in header\n")
                << testing::PrintToString(source);
        }
    }
}

} // namespace
} // namespace mhs
