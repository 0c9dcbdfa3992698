/*
 * Exercises the reading of gettext message catalogues in text and compiled form, the choice of a
 * language code, the search for a catalogue file by that code, and the plural rule. Catalogues are
 * written into temporary folders by writeFile, or built in memory by moBytes so that byte order
 * and damage can be set exactly. Lookups pass an identifier and the English text to translate,
 * which is expected to try the identifier first and to give back the English text when nothing
 * fits. The search tests share a fixture: put fills a make-believe program folder before found or
 * findCatalogue looks into it.
 */
#include "catalogue.h"
#include "languagesearch.h"
#include "pluralrule.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace mhs {
namespace {

// Creates the missing parent folders first, since opening a file for writing does not. A failed
// ASSERT_TRUE marks the test as failed but returns from this helper only; the calling test goes
// on. The bytes reach the disk when `file` is destroyed on return, so callers can read the path at
// once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The entry with the empty msgid carries the catalogue's header. The blank line at its end
// separates it from the entries that callers append directly.
const QByteArray poHeader = "msgid \"\"\n"
                            "msgstr \"\"\n"
                            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// A compiled catalogue of (original, translation) pairs in either byte order, as the
// format describes it; the originals must be sorted for real readers, not for this one.
QByteArray moBytes(const std::vector<std::pair<QByteArray, QByteArray>> &entries, bool bigEndian)
{
    // Writes the bytes by shifting, so the result does not depend on the machine's own byte order:
    // 28 gives 1C 00 00 00, or 00 00 00 1C when bigEndian.
    auto word = [bigEndian](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[bigEndian ? 3 - i : i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    // The header is seven words, 28 bytes, and each table has 8 bytes per entry, a length and an
    // offset. With one entry the originals' table starts at 28, the translations' at 36 and the
    // strings at 44.
    const quint32 n = static_cast<quint32>(entries.size());
    const quint32 originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
    // Word order is fixed by the format: magic number, revision, count, the offsets of both
    // tables, then size and offset of the hash table, which is left empty here.
    QByteArray head = word(0x950412de) + word(0) + word(n) + word(originals) + word(translations) +
                      word(0) + word(strings);
    QByteArray tables, data;
    QByteArray origTable, transTable;
    for (const auto &[original, translation] : entries) {
        // The offset must be taken before the text is appended to `data`. The length leaves out
        // the closing NUL, which is stored all the same.
        origTable += word(quint32(original.size())) + word(strings + quint32(data.size()));
        data += original + '\0';
    }
    // A second pass, so that all originals lie before the first translation. For the single pair
    // Open/Ouvrir the original is 4 bytes at 44, the translation 6 bytes at 49, and the whole file
    // has 56 bytes.
    for (const auto &[original, translation] : entries) {
        transTable += word(quint32(translation.size())) + word(strings + quint32(data.size()));
        data += translation + '\0';
    }
    return head + origTable + transTable + data;
}

TEST(Catalogue, TextCatalogueByReferenceContextAndEnglish)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mhstrings.fr.po"));
    // Entries are tied to an identifier either by a "#:" reference or by msgctxt, and both must
    // work. "Save" is referenced only by savemenuitem.caption, so asking for savebutton.hint can
    // succeed only through the msgid.
    writeFile(path, poHeader + "#: tstringsform.newmenuitem.caption\n"
                               "msgid \"New\"\n"
                               "msgstr \"Nouveau\"\n\n"
                               "msgctxt \"TStringsForm.ActionNew.Hint\"\n"
                               "msgid \"New file\"\n"
                               "msgstr \"Nouveau fichier\"\n\n"
                               "#: tstringsform.savemenuitem.caption\n"
                               "msgid \"Save\"\n"
                               "msgstr \"Enregistrer\"\n\n"
                               "#, fuzzy\n"
                               "#: tstringsform.fontitem.caption\n"
                               "msgid \"Font\"\n"
                               "msgstr \"Fonte douteuse\"\n\n"
                               "#: tstringsform.insertitem.caption\n"
                               "msgid \"Insert\"\n"
                               "msgstr \"\"\n\n"
                               "#~ msgid \"Old\"\n"
                               "#~ msgstr \"Ancien\"\n");
    const std::optional<Catalogue> catalogue = Catalogue::load(path);
    ASSERT_TRUE(catalogue);
    const struct
    {
        const char *identifier;
        const char *english;
        const char *expected;
    } cases[] = {
        {"tstringsform.newmenuitem.caption", "New", "Nouveau"},
        // msgctxt in any letter case.
        {"tstringsform.actionnew.hint", "New file", "Nouveau fichier"},
        // An unknown identifier falls back to the English text as msgid.
        {"tstringsform.savebutton.hint", "Save", "Enregistrer"},
        // The identifier decides even when the English text differs.
        {"tstringsform.newmenuitem.caption", "Something else", "Nouveau"},
        // Fuzzy, empty, obsolete and unknown entries leave the English text.
        {"tstringsform.fontitem.caption", "Font", "Font"},
        {"tstringsform.insertitem.caption", "Insert", "Insert"},
        {"tstringsform.olditem.caption", "Old", "Old"},
        {"tstringsform.caption", "Murkhold String Editor", "Murkhold String Editor"},
        {"tstringsform.empty.caption", "", ""},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch; the streamed
    // identifier and text tell which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(catalogue->translate(QLatin1String(c.identifier), QString::fromUtf8(c.english)),
                  QString::fromUtf8(c.expected))
            << c.identifier << " / " << c.english;
}

TEST(Catalogue, TextsInTheCharsetTheHeaderNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("koi8.po"));
    // poHeader cannot be used here because it declares UTF-8. The msgstr bytes are KOI8-R, so the
    // expected word comes out only if the header's charset is applied to the texts.
    writeFile(path, "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=KOI8-R\\n\"\n\n"
                    "msgid \"Open\"\nmsgstr \"\xef\xd4\xcb\xd2\xd9\xd4\xd8\"\n");
    const std::optional<Catalogue> catalogue = Catalogue::load(path);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->translate(QStringLiteral("a.caption"), QStringLiteral("Open")),
              QStringLiteral("Открыть"));
}

