// The document's commands without a window: files, code pages, the reference, every change of
// the table as one step of its history, find and replace, translations, the recovery copy.
#include "history.h"
#include "poformat.h"
#include "recoverycopy.h"
#include "settings.h"
#include "stringtablemodel.h"
#include "tabledocument.h"
#include "translatorview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

class TableDocumentTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TableDocument document;

    void SetUp() override
    {
        document.setRecoveryDirectory(path(QStringLiteral("recovery")));
        document.setReferenceSettingsFile(path(QStringLiteral("settings.ini")));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString writeFile(const QString &name, const std::string &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        return path(name);
    }
    static std::string readFile(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    Texts texts() const { return document.table().texts(); }
    void setTexts(Texts texts)
    {
        document.model()->replaceTable(StringTable(std::move(texts)));
        document.history()->clear();
    }
};

// Open reads by the extension; a file of no table kind, or one without strings, leaves the
// table and the current file as they were. The file is kept as an absolute path with its
// kind and what it was read with.
TEST_F(TableDocumentTest, OpenReadsTableKindsAndLeavesTheTableOtherwise)
{
    const std::string ab("a\0b\0", 4);
    const struct
    {
        const char *name;
        std::string bytes;
        bool opens;
        Texts texts;
        FileKind kind;
        std::optional<int> readWith;
    } cases[] = {
        {"table.dat", ab, true, {"a", "b"}, FileKind::StringsData, 850},
        {"table.txt", "x\ny\n", true, {"x", "y"}, FileKind::Text, std::nullopt},
        {"table.csv", "Num,Text\n0,c\n", true, {"c"}, FileKind::Csv, std::nullopt},
        {"table.pot", "msgid \"\"\n", false, {}, FileKind::Unknown, std::nullopt},
        {"table.bin", ab, false, {}, FileKind::Unknown, std::nullopt},
        {"empty.dat", "", false, {}, FileKind::Unknown, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts({"kept"});
        const QString before = document.filePath();
        QSignalSpy fileChanged(&document, &TableDocument::fileChanged);
        const QString file = writeFile(QString::fromUtf8(c.name), c.bytes);
        EXPECT_EQ(document.open(file), c.opens);
        if (!c.opens) {
            EXPECT_EQ(texts(), Texts{"kept"});
            EXPECT_EQ(document.filePath(), before);
            EXPECT_EQ(fileChanged.count(), 0);
            continue;
        }
        EXPECT_EQ(texts(), c.texts);
        EXPECT_EQ(document.filePath(), QFileInfo(file).absoluteFilePath());
        EXPECT_EQ(document.fileKind(), c.kind);
        EXPECT_TRUE(document.readWith().read);
        EXPECT_EQ(document.readWith().codePage, c.readWith);
        EXPECT_FALSE(document.isModified());
        EXPECT_FALSE(document.history()->canUndo());
        EXPECT_EQ(fileChanged.count(), 1);
    }
    const QString missing = path(QStringLiteral("missing.dat"));
    EXPECT_THROW(document.open(missing), std::exception);
}

// A language code in a strings data file's name sets the code page before the read, and it
// stays for the files after it until the user sets one; a given code page goes first.
TEST_F(TableDocumentTest, TheFileNameOrTheGivenNumberSetsTheCodePage)
{
    QSignalSpy codePageChanged(&document, &TableDocument::codePageChanged);
    const std::string privet("\x8F\xE0\xA8\xA2\xA5\xE2", 6); // "Привет" in code page 866
    ASSERT_TRUE(document.open(writeFile(QStringLiteral("gtext_kor.dat"), std::string("a\0", 2))));
    EXPECT_EQ(document.codePage(), 949);
    EXPECT_EQ(codePageChanged.count(), 1);
    ASSERT_TRUE(document.open(writeFile(QStringLiteral("text.dat"), std::string("b\0", 2))));
    EXPECT_EQ(document.codePage(), 949);
    EXPECT_EQ(document.readWith().setBy, QStringLiteral("gtext_kor.dat"));
    document.setCodePage(866);
    ASSERT_TRUE(document.reload());
    EXPECT_TRUE(document.readWith().setBy.isEmpty());
    EXPECT_EQ(document.readWith().codePage, 866);
    ASSERT_TRUE(document.open(writeFile(QStringLiteral("gtext_rus.dat"), privet + '\0'), 866));
    EXPECT_EQ(document.codePage(), 866);
    EXPECT_EQ(texts(), Texts{"Привет"});
}

// Reload reads the current file again with the number in force, whatever its name says.
TEST_F(TableDocumentTest, ReloadReadsWithTheNumberInForce)
{
    const QString file = writeFile(QStringLiteral("gtext_rus.dat"), std::string("\x80\0", 2));
    ASSERT_TRUE(document.open(file));
    document.insertString(0);
    document.setCodePage(1252);
    ASSERT_TRUE(document.reload());
    EXPECT_EQ(texts(), Texts{"€"});
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.readWith().codePage, 1252);
}

// New gives the default table, keeps the column's title and forgets the file.
TEST_F(TableDocumentTest, NewGivesTheDefaultTableWithoutAFile)
{
    ASSERT_TRUE(document.open(writeFile(QStringLiteral("t.csv"), "Num,Texte\n0,a\n")));
    document.insertString(0);
    document.newTable();
    EXPECT_EQ(texts(), Texts(StringTable::DefaultStringCount));
    EXPECT_EQ(document.table().textTitle(), "Texte");
    EXPECT_TRUE(document.filePath().isEmpty());
    EXPECT_FALSE(document.readWith().read);
    EXPECT_FALSE(document.isModified());
}

// Save as writes by the extension. A table kind becomes the current file and the saved state;
// a template is an export that leaves the table's file as it was; unencodable characters are
// refused unless replaced, and a refused save writes nothing.
TEST_F(TableDocumentTest, SaveAsWritesByTheExtensionAndKeepsOrForgetsTheName)
{
    setTexts({"a", "b"});
    document.insertString(2);
    QSignalSpy modified(&document, &TableDocument::modifiedChanged);
    const QString pot = path(QStringLiteral("out.pot"));
    EXPECT_TRUE(document.saveAs(pot).written);
    EXPECT_TRUE(document.filePath().isEmpty());
    EXPECT_TRUE(document.isModified());
    // A template exported from a table with a file leaves the table that file.
    const QString first = path(QStringLiteral("first.txt"));
    ASSERT_TRUE(document.saveAs(first).written);
    document.insertString(0);
    const SaveResult exported = document.saveAs(path(QStringLiteral("out.po")));
    EXPECT_TRUE(exported.written);
    EXPECT_EQ(exported.kind, FileKind::Template);
    EXPECT_EQ(document.filePath(), first);
    EXPECT_TRUE(document.isModified());

    const QString dat = path(QStringLiteral("out.dat"));
    const SaveResult saved = document.saveAs(dat);
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(saved.kind, FileKind::StringsData);
    EXPECT_EQ(readFile(dat), std::string("\0a\0b\0\0", 6));
    EXPECT_EQ(document.filePath(), dat);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(modified.count(), 3);

    setTexts({"Ж"});
    ASSERT_EQ(texts(), Texts{"Ж"});
    const QString lossy = path(QStringLiteral("lossy.dat"));
    const SaveResult refused = document.saveAs(lossy, Unencodables::Refuse);
    EXPECT_FALSE(refused.written);
    ASSERT_EQ(refused.notes.dat.unencodable.size(), 1u);
    EXPECT_FALSE(QFile::exists(lossy));
    EXPECT_EQ(document.filePath(), dat);
    EXPECT_TRUE(document.saveAs(lossy, Unencodables::Replace).written);
    EXPECT_EQ(readFile(lossy), std::string("?\0\0", 3));
}

// Each change is one step, undone and redone to the exact bytes, with the string to show.
TEST_F(TableDocumentTest, EveryChangeIsOneStepOfTheHistory)
{
    const Texts original{"k\xFFy", "apple", "b\xFE", "apple"};
    const struct
    {
        const char *name;
        std::function<void()> change;
        Texts after;
        int shownAfterUndo;
    } cases[] = {
        {"insert", [&] { document.insertString(1); }, {"k\xFFy", "", "apple", "b\xFE", "apple"}, 0},
        {"delete", [&] { document.deleteString(2); }, {"k\xFFy", "apple", "apple"}, 2},
        {"move", [&] { document.moveString(0, 2); }, {"apple", "b\xFE", "k\xFFy", "apple"}, 0},
        {"typing",
         [&] {
             document.typeText(2, "b\xFE!", 1);
             document.typeText(2, "b\xFE!!", 1);
             document.finishTyping(2, 1);
         },
         {"k\xFFy", "apple", "b\xFE!!", "apple"},
         2},
        {"a ligature typed, split with its edit",
         [&] {
             document.typeText(1, "c\xC5\x93ur", 2);
             document.finishTyping(1, 2);
         },
         {"k\xFFy", "coeur", "b\xFE", "apple"},
         1},
        {"replace",
         [&] { document.replace(3, "pp", "P", true); },
         {"k\xFFy", "apple", "b\xFE", "aPle"},
         3},
        {"replace all",
         [&] { document.replaceAll("apple", "fig", true); },
         {"k\xFFy", "fig", "b\xFE", "fig"},
         1},
        {"texts as one named step",
         [&] {
             document.changeTexts({{0, "one"}, {5, "five"}}, QStringLiteral("Import"), 6);
         },
         {"one", "apple", "b\xFE", "apple", "", "five"},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts(original);
        c.change();
        EXPECT_EQ(texts(), c.after);
        EXPECT_EQ(document.history()->count(), 1);
        EXPECT_TRUE(document.isModified());
        EXPECT_EQ(document.undo(), c.shownAfterUndo);
        EXPECT_EQ(texts(), original);
        EXPECT_FALSE(document.isModified());
        EXPECT_GE(document.redo(), 0);
        EXPECT_EQ(texts(), c.after);
        document.undo();
        EXPECT_EQ(document.undo(), -1); // nothing more
    }
    // Rows past the table's end are neither moved nor moved among.
    setTexts({"a", "b"});
    document.model()->setReferenceLength(4);
    EXPECT_FALSE(document.moveString(0, 3));
    EXPECT_FALSE(document.moveString(1, 1));
    EXPECT_EQ(document.history()->count(), 0);
}

// Replace and Replace all count what they replaced; nothing replaced is no step.
TEST_F(TableDocumentTest, ReplacingCountsOccurrencesAndStrings)
{
    setTexts({"aXa", "b", "Xa"});
    TableDocument::Replaced one = document.replace(0, "a", "c", true);
    EXPECT_EQ(one.occurrences, 2u);
    EXPECT_EQ(one.strings, 1u);
    TableDocument::Replaced all = document.replaceAll("x", "-", false);
    EXPECT_EQ(all.occurrences, 2u);
    EXPECT_EQ(all.strings, 2u);
    EXPECT_EQ(texts(), (Texts{"c-c", "b", "-a"}));
    TableDocument::Replaced none = document.replaceAll("zz", "y", true);
    EXPECT_EQ(none.occurrences, 0u);
    EXPECT_EQ(document.history()->count(), 2);
}

// The reference is read in the code page its name gives, kept with the current file, and
// comes back with it; another file's is closed. Find looks in the texts, the reference or both.
TEST_F(TableDocumentTest, TheReferenceIsKeptWithItsFileAndSearched)
{
    const QString file = writeFile(QStringLiteral("table.dat"), std::string("one\0two\0", 8));
    const QString reference =
        writeFile(QStringLiteral("gtext_kor.dat"), std::string("\xB0\xA1\0two\0three\0", 13));
    ASSERT_TRUE(document.open(file));
    QSignalSpy changed(&document, &TableDocument::referenceChanged);
    document.openReference(reference);
    EXPECT_TRUE(document.hasReference());
    EXPECT_EQ((*document.reference())[0], "가");
    EXPECT_EQ(document.codePage(), 850); // the table's stays
    EXPECT_EQ(&document.translationSource(), document.reference());
    EXPECT_EQ(Settings(document.referenceSettingsFile()).reference(document.filePath()), reference);

    EXPECT_EQ(document.find(std::nullopt, true, "three", true, true, false), std::nullopt);
    EXPECT_EQ(document.find(std::nullopt, true, "three", true, true, true), 2u);
    EXPECT_EQ(document.find(0, true, "two", true, false, true), 1u);

    const QString other = writeFile(QStringLiteral("other.dat"), std::string("x\0", 2));
    ASSERT_TRUE(document.open(other));
    document.restoreReference();
    EXPECT_FALSE(document.hasReference());
    ASSERT_TRUE(document.open(file));
    document.restoreReference();
    EXPECT_TRUE(document.hasReference());
    document.closeReference();
    EXPECT_FALSE(document.hasReference());
    EXPECT_TRUE(Settings(document.referenceSettingsFile()).reference(file).isEmpty());
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(&document.translationSource(), &document.table());
    EXPECT_THROW(document.openReference(path(QStringLiteral("none.txt"))), std::exception);
}

// A catalogue's preview changes nothing; its import is one step, lengthening the table up to
// the strings a longer reference translates. The export writes the pairs.
TEST_F(TableDocumentTest, TranslationsArePreviewedImportedAsOneStepAndExported)
{
    setTexts({"Hello", "World"});
    std::vector<PoEntry> entries(2);
    entries[0].msgid = "Hello";
    entries[0].msgstr = "Bonjour";
    entries[0].references = {0};
    entries[1].msgid = "World";
    entries[1].msgstr = "Monde";
    entries[1].references = {1};
    entries[1].fuzzy = true;
    const TableDocument::TranslationPreview withoutFuzzy =
        document.previewTranslation(entries, false);
    EXPECT_EQ(withoutFuzzy.changes.size(), 1u);
    const TableDocument::TranslationPreview preview = document.previewTranslation(entries, true);
    ASSERT_EQ(preview.changes.size(), 2u);
    EXPECT_EQ(texts(), (Texts{"Hello", "World"}));
    TableDocument::TranslationPreview applied = preview;
    document.importTranslation(std::move(applied.changes), QStringLiteral("Import translation"));
    EXPECT_EQ(texts(), (Texts{"Bonjour", "Monde"}));
    EXPECT_EQ(document.history()->count(), 1);
    EXPECT_EQ(document.history()->undoText(), QStringLiteral("Import translation"));

    const QString po = path(QStringLiteral("fr.po"));
    const TranslationExport exported =
        document.exportTranslation(po, StringTable(Texts{"Hello", "World"}));
    EXPECT_EQ(exported.entries, 2u);
    EXPECT_NE(readFile(po).find("msgstr \"Monde\""), std::string::npos);
}

// A reference read with the Russian encoding is the source as the game draws it: a msgid
// typed in Latin letters names the string whose look-alikes load as Cyrillic ("Мurkhоld"),
// whatever the code page of the table shown.
TEST_F(TableDocumentTest, ACatalogueTypedInLatinLettersFitsARussianReference)
{
    ASSERT_TRUE(document.open(writeFile(QStringLiteral("table.dat"), std::string("a\0b\0", 4))));
    document.openReference(
        writeFile(QStringLiteral("gtext_rus.dat"), std::string("Murkhold\0Sword\0", 15)));
    ASSERT_EQ((*document.reference())[0], "Мurkhоld");
    ASSERT_EQ(document.codePage(), 850);
    std::vector<PoEntry> entries(2);
    entries[0].msgid = "Murkhold";
    entries[0].msgstr = "Murkhold!";
    entries[0].references = {0};
    entries[1].msgid = "Shield"; // no string holds it
    entries[1].msgstr = "Bouclier";
    entries[1].references = {1};
    const TableDocument::TranslationPreview preview = document.previewTranslation(entries, false);
    EXPECT_EQ(preview.counts.translated, 1u);
    EXPECT_EQ(preview.counts.stale, 1u);
    ASSERT_EQ(preview.changes.size(), 1u);
    EXPECT_EQ(preview.changes[0].index, 0u);
}

// An update to a new version of the source carries each translation to its string's new
// number in one step, makes the new version the reference and marks the string whose source
// changed under its translation until that translation is edited. Undo gives back the old
// translation against the old source.
TEST_F(TableDocumentTest, AnUpdateCarriesTheTranslationOverToTheNewSourceInOneStep)
{
    const QString oldSource =
        writeFile(QStringLiteral("old.txt"), "New game\nLoad game\nCredits\nOptions\nQuit\n");
    const QString newSource =
        writeFile(QStringLiteral("new.txt"), "Welcome\nNew game\nLoad saved game\nOptions\nQuit\n");
    const QString french =
        writeFile(QStringLiteral("fr.txt"),
                  "Nouvelle partie\nCharger la partie\nGénérique\nOptions\nQuitter\n");
    ASSERT_TRUE(document.open(french));
    document.openReference(oldSource);
    TranslatorView &view = document.translatorView();
    const auto waitForChecks = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.checksReady(); }, 5000));
    };
    const auto sourceChanged = [&](int row) {
        return view.problems(row).has(TranslationProblem::SourceChanged);
    };
    const Texts translated{"Welcome", "Nouvelle partie", "Charger la partie", "Options", "Quitter"};

    QSignalSpy referenceChanged(&document, &TableDocument::referenceChanged);
    const std::optional<TableDocument::SourceUpdateCounts> counts =
        document.updateSource(newSource, QStringLiteral("Update to a new source"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(
        (std::array{counts->kept, counts->moved, counts->changed, counts->added, counts->removed}),
        (std::array<std::size_t, 5>{3, 1, 1, 1, 1}));
    EXPECT_EQ(texts(), translated);
    EXPECT_EQ(document.reference()->texts(),
              (Texts{"Welcome", "New game", "Load saved game", "Options", "Quit"}));
    EXPECT_EQ(view.referencePath(), newSource);
    EXPECT_EQ(referenceChanged.count(), 1);
    EXPECT_EQ(Settings(document.referenceSettingsFile()).reference(document.filePath()), newSource);
    EXPECT_EQ(document.history()->count(), 1);
    EXPECT_EQ(document.history()->undoText(), QStringLiteral("Update to a new source"));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.filePath(), QFileInfo(french).absoluteFilePath());
    waitForChecks();
    EXPECT_TRUE(view.problems(0).has(TranslationProblem::Untranslated)); // the new string
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(sourceChanged(row), row == 2) << row;
    // The tool tip shows both texts, what the new one added marked.
    const QString tip = view.numberData(2, Qt::ToolTipRole).toString();
    EXPECT_NE(tip.indexOf(QStringLiteral("Old source: Load game")), -1) << tip.toStdString();
    EXPECT_NE(tip.indexOf(QStringLiteral("New source: Load <span")), -1) << tip.toStdString();
    EXPECT_NE(tip.indexOf(QStringLiteral(">saved </span>game")), -1) << tip.toStdString();
    EXPECT_TRUE(view.sourceChangeText(1).isEmpty());

    // Undo and redo exchange the table, the reference and the marks together.
    document.undo();
    EXPECT_EQ(texts(),
              (Texts{"Nouvelle partie", "Charger la partie", "Générique", "Options", "Quitter"}));
    EXPECT_EQ(view.referencePath(), oldSource);
    EXPECT_EQ(Settings(document.referenceSettingsFile()).reference(document.filePath()), oldSource);
    waitForChecks();
    EXPECT_TRUE(view.sourceChanges().empty());
    EXPECT_FALSE(sourceChanged(1));
    document.redo();
    EXPECT_EQ(texts(), translated);
    waitForChecks();
    EXPECT_TRUE(sourceChanged(2));

    // The mark follows its string, and holds while the string holds the carried text.
    document.insertString(0);
    waitForChecks();
    EXPECT_TRUE(sourceChanged(3));
    EXPECT_FALSE(sourceChanged(2));
    document.typeText(3, "Charger la partie sauvegardée", 1);
    EXPECT_FALSE(sourceChanged(3));
    document.undo();
    EXPECT_TRUE(sourceChanged(3));
    document.moveString(3, 0);
    waitForChecks();
    EXPECT_TRUE(sourceChanged(0));
    document.deleteString(1);
    waitForChecks();
    EXPECT_TRUE(sourceChanged(0));
    // Another table, or another reference, has no marks of this update.
    document.openReference(newSource);
    waitForChecks();
    EXPECT_FALSE(sourceChanged(0));
}

