/*
 * Checks how a file name settles format, code page and translated name, and how loading and saving
 * act on those choices. The naming tests are tables of pure string cases, while the disk tests
 * write into a temporary directory and compare bytes, texts, notes or exceptions. A save picks its
 * writer from the extension and returns a result with the losses listed by row, counted from zero.
 * A load returns an empty optional where no table can be had and throws when the file cannot be
 * opened or the code page is unsupported. Several tests first write a file with known contents, so
 * that a refused save can be told from a finished one.
 */
#include "documentfiles.h"

#include "codepage.h"
#include "fileio.h"
#include "stringtable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace mhs {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

TEST(DocumentFiles, ExtensionIsTheLastDotOfTheFileNameWithCapitalsLowered)
{
    // Both "/" and "\" end the directory part, and the last dot counts only past the first
    // character of the file name. In "dir/..dat" that dot is the name's second character, so the
    // extension is ".dat"; in "dir/.dat" it is the first, so there is none.
    const std::pair<const char *, const char *> cases[] = {
        {"gtext_eng.dat", ".dat"},
        {"GTEXT_ENG.DAT", ".dat"},
        {"dir/a.b.TxT", ".txt"},
        {"C:\\games\\vxdata\\text.Csv", ".csv"},
        {"dir.d/name", ""},  // a dot in a directory name
        {"dir.d\\name", ""}, // also after a backslash
        {".dat", ""},        // a leading dot starts no extension
        {"dir/.dat", ""},
        {"dir/..dat", ".dat"},
        {"name.", "."},
        {"name", ""},
        {"", ""},
        {"a.\xC3\x89T", ".\xC3\x89t"}, // only A-Z are lowered
        {"a.D\xC3\x89", ".d\xC3\x89"},
    };
    for (const auto &[path, extension] : cases)
        EXPECT_EQ(fileExtension(path), extension) << path;
}

// The kind rests on the lowered last extension alone: "a.dat.bak" is judged by ".bak", and ".dat"
// has no extension at all, so both are Unknown.
TEST(DocumentFiles, FileKindComesFromTheExtension)
{
    EXPECT_EQ(fileKindForPath("a.DAT"), FileKind::StringsData);
    EXPECT_EQ(fileKindForPath("a.txt"), FileKind::Text);
    EXPECT_EQ(fileKindForPath("a.Pot"), FileKind::Template);
    EXPECT_EQ(fileKindForPath("a.csv"), FileKind::Csv);
    EXPECT_EQ(fileKindForPath("a.bin"), FileKind::Unknown);
    EXPECT_EQ(fileKindForPath(".dat"), FileKind::Unknown);
    EXPECT_EQ(fileKindForPath("a.dat.bak"), FileKind::Unknown);
}

TEST(DocumentFiles, LanguageCodeOfTheFileNameChoosesTheCodePage)
{
    // The code is what stands between the first "_" of the file name and the next "_" or ".". So
    // "gtext_kor_v2.dat" gives "kor", while "my_gtext_pol.dat" gives "gtext" and "gtext__eng.dat"
    // an empty code, neither of which is known. An unknown code must give nullopt and not -1,
    // because -1 is itself a valid choice, the one for "rus".
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"gtext_eng.dat", 850},
        {"text_rus.dat", -1},
        {"gtext_kor_v2.dat", 949},
        {"dir_jpn/gtext_jpn.dat", 932},
        {"x_chi.dat", 936},
        {"x_cht.dat", 936},
        {"x_dut.dat", 850},
        {"x_fre.dat", 850},
        {"x_ger.dat", 850},
        {"x_ita.dat", 850},
        {"x_spa.dat", 850},
        {"x_lat.dat", 850},
        {"x_swe.dat", 865},
        {"x_cze.dat", 852},
        {"x_pol.dat", 852},
        {"x_rus", -1}, // no extension: the code runs to the end
        {"x_rus.old.dat", -1},
        {"C:\\x_y\\gtext_swe.dat", 865}, // only the file name counts
        {"my_gtext_pol.dat", std::nullopt},
        {"gtext_ENG.dat", std::nullopt}, // compared exactly
        {"gtext__eng.dat", std::nullopt},
        {"text.dat", std::nullopt},
        {"dir_rus/text.dat", std::nullopt},
        {"gtext_engl.dat", std::nullopt},
    };
    for (const auto &[path, codePage] : cases)
        EXPECT_EQ(codePageForFileName(path), codePage) << path;
}