TEST(Catalogue, CompiledCatalogueInBothByteOrders)
{
    // In the compiled form a context and its msgid are joined by the byte 0x04, and plural forms
    // are separated by NUL. The length 28 covers both Japanese forms of the last entry: 12 bytes,
    // a NUL and 15 bytes.
    const std::vector<std::pair<QByteArray, QByteArray>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"tstringsform.openmenuitem.caption\x04Open", "開く"},
        {"Save", "保存"},
        {"File\0Files", QByteArray("ファイル\0ファイル群", 28)},
    };
    // fromMoData is given only the bytes, so it has to tell the byte order from the data itself.
    for (const bool bigEndian : {false, true}) {
        const std::optional<Catalogue> catalogue =
            Catalogue::fromMoData(moBytes(entries, bigEndian));
        ASSERT_TRUE(catalogue) << bigEndian;
        // The English text differs on purpose: a match can come only from the context.
        EXPECT_EQ(catalogue->translate(QStringLiteral("tstringsform.openmenuitem.caption"),
                                       QStringLiteral("Other")),
                  QStringLiteral("開く"));
        // With an unknown identifier the same entry must be found by the part after the 0x04 byte.
        EXPECT_EQ(catalogue->translate(QStringLiteral("x.caption"), QStringLiteral("Open")),
                  QStringLiteral("開く"));
        EXPECT_EQ(catalogue->translate(QStringLiteral("x.caption"), QStringLiteral("Save")),
                  QStringLiteral("保存"));
        // Only the form before the NUL may come back, not the whole stored translation.
        EXPECT_EQ(catalogue->translate(QStringLiteral("x.caption"), QStringLiteral("File")),
                  QStringLiteral("ファイル"));
    }
}

