/*
 * Checks that exporting a catalogue directly from two table files gives the same result as loading
 * both tables first and exporting those, and that a refused export leaves an existing catalogue
 * alone. The tests write their inputs into temporary folders, run the export there and read the
 * catalogue back. The export from loaded tables is the reference, for small tables in mixed
 * formats and for a large generated pair; the same generator feeds a round trip through the
 * import. The tests of refused exports fill the target with "kept" beforehand, so that a write by
 * a failing call shows.
 */
#include "documentfiles.h"
#include "fileio.h"
#include "translationimport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace mhs {
namespace {

// A catalogue without its creation date, which is the time of the export.
std::string undated(const std::string &catalogue)
{
    const std::size_t date = catalogue.find("\"POT-Creation-Date: ");
    // Without a date line this search starts at npos and finds nothing, which is harmless because
    // the catalogue is then returned whole. Otherwise the cut stops before the line break, so an
    // empty line stays in place of the date.
    const std::size_t end = catalogue.find('\n', date);
    return date == std::string::npos ? catalogue
                                     : catalogue.substr(0, date) + catalogue.substr(end);
}

StringTable load(const std::string &path, int codePage)
{
    std::optional<StringTable> table = loadFile(path, codePage, StringTable());
    // A table that does not load becomes an empty one, so callers need a check of their own that
    // there was something to compare.
    return table ? std::move(*table) : StringTable();
}

void expectSameExport(const TranslationExport &streamed, const TranslationExport &whole)
{
    // The catalogue's text is not compared here: the caller compares the two written files.
    EXPECT_EQ(streamed.entries, whole.entries);
    EXPECT_EQ(streamed.translationOnly, whole.translationOnly);
    EXPECT_EQ(streamed.lineBreakMismatches, whole.lineBreakMismatches);
    EXPECT_EQ(streamed.invalidUtf8, whole.invalidUtf8);
}

// Strings with repeated texts, some translated, some twice with different translations.
std::pair<std::string, std::string> manyStrings(std::size_t count)
{
    // The fixed seed gives the same tables on every run.
    std::mt19937 random(7);
    std::string source;
    std::string translation;
    for (std::size_t i = 0; i < count; ++i) {
        // Drawing from a third as many numbers as there are strings makes a text occur about three
        // times on average: 400000 strings share at most 133333 texts. A count below 3 would
        // divide by zero.
        const std::size_t text = random() % (count / 3);
        source += "Text number " + std::to_string(text) + " of the game";
        // The source ends its strings with NUL and the translation with CR LF, so the pair also
        // covers two different formats.
        source += '\0';
        switch (random() % 4) {
        case 0: // untranslated: the source's text
            translation += "Text number " + std::to_string(text) + " of the game";
            break;
        case 1: // a second translation of the same text
            translation += "Autre " + std::to_string(text);
            break;
        default:
            translation += "Texte " + std::to_string(text);
        }
        translation += "\r\n";
    }
    return {source, translation};
}

TEST(TranslationExportFiles, GivesWhatTheTablesGive)
{
    const auto [manySource, manyTranslation] = manyStrings(400000);
    struct Case
    {
        const char *name;
        std::string sourceName;
        std::string sourceBytes;
        std::string translationName;
        std::string translationBytes;
    };
    const Case cases[] = {
        // Padding after the last string of each.
        {"strings data", "eng.dat", std::string("Yes\0No\0Yes\0Quit\0\0Same\0Load\0\0\0", 30),
         "fra.dat", std::string("Oui\0Non\0Si\0\0\0Same\0Charger\0\0", 28)},
        {"text and strings data", "eng.txt", "Yes\r\nNo\r\nYes\r\n", "fra.dat",
         std::string("Oui\0Non\0Oui\0", 12)},
        {"line breaks and bytes that are no UTF-8", "eng.csv",
         "Number,Text\r\n1,\"a\n\"\r\n2,\"\nb\"\r\n3,ok\r\n4,\"x\"\r\n", "fra.dat",
         std::string("A\0B\0\xFF\0x\0", 9)},
        // Records of one field each while their lines hold ";": both are read again.
        {"both files read again with another separator", "eng.csv",
         "number;text\r\n1;Yes\r\n2;No\r\n3;Yes\r\n", "fra.csv",
         "number;text\r\n1;Oui\r\n2;Non\r\n3;Si\r\n"},
        {"one file read again", "eng.txt", "Yes\r\nNo\r\nYes\r\n", "fra.csv",
         "number;text\r\n1;Oui\r\n2;Non\r\n3;Oui\r\n"},
        // Several pieces of each file, and runs of many strings on several threads.
        {"many strings", "eng.dat", manySource, "fra.txt", manyTranslation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's files out of the next.
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        const TableFile source{folder + "/" + c.sourceName, 65001};
        const TableFile translation{folder + "/" + c.translationName, 65001};
        writeWholeFile(source.path, c.sourceBytes);
        writeWholeFile(translation.path, c.translationBytes);

        const TranslationExport streamed =
            exportTranslationFiles(folder + "/fr.po", source, translation, "fr");
        const TranslationExport whole =
            exportTranslationFile(folder + "/whole.po", load(source.path, source.codePage),
                                  load(translation.path, translation.codePage), "fr");
        expectSameExport(streamed, whole);
        // The dates are cut out because the two exports run one after the other and may fall in
        // different seconds.
        EXPECT_EQ(undated(readWholeFile(folder + "/fr.po")),
                  undated(readWholeFile(folder + "/whole.po")));
        // Two empty results would also agree, so this makes sure that something was exported.
        EXPECT_GT(streamed.entries, 0u);
    }
}

TEST(TranslationExportFiles, ManyStringsComeBackThroughTheImport)
{
    const auto [sourceBytes, translationBytes] = manyStrings(300000);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    writeWholeFile(folder + "/eng.dat", sourceBytes);
    writeWholeFile(folder + "/fra.txt", translationBytes);
    const TranslationExport result = exportTranslationFiles(
        folder + "/fr.po", {folder + "/eng.dat", 65001}, {folder + "/fra.txt", 0}, "fr");
    // 300000 strings have at most 100000 different texts, so this number is only passed when texts
    // with several translations are split into several entries.
    EXPECT_GT(result.entries, 100000u);
    EXPECT_EQ(result.translationOnly, 0u);

    const StringTable source = load(folder + "/eng.dat", 65001);
    const StringTable translation = load(folder + "/fra.txt", 0);
    const TranslationImport back = importTranslationFile(source, folder + "/fr.po", {});
    // This has to stop the test on failure, since the loop below indexes both tables up to the
    // translation's size.
    ASSERT_EQ(back.texts.size(), translation.size());
    std::size_t differing = 0;
    // Differences are counted, not checked one by one, so that a broken import gives one failure
    // and not up to 300000. Untranslated strings match too: the generator gave them the source's
    // text, which the import keeps.
    for (std::size_t i = 0; i < translation.size(); ++i)
        differing += back.texts[i] != translation[i];
    EXPECT_EQ(differing, 0u);
    // A text's differing translations must not compete for the same string when they are read
    // back.
    EXPECT_EQ(back.counts.conflicts, 0u);
}

// After a game update the same number names another string: tables of different lengths
// are refused, whichever is longer, in any format.
TEST(TranslationExportFiles, TablesOfDifferentLengthsWriteNothing)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The 14 bytes hold three strings, against two in each of the other tables.
    writeWholeFile(folder + "/new_eng.dat", std::string("New\0OK\0Cancel\0", 14));
    writeWholeFile(folder + "/old_fra.txt", "Bien\r\nAnnuler\r\n");
    writeWholeFile(folder + "/old_eng.csv", "Number,Text\r\n0,OK\r\n1,Cancel\r\n");
    writeWholeFile(folder + "/fr.po", "kept");
    const struct
    {
        std::string source;
        std::string translation;
        // Only the part of the message that changes with the order of the files; the check below
        // adds the source's path in front and the fixed advice behind.
        std::string message;
    } cases[] = {
        {"new_eng.dat", "old_fra.txt", "holds 3 strings and \"" + folder + "/old_fra.txt\" 2"},
        {"old_fra.txt", "new_eng.dat", "holds 2 strings and \"" + folder + "/new_eng.dat\" 3"},
    };
    for (const auto &c : cases) {
        try {
            exportTranslationFiles(folder + "/fr.po", {folder + "/" + c.source, 850},
                                   {folder + "/" + c.translation, 850}, "fr");
            // Reached only when the export did not throw. An error of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const TableLengthError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "\"" + folder + "/" + c.source + "\" " + c.message +
                          ": tables are paired by number, so nothing was written (after a game "
                          "update, mhstrings-cli update OLD_SOURCE TRANSLATION NEW_SOURCE OUTPUT "
                          "carries a translation over to the new source string by string)");
        }
        EXPECT_EQ(readWholeFile(folder + "/fr.po"), "kept");
    }
    // Two records under a heading line pair with two lines of text, so a difference in format
    // alone is no reason to refuse. This call comes last because it succeeds and replaces the
    // "kept" that the loop relies on.
    EXPECT_NO_THROW(exportTranslationFiles(folder + "/fr.po", {folder + "/old_eng.csv", 850},
                                           {folder + "/old_fra.txt", 850}, "fr"));
}

TEST(TranslationExportFiles, AFileWithoutStringsWritesNothing)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // With no strings against one, the lengths differ too, but the message expected below is the
    // one about the empty file.
    writeWholeFile(folder + "/eng.dat", "");
    writeWholeFile(folder + "/fra.txt", "Oui\r\n");
    writeWholeFile(folder + "/fr.po", "kept");
    try {
        exportTranslationFiles(folder + "/fr.po", {folder + "/eng.dat", 850},
                               {folder + "/fra.txt", 850}, "fr");
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(std::string(error.what()), "\"" + folder + "/eng.dat\" holds no strings");
    }
    EXPECT_EQ(readWholeFile(folder + "/fr.po"), "kept");
    // A source that does not exist must also fail before the target is touched; only the type of
    // the error is checked here.
    EXPECT_THROW(exportTranslationFiles(folder + "/fr.po", {folder + "/missing.dat", 850},
                                        {folder + "/fra.txt", 850}, "fr"),
                 FileError);
    EXPECT_EQ(readWholeFile(folder + "/fr.po"), "kept");
}

} // namespace
} // namespace mhs