TEST(DocumentFiles, TranslationFileNameTakesTheGamesLanguageCode)
{
    // A known code in the name is replaced when the language has a game code of its own; otherwise
    // the language goes in before the extension, as in "gtext_eng.pt.dat", which keeps the result
    // apart from its source. The region is dropped for "fr_CA" but decides between "cht" and "chi"
    // for Chinese. An empty language leaves the name as it is.
    const struct
    {
        const char *source;
        const char *language;
        const char *name;
    } cases[] = {
        {"/games/vx/gtext_eng.dat", "fr", "/games/vx/gtext_fre.dat"},
        {"gtext_eng.dat", "fr_CA", "gtext_fre.dat"},
        {"gtext_eng.dat", "de", "gtext_ger.dat"},
        {"gtext_eng.dat", "zh_TW", "gtext_cht.dat"},
        {"gtext_eng.dat", "zh_CN", "gtext_chi.dat"},
        {"gtext_eng.dat", "rus", "gtext_rus.dat"}, // a game code itself
        {"text_eng_v2.txt", "ja", "text_jpn_v2.txt"},
        {"gtext_eng.dat", "pt", "gtext_eng.pt.dat"}, // no game code for the language
        {"text.dat", "fr", "text.fr.dat"},           // no code in the name
        {"menu_main.csv", "fr", "menu_main.fr.csv"}, // no language code between the "_"
        {"C:\\x_eng\\strings", "ko", "C:\\x_eng\\strings.ko"},
        {"gtext_eng.dat", "", "gtext_eng.dat"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translationFileName(c.source, c.language), c.name)
            << c.source << " " << c.language;
}

// The test framework builds a new fixture object for each test, so every test starts with an empty
// directory of its own, which is removed with the object.
class DocumentFilesOnDisk : public testing::Test
{
protected:
    // Joins the name to the directory without asking whether the file exists, so it serves for
    // missing files too; an empty name gives the directory itself.
    std::string path(const char *name) const
    {
        return m_dir.filePath(QString::fromUtf8(name)).toStdString();
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(DocumentFilesOnDisk, SaveChoosesTheWriterByExtension)
{
    // The first string is the Cyrillic letter U+0410, which shows the encoding used: "A" with -1,
    // the byte C0 with 1251, two UTF-8 bytes in text and CSV. The empty string in the middle must
    // keep its row, and the space in the last one makes the CSV writer quote it.
    const StringTable table({"\xD0\x90", "", "b c"});
    struct Case
    {
        const char *name;
        int codePage;
        FileKind kind;
        // A std::string, since strings data holds zeros at which a plain character pointer would
        // end.
        std::string bytes;
    };
    // In strings data every string ends with a zero and one more zero closes the file: "A" and its
    // zero, a lone zero for the empty string, "b c" and its zero, then the closing one.
    const Case cases[] = {
        {"a.dat", -1, FileKind::StringsData, "A\0\0b c\0\0"s},
        {"b.DAT", 1251, FileKind::StringsData, "\xC0\0\0b c\0\0"s},
        {"c.txt", 1251, FileKind::Text, "\xD0\x90\r\n\r\nb c\r\n"},
        {"d.csv", -1, FileKind::Csv, ",Text\r\n0,\xD0\x90\r\n1,\r\n2,\"b c\"\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(saveFile(path(c.name), table, c.codePage).kind, c.kind) << c.name;
        EXPECT_EQ(readWholeFile(path(c.name)), c.bytes) << c.name;
    }

    EXPECT_EQ(saveFile(path("e.pot"), table, -1).kind, FileKind::Template);
    const std::string pot = readWholeFile(path("e.pot"));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // file opens with this header entry.
    EXPECT_EQ(pot.rfind("msgid \"\"\r\nmsgstr \"\"\r\n", 0), 0u);
    // The reference is the row in the table, so "b c" is number 2 although the string before it is
    // empty.
    EXPECT_NE(pot.find("\r\n#: guitext:2\r\nmsgctxt \"\"\r\nmsgid \"b c\"\r\nmsgstr \"\"\n\r\n"),
              std::string::npos);

    EXPECT_EQ(saveFile(path("f.bin"), table, 850).kind, FileKind::Unknown);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("f.bin"))));
}

TEST_F(DocumentFilesOnDisk, LoadReadsWhatSaveWroteInEachFormat)
{
    // The accented letter has to pass through code page 1252 and come back as UTF-8. Only the
    // texts are compared, as titles do not survive in every one of these formats.
    StringTable table({"caf\xC3\xA9", "", "two words", "x"});
    table.setNumberTitle("No.");
    table.setTextTitle("Translation");
    for (const char *name : {"t.dat", "t.txt", "t.csv"}) {
        saveFile(path(name), table, 1252);
        const std::optional<StringTable> loaded = loadFile(path(name), 1252, StringTable());
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(loaded->texts(), table.texts()) << name;
    }

    // Saving a table without strings leaves a file of no bytes, and loading that gives no table
    // instead of an empty one.
    saveFile(path("empty.dat"), StringTable(), 850);
    EXPECT_FALSE(loadFile(path("empty.dat"), 850, table));
    // Template and unknown names are written, never read.
    saveFile(path("t.pot"), table, 850);
    EXPECT_FALSE(loadFile(path("t.pot"), 850, table));
    // No exception here although the file is missing: the unknown extension is answered before
    // anything is opened.
    EXPECT_FALSE(loadFile(path("missing.bin"), 850, table));
}

TEST_F(DocumentFilesOnDisk, LoadedTitlesFollowTheFileKind)
{
    // The text "old" must not turn up in any loaded table, not even for the CSV file without
    // records; only titles can carry over.
    StringTable current({"old"});
    current.setNumberTitle("Nr");
    current.setTextTitle("Old title");
    writeWholeFile(path("a.dat"), "A\0"s);
    writeWholeFile(path("a.txt"), "A\r\n");
    writeWholeFile(path("titled.csv"), "No.,Texte\r\n0,A\r\n");
    writeWholeFile(path("blank.csv"), "\r\n\r\n");

    struct Case
    {
        const char *name;
        Texts texts;
        std::string numberTitle;
        std::string textTitle;
    };
    const Case cases[] = {
        // As New: the number cell is cleared, the column title stays.
        {"a.dat", {"A"}, "", "Old title"},
        {"a.txt", {"A"}, "", "Old title"},
        // A title record sets both; a file without records keeps both.
        {"titled.csv", {"A"}, "No.", "Texte"},
        {"blank.csv", {}, "Nr", "Old title"},
    };
    for (const Case &c : cases) {
        const std::optional<StringTable> loaded = loadFile(path(c.name), 850, current);
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(loaded->texts(), c.texts) << c.name;
        EXPECT_EQ(loaded->numberTitle(), c.numberTitle) << c.name;
        EXPECT_EQ(loaded->textTitle(), c.textTitle) << c.name;
    }
}

TEST_F(DocumentFilesOnDisk, UnsupportedCodePageIsRefusedBeforeAnyFileIsTouched)
{
    // Refused before reading: the missing file is never reported.
    EXPECT_THROW(loadFile(path("missing.dat"), 12345, StringTable()), UnsupportedCodePageError);
    // Only a strings data file is decoded with the number.
    writeWholeFile(path("a.txt"), "A");
    // The same bad number does no harm here, because text is read as UTF-8 whatever the code page.
    EXPECT_TRUE(loadFile(path("a.txt"), 12345, StringTable()));

    const StringTable old({"old"});
    saveFile(path("keep.dat"), old, 850);
    try {
        // The text is plain ASCII, so the number alone can be the cause of the refusal.
        saveFile(path("keep.dat"), StringTable({"new"}), 12345);
        FAIL() << "no error";
    } catch (const UnsupportedCodePageError &error) {
        EXPECT_STREQ(error.what(), "Code page 12345 is not supported");
    }
    // The old string with both its zeros is still there, so the number was checked before the file
    // was opened for writing.
    EXPECT_EQ(readWholeFile(path("keep.dat")), "old\0\0"s);
}

// A save says what its format lost, by string; refusing unencodable characters writes
// nothing, while the editor's default writes "?" as before.
TEST_F(DocumentFilesOnDisk, SaveNotesWhatTheFormatLost)
{
    // Each row carries one kind of trouble: rows 0 and 3 hold characters that 850 lacks, row 1 a
    // line break, row 2 a zero byte. The suffix on the third literal keeps the part after its
    // zero.
    const StringTable table({"\u0416a", "line\nbreak", "zero\0byte"s, "\u266A"});
    struct Case
    {
        const char *name;
        Unencodables unencodables;
        bool written;
        std::vector<UnencodableString> unencodable;
        std::vector<std::size_t> cutAtZero;
        std::vector<std::size_t> lineBreaks;
    };
    // Strings data keeps line breaks but loses characters and cuts at zeros; text loses only the
    // line break; CSV loses nothing. Refusing therefore stops "b.dat" alone, and its notes still
    // list the same losses as the save that went through.
    const Case cases[] = {
        {"a.dat", Unencodables::Replace, true, {{0, {0x0416}}, {3, {0x266A}}}, {2}, {}},
        {"b.dat", Unencodables::Refuse, false, {{0, {0x0416}}, {3, {0x266A}}}, {2}, {}},
        {"c.txt", Unencodables::Refuse, true, {}, {}, {1}},
        {"d.csv", Unencodables::Refuse, true, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(path(c.name), "old");
        const SaveResult result = saveFile(path(c.name), table, 850, c.unencodables);
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(result.notes.dat.unencodable, c.unencodable);
        EXPECT_EQ(result.notes.dat.cutAtZero, c.cutAtZero);
        EXPECT_EQ(result.notes.lineBreaks, c.lineBreaks);
        EXPECT_FALSE(result.notes.emptyStringsData);
        // The file still reads "old" exactly when nothing was written.
        EXPECT_EQ(readWholeFile(path(c.name)) == "old", !c.written);
    }
    // Row 2 ends at its own zero, so "byte" is gone, and each character that 850 lacks became one
    // "?".
    EXPECT_EQ(readWholeFile(path("a.dat")), "?a\0line\nbreak\0zero\0?\0\0"s);

    const SaveResult empty = saveFile(path("empty.dat"), StringTable(), 850);
    EXPECT_TRUE(empty.written);
    EXPECT_TRUE(empty.notes.emptyStringsData);
    EXPECT_EQ(readWholeFile(path("empty.dat")), "");

    // The words the converter prints.
    EXPECT_EQ(unencodableLines(saveFile(path("e.dat"), table, 850).notes.dat.unencodable),
              (Texts{"string 0: '\xD0\x96' (U+0416)", "string 3: '\u266A' (U+266A)"}));
    // Filled by hand to get all these messages at once and in their fixed order; two line breaks
    // and one cut string also show the plural and the singular wording.
    FileNotes notes;
    notes.lineBreaks = {1, 4};
    notes.dat.cutAtZero = {2};
    notes.emptyStringsData = true;
    notes.csvSeparator = ';';
    EXPECT_EQ(noteMessages(notes, "x"),
              (Texts{"\"x\": read with \";\" as the separator, which its title record holds",
                     "2 strings hold a line break and will be read back as several: string 1, "
                     "string 4",
                     "1 string holds a zero byte and is cut there: string 2",
                     "the table holds no strings: \"x\" is empty, and an empty strings data file "
                     "does not load"}));
    EXPECT_EQ(noteMessages(FileNotes(), "x"), Texts{});
}

// A large table is encoded and written a piece at a time: a refusal met after the first
// pieces were written still leaves the file as it was, and nothing beside it.
TEST_F(DocumentFilesOnDisk, ARefusalPastTheFirstPiecesLeavesTheFileAsItWas)
{
    std::vector<std::string> texts;
    // These strings come to about 17 million bytes, with the one that cannot be encoded at the
    // very end.
    for (int i = 0; i < 1200000; ++i)
        texts.push_back("string " + std::to_string(i));
    texts.back() = "\u266A"; // the last string: not in 850
    const StringTable table(texts);
    writeWholeFile(path("big.dat"), "old");
    const SaveResult refused = saveFile(path("big.dat"), table, 850, Unencodables::Refuse);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.notes.dat.unencodable,
              (std::vector<UnencodableString>{{texts.size() - 1, {0x266A}}}));
    EXPECT_EQ(readWholeFile(path("big.dat")), "old");
    // Hidden files are listed too, so a leftover temporary file would be found even if its name
    // began with a dot.
    EXPECT_EQ(QDir(QString::fromStdString(path(""))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("big.dat")});

    const SaveResult replaced = saveFile(path("big.dat"), table, 850, Unencodables::Replace);
    EXPECT_TRUE(replaced.written);
    std::string expected;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
        expected += texts[i] + '\0';
    expected += "?\0\0"s;
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes.
    EXPECT_TRUE(readWholeFile(path("big.dat")) == expected);
}

TEST_F(DocumentFilesOnDisk, LoadSaysWhichSeparatorACsvFileWasReadWith)
{
    // The title record decides the separator. Getting exactly the text "a" back shows that the
    // record after it was split the same way.
    const std::pair<std::string, char> cases[] = {
        {",Text\r\n0,a\r\n", ','}, {"No;Text\r\n0;a\r\n", ';'}, {"No\tText\r\n0\ta\r\n", '\t'}};
    for (const auto &[bytes, separator] : cases) {
        writeWholeFile(path("in.csv"), bytes);
        FileNotes notes;
        const std::optional<StringTable> table =
            loadFile(path("in.csv"), 850, StringTable(), &notes);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->texts(), Texts{"a"});
        EXPECT_EQ(notes.csvSeparator, separator);
    }
}

TEST_F(DocumentFilesOnDisk, ReadErrorsNameThePath)
{
    for (const char *name : {"missing.txt", "missing.csv", "missing.dat"}) {
        const std::string missing = path(name);
        try {
            loadFile(missing, 850, StringTable());
            // Unlike FAIL, this does not leave the test, so the remaining names are still tried.
            ADD_FAILURE() << "no error for " << name;
        } catch (const FileError &error) {
            EXPECT_EQ(error.what(),
                      "Unable to open file \"" + missing + "\": No such file or directory");
        }
    }
}

} // namespace
} // namespace mhs