// An update needs the old source as the reference, string for string beside the table; a new
// source without strings changes nothing.
TEST_F(TableDocumentTest, AnUpdateNeedsTheOldSourceAndANewOneWithStrings)
{
    const QString oldSource = writeFile(QStringLiteral("old.txt"), "One\nTwo\n");
    const QString empty = writeFile(QStringLiteral("empty.dat"), "");
    setTexts({"Un", "Deux"});
    EXPECT_THROW(document.updateSource(oldSource, QString()), std::logic_error);
    document.openReference(oldSource);
    EXPECT_FALSE(document.updateSource(empty, QString()));
    EXPECT_EQ(texts(), (Texts{"Un", "Deux"}));
    EXPECT_EQ(document.history()->count(), 0);
    EXPECT_EQ(document.translatorView().referencePath(), oldSource);
    setTexts({"Un"});
    EXPECT_THROW(document.updateSource(oldSource, QString()), std::logic_error);
}

// The recovery copy is written only for a modified table and is its document's own: never
// offered while the document lives. Left by one that ended without closing (a crash), it
// comes back byte for byte with its code page, still to be saved and without a file, the one
// it was a copy of named; it then is the new document's own, gone with its save.
TEST_F(TableDocumentTest, TheRecoveryCopyKeepsAModifiedTable)
{
    const QString file = writeFile(QStringLiteral("strings.dat"), std::string("a\0", 2));
    std::optional<TableDocument> crashed(std::in_place);
    crashed->setRecoveryDirectory(path(QStringLiteral("recovery")));
    ASSERT_TRUE(crashed->open(file));
    crashed->saveRecoveryCopy();
    crashed->recoveryCopy().waitUntilWritten();
    EXPECT_FALSE(crashed->hasRecoveryCopy());
    crashed->setCodePage(1251);
    crashed->typeText(0, "a\xFF", 1);
    crashed->saveRecoveryCopy();
    crashed->recoveryCopy().waitUntilWritten();
    EXPECT_TRUE(crashed->hasRecoveryCopy());
    EXPECT_TRUE(document.deadRecoveryCopies().empty());
    crashed.reset();

    std::vector<RecoveryStore::DeadCopy> copies = document.deadRecoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].info().file, file.toStdString());
    EXPECT_EQ(copies[0].info().strings, 1u);
    document.restoreRecoveryCopy(std::move(copies[0]));
    EXPECT_EQ(texts(), Texts{"a\xFF"});
    EXPECT_EQ(document.filePath(), QString());
    EXPECT_EQ(document.restoredFrom(), file);
    EXPECT_EQ(document.codePage(), 1251);
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(document.hasRecoveryCopy());
    EXPECT_EQ(readFile(file), std::string("a\0", 2));
    document.saveAs(file, Unencodables::Replace);
    EXPECT_FALSE(document.hasRecoveryCopy());
    EXPECT_EQ(document.restoredFrom(), QString());
    EXPECT_TRUE(QDir(path(QStringLiteral("recovery")))
                    .entryList({QStringLiteral("*.copy")}, QDir::Files)
                    .isEmpty());
}