TEST(Catalogue, CompiledByMsgfmt)
{
#ifndef MHS_MSGFMT
    GTEST_SKIP() << "no msgfmt: gettext's tools are the Linux build's peers";
#else
    QTemporaryDir dir;
    const QString po = dir.filePath(QStringLiteral("ja.po"));
    const QString mo = dir.filePath(QStringLiteral("mhstrings.ja.mo"));
    writeFile(po, poHeader + "msgctxt \"tgotoform.okbutton.caption\"\n"
                             "msgid \"OK\"\n"
                             "msgstr \"了解\"\n\n"
                             "msgid \"Cancel\"\n"
                             "msgstr \"キャンセル\"\n");
    // execute waits for msgfmt and returns its exit code, or a negative value if it could not
    // start or crashed, so 0 means that the file at `mo` was written.
    ASSERT_EQ(QProcess::execute(QStringLiteral(MHS_MSGFMT), {QStringLiteral("-o"), mo, po}), 0);
    const std::optional<Catalogue> catalogue = Catalogue::load(mo);
    ASSERT_TRUE(catalogue);
    // The msgctxt was written in lower case and is asked for in mixed case, so the comparison has
    // to ignore case in the compiled form too.
    EXPECT_EQ(
        catalogue->translate(QStringLiteral("TGoToForm.OKButton.Caption"), QStringLiteral("OK")),
        QStringLiteral("了解"));
    EXPECT_EQ(catalogue->translate(QStringLiteral("treplacedialog.cancelbutton.caption"),
                                   QStringLiteral("Cancel")),
              QStringLiteral("キャンセル"));
#endif
}

// Both forms of a catalogue give every form of a plural message and the rule that picks one.
TEST(Catalogue, PluralFormsAndTheirRuleInBothForms)
{
    QTemporaryDir dir;
    const QString po = dir.filePath(QStringLiteral("mhstrings.fr.po"));
    const QString mo = dir.filePath(QStringLiteral("mhstrings.fr.mo"));
    // msgfmt does not carry "#:" references into the compiled file. The loop below therefore looks
    // entries up by msgid under an unknown identifier, which works for both files, and the
    // reference is tried afterwards on the text form alone.
    writeFile(po, "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                  "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n"
                  "#: tstringsform.count.caption\n"
                  "msgid \"%d string\"\nmsgid_plural \"%d strings\"\n"
                  "msgstr[0] \"%d cha\xC3\xAEne\"\nmsgstr[1] \"%d cha\xC3\xAEnes\"\n\n"
                  "#, fuzzy\n"
                  "msgid \"%d row\"\nmsgid_plural \"%d rows\"\n"
                  "msgstr[0] \"%d ligne\"\nmsgstr[1] \"%d lignes\"\n");
    ASSERT_EQ(QProcess::execute(QStringLiteral(MHS_MSGFMT), {QStringLiteral("-o"), mo, po}), 0);
    for (const QString &path : {po, mo}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<Catalogue> catalogue = Catalogue::load(path);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->pluralForms(), QStringLiteral("nplurals=2; plural=(n > 1);"));
        const QStringList forms{QStringLiteral("%d chaîne"), QStringLiteral("%d chaînes")};
        EXPECT_EQ(
            catalogue->translatePlural(QStringLiteral("x.caption"), QStringLiteral("%d string")),
            forms);
        // The singular lookup of a plural message gives its first form.
        EXPECT_EQ(catalogue->translate(QStringLiteral("x.caption"), QStringLiteral("%d string")),
                  forms.front());
        // A fuzzy entry, which msgfmt leaves out, translates nothing.
        EXPECT_TRUE(
            catalogue->translatePlural(QStringLiteral("x.caption"), QStringLiteral("%d row"))
                .isEmpty());
    }
    // The text form also by its reference.
    EXPECT_EQ(Catalogue::load(po)->translatePlural(QStringLiteral("TStringsForm.Count.Caption"),
                                                   QStringLiteral("other")),
              (QStringList{QStringLiteral("%d chaîne"), QStringLiteral("%d chaînes")}));
}