// The current file against its state when read or saved: changed in place, replaced, or
// deleted, told by the watch on it; a save makes the file as the document knows it again.
TEST_F(TableDocumentTest, AChangeOnDiskIsSeenAndToldOnce)
{
    const QString file = writeFile(QStringLiteral("strings.dat"), std::string("a\0", 2));
    ASSERT_TRUE(document.open(file));
    EXPECT_EQ(document.diskChange(), FileChange::None);
    QSignalSpy told(&document, &TableDocument::fileChangedOnDisk);

    writeFile(QStringLiteral("strings.dat"), std::string("b\0c\0", 4));
    EXPECT_EQ(document.diskChange(), FileChange::Changed);
    EXPECT_TRUE(told.wait(5000));
    const qsizetype afterChange = told.size();
    // Told once: the same state again is no news, whatever the watch says.
    document.checkDisk();
    EXPECT_EQ(told.size(), afterChange);
    // Keep mine: no further notice for this state, but the file is still not the one read.
    document.keepOverDiskChange();
    EXPECT_EQ(document.diskChange(), FileChange::Changed);

    // Replaced by a new file renamed over it, as the converter writes, then changed in place:
    // the watch follows the file the name now holds.
    {
        QSaveFile replaced(file);
        ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
        replaced.write("d\0", 2);
        ASSERT_TRUE(replaced.commit());
    }
    EXPECT_TRUE(told.wait(5000));
    QTest::qWait(100);
    const qsizetype afterRename = told.size();
    {
        QFile inPlace(file);
        ASSERT_TRUE(inPlace.open(QIODevice::Append));
        inPlace.write("e\0", 2);
    }
    EXPECT_TRUE(told.wait(5000));
    EXPECT_GT(told.size(), afterRename);

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(document.diskChange(), FileChange::Deleted);
    EXPECT_TRUE(told.wait(5000));

    document.saveAs(file, Unencodables::Replace);
    EXPECT_EQ(document.diskChange(), FileChange::None);
    EXPECT_EQ(texts(), Texts{"a"});
}

} // namespace
} // namespace mhs