TEST(Catalogue, DamagedCatalogueIsRefusedWithoutHarm)
{
    // One short pair gives a 56-byte little-endian file whose offsets are easy to work out. Each
    // damaged copy below changes one thing in it, so a refusal can be put down to that change.
    const std::vector<std::pair<QByteArray, QByteArray>> entries = {{"Open", "Ouvrir"}};
    const QByteArray good = moBytes(entries, false);
    QByteArray pastEnd = good;
    // Bytes 32 to 35 hold the original's offset; changing the lowest one turns 44 into 127.
    pastEnd[32] = char(0x7F); // the original's offset points far past the data
    QByteArray hugeCount = good;
    // Bytes 8 to 11 hold the count, lowest byte first, so byte 11 is its top byte and the count 1
    // becomes 0x7F000001. At 8 bytes per entry the size of a table no longer fits in 32 bits.
    hugeCount[11] = char(0x7F); // 2^30 entries in a file of a few dozen bytes
    QByteArray wrongRevision = good;
    // Byte 7 is the top byte of the revision word, whose upper half is the major revision.
    wrongRevision[7] = char(0x02);
    // The first three are no data at all, a header cut off at 19 of its 28 bytes, and a magic
    // number with one byte changed so that it fits neither byte order.
    const QByteArray cases[] = {
        QByteArray(), good.left(19), QByteArray("\x95\x04\x12\xdf", 4) + good.mid(4),
        pastEnd,      hugeCount,     wrongRevision};
    for (const QByteArray &bytes : cases) {
        QString error;
        EXPECT_FALSE(Catalogue::fromMoData(bytes, &error)) << bytes.toHex().constData();
        EXPECT_EQ(error, QStringLiteral("not a valid compiled message catalogue"));
    }

    QTemporaryDir dir;
    const QString po = dir.filePath(QStringLiteral("broken.po"));
    // The first msgid never closes its quote, and the last line has a keyword where a string
    // belongs.
    writeFile(po, "msgid \"unterminated\nmsgstr \"\"\n\"\n msgid msgid\n");
    QString error;
    EXPECT_FALSE(Catalogue::load(po, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Catalogue::load(dir.filePath(QStringLiteral("missing.po"))));
}

// The expected order is command line, then LANG, then the system locale. An option without a
// value, or with an empty one, counts as not given, and "-lfr" in one word is not taken as an
// option. From LANG the charset and modifier are cut: "sr_RS.UTF-8@latin" gives "sr_RS", while
// ".UTF-8" leaves nothing, so the locale "en_GB" is used.
TEST(LanguageCode, AutomaticChoice)
{
    const struct
    {
        QStringList arguments;
        const char *lang;
        const char *locale;
        const char *expected;
    } cases[] = {
        {{QStringLiteral("-l"), QStringLiteral("fr")}, "ja_JP.UTF-8", "de_DE", "fr"},
        {{QStringLiteral("file.dat"), QStringLiteral("--lang"), QStringLiteral("ja")},
         "fr",
         "",
         "ja"},
        {{QStringLiteral("--lang=fr_CA")}, "ja", "", "fr_CA"},
        {{QStringLiteral("--lang")}, "ja_JP.UTF-8", "", "ja_JP"},
        {{QStringLiteral("--lang=")}, "sr_RS.UTF-8@latin", "", "sr_RS"},
        {{}, "fr_FR@euro", "ja_JP", "fr_FR"},
        {{}, "", "ja_JP", "ja_JP"},
        {{QStringLiteral("-lfr")}, ".UTF-8", "en_GB", "en_GB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            automaticLanguageCode(c.arguments, QLatin1String(c.lang), QLatin1String(c.locale)),
            QLatin1String(c.expected))
            << c.arguments.join(QLatin1Char(' ')).toStdString() << " LANG=" << c.lang;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own, which is removed with m_dir.
class CatalogueSearch : public ::testing::Test
{
protected:
    // A subfolder rather than the temporary folder itself, so that paths starting with "../" still
    // end inside the temporary folder.
    QString exe() const { return m_dir.filePath(QStringLiteral("bin")); }
    // Writes a valid catalogue with the single entry "Open". The default translation serves tests
    // that look only at where files are found.
    QString put(const QString &relative, const QByteArray &translation = "X") const
    {
        const QString path = QDir(exe()).filePath(relative);
        writeFile(path, poHeader + "msgid \"Open\"\nmsgstr \"" + translation + "\"\n");
        // Cleaned like the paths in found, so that "bin/../share" and "share" compare equal.
        return QDir::cleanPath(path);
    }
    // Reduces each location to a path and code pair, which can be compared as a whole: order,
    // extra and absent entries all count.
    std::vector<std::pair<QString, QString>> found(const QString &code) const
    {
        std::vector<std::pair<QString, QString>> result;
        for (const CatalogueLocation &l :
             catalogueLocations(code, exe(), QStringLiteral("mhstrings")))
            result.emplace_back(QDir::cleanPath(l.path), l.code);
        return result;
    }

    QTemporaryDir m_dir;
};

TEST_F(CatalogueSearch, PlacesInTheirOrder)
{
    // Put in scrambled order; the search order must not depend on it.
    const QString pot = put(QStringLiteral("languages/mhstrings.pot"));
    const QString shortMo = put(QStringLiteral("locale/ja/LC_MESSAGES/mhstrings.mo"));
    const QString shortPo = put(QStringLiteral("mhstrings.ja.po"));
    const QString fullMo = put(QStringLiteral("ja_JP/mhstrings.mo"));
    const QString installed =
        put(QStringLiteral("../share/mhstrings/languages/mhstrings.ja_JP.po"));
    const QString fullInLanguages = put(QStringLiteral("languages/mhstrings.ja_JP.po"));
    const QString fullFolder = put(QStringLiteral("languages/ja_JP/mhstrings.po"));
    const QString other = put(QStringLiteral("languages/mhstrings.fr.po"));
    put(QStringLiteral("languages/ja_JP/other.po"));
    put(QStringLiteral("languages/ja/mhstrings.ja_JP.po")); // the full code in the short folder

    // Every place for the full code comes before those for the short one, and the .pot template
    // comes last under the code "en". The French file, other.po and the full code inside the short
    // folder must not turn up.
    const std::vector<std::pair<QString, QString>> expected = {
        {fullFolder, QStringLiteral("ja_JP")}, {fullInLanguages, QStringLiteral("ja_JP")},
        {installed, QStringLiteral("ja_JP")},  {fullMo, QStringLiteral("ja_JP")},
        {shortPo, QStringLiteral("ja")},       {shortMo, QStringLiteral("ja")},
        {pot, QStringLiteral("en")},
    };
    EXPECT_EQ(found(QStringLiteral("ja_JP")), expected);
    // The template also closes the list for a language that has a single file.
    EXPECT_EQ(found(QStringLiteral("fr")),
              (std::vector<std::pair<QString, QString>>{{other, QStringLiteral("fr")},
                                                        {pot, QStringLiteral("en")}}));
}

TEST_F(CatalogueSearch, FirstReadableCatalogueWins)
{
    // languages/fr/ is searched before the program folder itself, so this unreadable file is met
    // first and the search has to go on past it.
    writeFile(QDir(exe()).filePath(QStringLiteral("languages/fr/mhstrings.po")),
              "msgid \"broken\n");
    put(QStringLiteral("mhstrings.fr.po"), "Ouvrir");
    const std::optional<FoundCatalogue> found =
        findCatalogue(QStringLiteral("fr_FR"), exe(), QStringLiteral("mhstrings"));
    ASSERT_TRUE(found);
    // The code reported is the one that matched, "fr", not the "fr_FR" that was asked for.
    EXPECT_EQ(found->code, QStringLiteral("fr"));
    EXPECT_EQ(found->catalogue.translate(QStringLiteral("a.caption"), QStringLiteral("Open")),
              QStringLiteral("Ouvrir"));
    EXPECT_FALSE(findCatalogue(QStringLiteral("ja"), exe(), QStringLiteral("mhstrings")));
}

TEST_F(CatalogueSearch, CodesThatAreNotNamesFindNothing)
{
    // These files lie where a careless path would end: ".." used as a folder name under bin leads
    // to ../mhstrings.po. The template is there to show that an unusable code does not even fall
    // back to English.
    put(QStringLiteral("mhstrings.fr.po"));
    put(QStringLiteral("mhstrings.pot"));
    put(QStringLiteral("../mhstrings.po"));
    // "fr\n" is included because a pattern ending in $ can also match before a final newline.
    for (const char *code : {"", "..", "../", "fr/..", "/fr", "fr fr", "fr\n", "1fr"}) {
        EXPECT_FALSE(isUsableLanguageCode(QLatin1String(code))) << code;
        EXPECT_TRUE(found(QLatin1String(code)).empty()) << code;
    }
    for (const char *code : {"fr", "ja_JP", "zh-Hant", "C"})
        EXPECT_TRUE(isUsableLanguageCode(QLatin1String(code))) << code;
}

// The Plural-Forms rule picks each number's form as C would evaluate the expression: the
// shipped languages' rules, others with every operator, and headers that give English's rule.
TEST(PluralRule, FormsOfEachNumber)
{
    // Chosen around the places where rules change. In the Russian rule 21 gives form 0, but 11
    // gives 2 because of n%100!=11; 22 gives 1, but 12 gives 2 because its last two digits lie
    // between 10 and 19.
    const std::vector<unsigned long long> numbers{0, 1, 2, 3, 5, 11, 12, 21, 22, 25, 101, 111};
    const struct
    {
        const char *header;
        int count;
        // In the four-form rule 1 gives 1 through !(n - 1), 11 and 12 give 2 through n / 10 == 1,
        // and 0 gives 3. A result outside the count becomes 0, as 2 does for plural=n, and so does
        // a division by zero. A header that does not parse gives English's rule instead, which
        // shows at 0: form 1, not 0.
        std::vector<int> forms; // for each of `numbers`
    } cases[] = {
        {"nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"nplurals=1; plural=0;", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Russian and Polish.
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
         "n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 2, 2, 2, 0, 1, 2, 0, 2}},
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 1, 2, 2, 2, 2, 1, 2, 2, 2}},
        {" nplurals = 4 ; plural = !(n - 1) + 2 * (n / 10 == 1) + 3 * (n == 0) ; ",
         4,
         {3, 1, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0}},
        // Forms past the count, a division by zero, and headers that do not parse.
        {"nplurals=2; plural=n;", 2, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nplurals=2; plural=n/0;", 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nplurals=2; plural=(n > 1;", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"nplurals=2; plural=n >> 1;", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        // Built once per header and asked for all numbers, so index must not depend on earlier
        // calls.
        const PluralRule rule(QString::fromUtf8(c.header));
        EXPECT_EQ(rule.count(), c.count);
        std::vector<int> forms;
        for (const unsigned long long n : numbers)
            forms.push_back(rule.index(n));
        // Comparing whole vectors prints all forms of a failing header at once, in the order of
        // `numbers`.
        EXPECT_EQ(forms, c.forms);
    }
}

} // namespace
} // namespace mhs
