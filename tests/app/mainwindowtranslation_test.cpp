// Import and export of gettext catalogues through the File menu.
#include "mainwindow_fixture.h"

#include "catalogue.h"
#include "languageswitch.h"
#include "poformat.h"
#include "stringcodec.h"
#include "translatorview.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

const std::string PoHeader = "msgid \"\"\n"
                             "msgstr \"\"\n"
                             "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                             "\"Language: fr\\n\"\n\n";

// A French catalogue of a four-string table "Hello", "World", "Bye", "Hello", as a translator
// leaves it: one entry done, one fuzzy, one empty, one for a string that has gone.
const std::string FrenchPo = PoHeader + "#: guitext:0 guitext:3\n"
                                        "msgid \"Hello\"\n"
                                        "msgstr \"Bonjour\"\n\n"
                                        "#, fuzzy\n"
                                        "#: guitext:1\n"
                                        "msgid \"World\"\n"
                                        "msgstr \"Monde\"\n\n"
                                        "#: guitext:2\n"
                                        "msgid \"Bye\"\n"
                                        "msgstr \"\"\n\n"
                                        "#: guitext:7\n"
                                        "msgid \"Gone\"\n"
                                        "msgstr \"Parti\"\n";

class TranslationTest : public MainWindowTest
{
protected:
    // Opens the File menu from the menu bar with the mouse and picks an entry by its access
    // key, as a user does.
    void chooseFromFileMenu(Qt::Key accessKey)
    {
        QMenuBar *bar = form->menuBar();
        QMenu *menu = form->ui().FileMenuItem;
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, accessKey);
        QCoreApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
    }
    void importTranslation() { chooseFromFileMenu(Qt::Key_T); }
    void exportTranslation(Qt::Key accessKey = Qt::Key_E) { chooseFromFileMenu(accessKey); }

    static void setFuzzy(TranslationImportDialog &dialog, bool on)
    {
        QCheckBox *box = dialog.fuzzyCheckBox();
        // On its square: a check box as wide as the dialog takes no click past its text.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
        ASSERT_EQ(dialog.fuzzyCheckBox()->isChecked(), on);
    }
    // The counts the report shows, in its order.
    static std::vector<QString> counts(const TranslationImportDialog &dialog)
    {
        std::vector<QString> shown;
        for (const char *name :
             {"ChangedLabel", "TranslatedLabel", "UntranslatedLabel", "FuzzyLabel", "MovedLabel",
              "StaleLabel", "ConflictsLabel", "UnencodableLabel", "PlaceholdersLabel",
              "PluralLabel", "EmptyLabel"})
            shown.push_back(dialog.countText(QLatin1String(name)));
        return shown;
    }
    static std::vector<QString> numbers(std::initializer_list<int> values)
    {
        std::vector<QString> texts;
        for (const int value : values)
            texts.push_back(QString::number(value));
        return texts;
    }
};

TEST_F(TranslationTest, ImportShowsTheCountsAndAppliesWhatTheUserChose)
{
    start();
    const Texts english{"Hello", "World", "Bye", "Hello", "Café"};
    const QString source = writeFile(QStringLiteral("strings.dat"), datBytes(english, 1252));
    form->ui().codePageSpinEdit->setValue(1252);
    ASSERT_TRUE(form->files().open(source));
    ASSERT_EQ(texts(), english);
    dialogs->openAnswer = writeFile(QStringLiteral("fr.po"), FrenchPo);

    std::vector<QString> withoutFuzzy, withFuzzy;
    bool nothingShown = true, applyEnabled = false, placeholdersNoted = true;
    QString fileShown;
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        setFuzzy(dialog, false);
        withoutFuzzy = counts(dialog);
        nothingShown = dialog.nothingLabel()->isVisible();
        applyEnabled = dialog.applyButton()->isEnabled();
        placeholdersNoted = dialog.placeholdersNoteLabel()->isVisible();
        fileShown = dialog.findChild<QLabel *>(QStringLiteral("FileLabel"))->text();
        setFuzzy(dialog, true);
        withFuzzy = counts(dialog);
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    };
    importTranslation();
    ASSERT_EQ(dialogs->reviewCount, 1);
    EXPECT_EQ(dialogs->openFilter, QStringLiteral("*.po (*.po)"));
    EXPECT_EQ(fileShown, QStringLiteral("fr.po"));
    // changed, translated, untranslated, fuzzy, moved, stale, conflicts, unencodable,
    // placeholders, plural, empty
    EXPECT_EQ(withoutFuzzy, numbers({2, 2, 3, 1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(withFuzzy, numbers({3, 3, 2, 1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(nothingShown);
    EXPECT_TRUE(applyEnabled);
    EXPECT_FALSE(placeholdersNoted);
    EXPECT_EQ(texts(), (Texts{"Bonjour", "Monde", "Bye", "Bonjour", "Café"}));
    // The table is the translation now, no longer the source's file.
    EXPECT_EQ(form->currentFile(), QString());
    EXPECT_EQ(form->ui().filePanel->text(), QString());
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Untitled[*]")));
    EXPECT_TRUE(dialogs->errors.isEmpty());

    // The import is one step of the history, undone and redone whole.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->ui().ActionUndo->text(), QStringLiteral("&Undo Import translation"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts(), english);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(texts(), (Texts{"Bonjour", "Monde", "Bye", "Bonjour", "Café"}));

    // Ctrl+S asks for a name, proposing the source's with the catalogue's language beside
    // it; the source file stays as it was.
    const QString french = path(QStringLiteral("strings.fr.dat"));
    dialogs->saveAnswer = french;
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs->saveCount, 1);
    EXPECT_EQ(dialogs->saveDirectory, french);
    EXPECT_EQ(form->currentFile(), french);
    EXPECT_EQ(readFile(french),
              datBytes({"Bonjour", "Monde", "Bye", "Bonjour", "Café"}, 1252) + '\0');
    EXPECT_EQ(readFile(source), datBytes(english, 1252));

    // Cancelled, the report changes nothing, whatever was chosen in it.
    setTexts(english);
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        setFuzzy(dialog, true);
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    };
    importTranslation();
    EXPECT_EQ(dialogs->reviewCount, 2);
    EXPECT_EQ(texts(), english);
}

// A source named with the games' language code: the translation is proposed under the code of
// the catalogue's language, in the source's folder; the catalogue's header names it before its
// file name does.
TEST_F(TranslationTest, ImportedTranslationIsProposedUnderItsLanguagesName)
{
    start();
    const QString source = writeFile(QStringLiteral("gtext_eng.dat"), datBytes({"Hello"}, 850));
    ASSERT_TRUE(form->files().open(source));
    dialogs->openAnswer = writeFile(QStringLiteral("catalogue.po"),
                                    PoHeader + "msgid \"Hello\"\nmsgstr \"Bonjour\"\n");
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    };
    importTranslation();
    EXPECT_EQ(texts(), (Texts{"Bonjour"}));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    press(Qt::Key_S, Qt::ControlModifier); // the dialog cancelled: nothing written
    EXPECT_EQ(dialogs->saveDirectory, path(QStringLiteral("gtext_fre.dat")));
    EXPECT_EQ(readFile(source), datBytes({"Hello"}, 850));
    EXPECT_TRUE(form->document().isModified());

    // With a reference open the table is the translation already: it keeps its file.
    const QString french = useFile(QStringLiteral("gtext_fre.dat"));
    form->document().openReference(source);
    setTexts({"Hello"});
    importTranslation();
    EXPECT_EQ(texts(), (Texts{"Bonjour"}));
    EXPECT_EQ(form->currentFile(), french);
}

TEST_F(TranslationTest, ImportWarnsOfWhatTheCataloguePassesOver)
{
    start();
    setTexts({"Yes", "No", "Yes", "File", "Files", "Open", "\xff\xfe kept"});
    form->ui().codePageSpinEdit->setValue(1252);
    // Strings moved since the template was made, two entries for one string, a translation
    // that code page 1252 cannot hold, a plural entry and an obsolete one.
    dialogs->openAnswer =
        writeFile(QStringLiteral("moved.po"), PoHeader + "#: guitext:1\n"
                                                         "msgid \"Yes\"\n"
                                                         "msgstr \"Oui\"\n\n"
                                                         "#: guitext:2\n"
                                                         "msgctxt \"guitext:2\"\n"
                                                         "msgid \"Yes\"\n"
                                                         "msgstr \"Ouais\"\n\n"
                                                         "#: guitext:5\n"
                                                         "msgid \"Open\"\n"
                                                         "msgstr \"\xe9\x96\x8b\xe3\x81\x8f\"\n\n"
                                                         "#: guitext:3\n"
                                                         "msgid \"File\"\n"
                                                         "msgid_plural \"Files\"\n"
                                                         "msgstr[0] \"Fichier\"\n"
                                                         "msgstr[1] \"Fichiers\"\n\n"
                                                         "#~ msgid \"No\"\n"
                                                         "#~ msgstr \"Non\"\n");
    std::vector<QString> shown;
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        setFuzzy(dialog, false);
        shown = counts(dialog);
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    };
    importTranslation();
    // changed, translated, untranslated, fuzzy, moved, stale, conflicts, unencodable,
    // placeholders, plural, empty
    EXPECT_EQ(shown, numbers({3, 3, 4, 0, 1, 0, 0, 1, 0, 1, 0}));
    // String 2's own context comes before the plain entry, which is no conflict; the
    // catalogue's UTF-8 bytes become the cells' as they are, and the bytes of strings it
    // leaves survive exactly.
    EXPECT_EQ(texts(), (Texts{"Oui", "No", "Ouais", "File", "Files", "\xe9\x96\x8b\xe3\x81\x8f",
                              "\xff\xfe kept"}));
}

// A translation whose printf directives differ from its source's is applied, counted and
// named, as a wrong one can crash the game; under the Russian encoding a conversion letter
// typed as its Cyrillic look-alike is the directive it saves as. An entry for the empty text
// (msgmerge's match of the header) is passed over and counted.
TEST_F(TranslationTest, ImportNamesTheStringsWhosePlaceholdersDiffer)
{
    start();
    const std::string po =
        PoHeader + "#: guitext:0\nmsgid \"Hello, %s!\"\nmsgstr \"Bonjour %d\"\n\n"
                   "#: guitext:1\nmsgid \"Letter %c\"\nmsgstr \"\xD0\x91\xD1\x83\xD0\xBA\xD0\xB2"
                   "\xD0\xB0 %\xD1\x81\"\n\n" // "Буква %с", the с Cyrillic
                   "#: guitext:2\nmsgctxt \"\"\nmsgid \"\"\nmsgstr \"Language: fr\\n\"\n\n"
                   "#: guitext:3\nmsgid \"Bye\"\nmsgstr \"Salut\"\n";
    const struct
    {
        int codePage;
        QString placeholders;
        QString strings;
    } cases[] = {
        {-1, QStringLiteral("1"), QStringLiteral("0")},
        {1251, QStringLiteral("2"), QStringLiteral("0, 1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        setTexts({"Hello, %s!", "Letter %c", "", "Bye"});
        form->ui().codePageSpinEdit->setValue(c.codePage);
        dialogs->openAnswer = writeFile(QStringLiteral("ru.po"), po);
        QString placeholders, empty, strings;
        bool noted = false;
        dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
            placeholders = dialog.countText(QStringLiteral("PlaceholdersLabel"));
            empty = dialog.countText(QStringLiteral("EmptyLabel"));
            noted = dialog.placeholdersNoteLabel()->isVisible() &&
                    dialog.placeholderStringsLabel()->isVisible();
            strings = dialog.placeholderStringsLabel()->text();
            QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
        };
        importTranslation();
        EXPECT_EQ(placeholders, c.placeholders);
        EXPECT_EQ(strings, c.strings);
        EXPECT_TRUE(noted);
        EXPECT_EQ(empty, QStringLiteral("1"));
        EXPECT_EQ(texts(), (Texts{"Bonjour %d", "Буква %с", "", "Salut"}));
    }
}

// A catalogue that changes nothing says so and leaves the table; one that does not parse is
// refused before anything is shown.
TEST_F(TranslationTest, ImportOfNothingOrOfABrokenCatalogueChangesNothing)
{
    start();
    const Texts english{"Hello", "World", "Bye", "Hello"};
    const struct Case
    {
        const char *name;
        std::string po;    // nothing written when empty
        bool fuzzy;        // the check box's state
        bool reviewed;     // the report is shown
        const char *error; // the start of the error shown, none when empty
    } cases[] = {
        {"header.po", PoHeader, true, true, ""},
        {"fuzzy.po", PoHeader + "#, fuzzy\n#: guitext:1\nmsgid \"World\"\nmsgstr \"Monde\"\n",
         false, true, ""},
        {"same.po", PoHeader + "#: guitext:2\nmsgid \"Bye\"\nmsgstr \"Bye\"\n", true, true, ""},
        {"stale.po", PoHeader + "#: guitext:0\nmsgid \"Gone\"\nmsgstr \"Parti\"\n", true, true, ""},
        {"broken.po", PoHeader + "msgid \"Hello\"\nmsgstr \"Bonjour\n", true, false, "broken.po:"},
        {"missing.po", "", true, false, "Unable to open file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts(english);
        const QString current = useFile(QStringLiteral("gtext_eng.dat"));
        dialogs->errors.clear();
        dialogs->reviewCount = 0;
        dialogs->openAnswer =
            c.po.empty() ? path(QLatin1String(c.name)) : writeFile(QLatin1String(c.name), c.po);
        bool nothingShown = false, applyEnabled = true;
        dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
            setFuzzy(dialog, c.fuzzy);
            nothingShown = dialog.nothingLabel()->isVisible();
            applyEnabled = dialog.applyButton()->isEnabled();
            EXPECT_EQ(dialog.countText(QStringLiteral("ChangedLabel")), QStringLiteral("0"));
            // A click on the disabled button does nothing.
            QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
        };
        importTranslation();
        EXPECT_EQ(dialogs->reviewCount, c.reviewed ? 1 : 0);
        if (c.reviewed) {
            EXPECT_TRUE(nothingShown);
            EXPECT_FALSE(applyEnabled);
        }
        if (*c.error) {
            ASSERT_EQ(dialogs->errors.size(), 1);
            EXPECT_TRUE(dialogs->errors.at(0).contains(QLatin1String(c.error)))
                << dialogs->errors.at(0).toStdString();
        } else {
            EXPECT_TRUE(dialogs->errors.isEmpty());
        }
        EXPECT_EQ(texts(), english);
        EXPECT_EQ(form->currentFile(), current);
    }
}

// With a source set (the language the translation is made from), the catalogue is checked
// against it and applied onto the translation shown.
TEST_F(TranslationTest, ImportOntoTheTableShownWhenASourceIsSet)
{
    start();
    const Texts partial{"Bonjour", "World", "Au revoir", "Hello"};
    dialogs->openAnswer = writeFile(QStringLiteral("fr.po"), FrenchPo);
    std::vector<QString> shown;
    bool warned = true;
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        setFuzzy(dialog, true);
        shown = counts(dialog);
        warned = dialog.lengthWarningLabel()->isVisible();
        QTest::keyClick(&dialog, Qt::Key_Return);
    };

    // Its own source, the shown table no longer holds "Hello" at 0, so the entry applies by
    // its text to string 3 only.
    setTexts(partial);
    ASSERT_EQ(form->document().reference(), nullptr);
    importTranslation();
    // changed, translated, untranslated, fuzzy, moved, stale, conflicts, unencodable,
    // placeholders, plural, empty
    EXPECT_EQ(shown, numbers({2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(texts(), (Texts{"Bonjour", "Monde", "Au revoir", "Bonjour"}));

    // Against the English source, every reference holds; untranslated strings keep the
    // translation shown.
    setTexts(partial);
    form->document().translatorView().setReference(
        StringTable(Texts{"Hello", "World", "Bye", "Hello"}), QStringLiteral("eng.txt"));
    importTranslation();
    EXPECT_EQ(shown, numbers({2, 3, 1, 1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(texts(), (Texts{"Bonjour", "Monde", "Au revoir", "Bonjour"}));
    // Of one length, the two are paired by number without a warning.
    EXPECT_FALSE(warned);
}

// A reference longer than the table: the report warns that the two are paired by number,
// which after a game update puts translations on the wrong strings, and Enter no longer
// applies. Applied, the catalogue's translations of the strings the table lacks lengthen it,
// as one step that Undo takes back whole.
TEST_F(TranslationTest, ImportFillsTheStringsOfALongerReferencePastTheTablesEnd)
{
    start();
    const std::string po = PoHeader + "#: guitext:1\nmsgid \"World\"\nmsgstr \"Monde\"\n\n"
                                      "#: guitext:3\nmsgid \"Quit\"\nmsgstr \"Quitter\"\n\n"
                                      "#: guitext:4\nmsgid \"Help\"\nmsgstr \"\"\n";
    dialogs->openAnswer = writeFile(QStringLiteral("fr.po"), po);
    QString warning;
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        warning = dialog.lengthWarningLabel()->isVisible() ? dialog.lengthWarningLabel()->text()
                                                           : QString();
        QTest::keyClick(&dialog, Qt::Key_Return);
    };
    setTexts({"Bonjour"});
    form->document().translatorView().setReference(
        StringTable(Texts{"Hello", "World", "Bye", "Quit", "Help"}), QStringLiteral("/x/eng.txt"));
    importTranslation();
    EXPECT_EQ(warning,
              QStringLiteral("The source \"eng.txt\" holds 5 strings and the table 1. Strings are "
                             "paired by number: if the table translates another version of the "
                             "source (after a game update), applying puts translations on the "
                             "wrong strings. File > Update to a new source version… carries a "
                             "translation over to a new source string by string."));
    EXPECT_EQ(texts(), Texts{"Bonjour"});

    dialogs->reviewImport = [](TranslationImportDialog &dialog) {
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    };
    importTranslation();
    // String 2 is untranslated and 4 has no translation: the table ends at the last one given.
    EXPECT_EQ(texts(), (Texts{"Bonjour", "Monde", "", "Quitter"}));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts(), (Texts{"Bonjour"}));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(texts(), (Texts{"Bonjour", "Monde", "", "Quitter"}));
}

TEST_F(TranslationTest, ExportWritesACatalogueThatImportsBack)
{
    start();
    // The source in the game's Russian encoding, which only its name tells; the number in
    // force is another.
    const Texts russian{"Привет", "Мир", "Привет", "Пока"};
    const QString source = writeFile(QStringLiteral("gtext_rus.dat"), datBytes(russian, -1));
    const Texts english{"Hello", "", "Hello", "Bye"};
    setTexts(english);
    const QString current = useFile(QStringLiteral("gtext_eng.dat"));
    ASSERT_EQ(form->codePage(), 850);
    dialogs->openAnswer = source;
    const QString po = path(QStringLiteral("en.po"));
    dialogs->saveAnswer = po;
    exportTranslation();
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_EQ(dialogs->openFilter,
              QStringLiteral("*.dat *.txt *.csv (*.dat *.txt *.csv);;*.dat (*.dat);;"
                             "*.txt (*.txt);;*.csv (*.csv)"));
    EXPECT_EQ(dialogs->openCaption, QStringLiteral("Choose the source file"));
    EXPECT_EQ(dialogs->saveFilter, QStringLiteral("PO translation (*.po)"));
    EXPECT_EQ(dialogs->saveSuffix, QStringLiteral("po"));
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("Exported 3 entries to \"en.po\".")});
    EXPECT_EQ(texts(), english);
    EXPECT_EQ(form->currentFile(), current);

    // The template's line ends are the writer's business.
    std::string written = readFile(po);
    written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
    EXPECT_NE(written.find("\"Language: en\\n\""), std::string::npos) << written;
    EXPECT_NE(
        written.find("#: guitext:0 guitext:2\nmsgctxt \"\"\nmsgid \"Привет\"\nmsgstr \"Hello\"\n"),
        std::string::npos)
        << written;
#ifdef MHS_MSGFMT // a Linux program: the Windows build leaves this check to the Linux one
    EXPECT_EQ(QProcess::execute(QStringLiteral(MHS_MSGFMT),
                                {QStringLiteral("--check-format"), QStringLiteral("--check-header"),
                                 QStringLiteral("-o"), QStringLiteral("/dev/null"), po}),
              0);
#endif

    // Imported onto the source, it gives the translation back; the empty one stays
    // untranslated.
    ASSERT_TRUE(form->files().open(source));
    ASSERT_EQ(texts(), russian);
    dialogs->openAnswer = po;
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        setFuzzy(dialog, false);
        QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    };
    importTranslation();
    EXPECT_EQ(texts(), (Texts{"Hello", "Мир", "Hello", "Bye"}));
}

// With a reference open beside the texts, Export takes it as the source without asking.
TEST_F(TranslationTest, ExportTakesTheOpenReferenceAsItsSource)
{
    start();
    setTexts({"Bonjour", "Monde"});
    form->document().translatorView().setReference(StringTable(Texts{"Hello", "World"}),
                                                   QStringLiteral("eng.txt"));
    const QString po = path(QStringLiteral("fr.po"));
    dialogs->saveAnswer = po;
    exportTranslation();
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_TRUE(dialogs->openFilter.isEmpty()); // no file dialog for the source
    std::string written = readFile(po);
    written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
    EXPECT_NE(written.find("#: guitext:0\nmsgctxt \"\"\nmsgid \"Hello\"\nmsgstr \"Bonjour\"\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("msgid \"World\"\nmsgstr \"Monde\"\n"), std::string::npos) << written;
}

TEST_F(TranslationTest, ExportNotesWhatItLeftOutAndStopsWhenAsked)
{
    start();
    const QString source = writeFile(QStringLiteral("source.txt"), "Hello\r\nWorld\r\n\r\n");
    dialogs->openAnswer = source;
    const QString po = path(QStringLiteral("fr.po"));
    dialogs->saveAnswer = po;

    // Strings past the source's end and a line break that only the translation has: paired
    // by number, tables of different lengths ask first, and Cancel writes nothing.
    setTexts({"Bonjour\n", "Monde", "", "Extra", "Plus"});
    exportTranslation();
    const QString lengths =
        QStringLiteral("The source \"source.txt\" holds 3 strings and the table 5. Strings are "
                       "paired by number: if the table translates another version of the source "
                       "(after a game update), the catalogue gives translations to the wrong "
                       "strings. File > Update to a new source version… carries a translation "
                       "over to a new source string by string.\n\nExport all the same?");
    EXPECT_EQ(dialogs->questions, QStringList{lengths});
    EXPECT_EQ(dialogs->saveCount, 0);
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(readFile(po), "<missing>");
    dialogs->answers = {QMessageBox::Yes};
    exportTranslation();
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages.at(0),
              QStringLiteral("Exported 2 entries to \"fr.po\".\n"
                             "2 strings past the end of the source were left out.\n"
                             "Strings whose line breaks at either end differ from their source, "
                             "which msgfmt --check refuses: 0."));
    ASSERT_NE(readFile(po), "<missing>");

    // A source without strings, or a cancelled save dialog: nothing is written.
    QFile::remove(po);
    setTexts({"Bonjour", "Monde", ""});
    const struct
    {
        const char *name;
        QString source;
        QString save;
        QString message; // empty: none
    } cases[] = {
        {"empty source", writeFile(QStringLiteral("empty.dat"), ""), po,
         QStringLiteral("No strings were read from \"%1\": the source must be a .dat, .txt or "
                        ".csv file with strings.")},
        {"template as source", writeFile(QStringLiteral("strings.pot"), PoHeader), po,
         QStringLiteral("No strings were read from \"%1\": the source must be a .dat, .txt or "
                        ".csv file with strings.")},
        {"save cancelled", source, QString(), QString()},
        {"source cancelled", QString(), po, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->messages.clear();
        dialogs->openAnswer = c.source;
        dialogs->saveAnswer = c.save;
        exportTranslation();
        EXPECT_EQ(dialogs->messages,
                  c.message.isEmpty() ? QStringList() : QStringList{c.message.arg(c.source)});
        EXPECT_EQ(readFile(po), "<missing>");
        EXPECT_TRUE(dialogs->errors.isEmpty());
    }
}

// The entries, the report and the notes follow the interface language.
TEST_F(TranslationTest, TextsFollowTheInterfaceLanguage)
{
    create();
    const std::optional<Catalogue> french = Catalogue::load(
        QDir(QStringLiteral(MHS_CATALOGUES)).filePath(QStringLiteral("mhstrings.fr.po")));
    ASSERT_TRUE(french);
    translateInterface(form->interfaceTexts(), &*french);
    start();
    EXPECT_EQ(form->ui().ImportTranslationMenuItem->text(),
              QStringLiteral("Importer une &traduction (.po)\u2026"));
    EXPECT_EQ(form->ui().ExportTranslationMenuItem->text(),
              QStringLiteral("E&xporter une traduction (.po)\u2026"));

    setTexts({"Bonjour"});
    dialogs->openAnswer = writeFile(QStringLiteral("en.txt"), "Hello\r\n");
    dialogs->saveAnswer = path(QStringLiteral("fr.po"));
    exportTranslation(Qt::Key_X); // E is Enregistrer's in French
    EXPECT_EQ(dialogs->messages,
              QStringList{QStringLiteral("1 entrées exportées dans « fr.po ».")});

    dialogs->openAnswer = writeFile(QStringLiteral("empty.po"), PoHeader);
    QString title, fuzzyCaption, nothing;
    dialogs->reviewImport = [&](TranslationImportDialog &dialog) {
        title = dialog.windowTitle();
        fuzzyCaption = dialog.fuzzyCheckBox()->text();
        nothing = dialog.nothingLabel()->text();
    };
    importTranslation();
    EXPECT_EQ(title, QStringLiteral("Importer une traduction"));
    EXPECT_EQ(fuzzyCaption, QStringLiteral("&Inclure les entrées floues"));
    EXPECT_EQ(nothing, QStringLiteral("Rien à appliquer : le catalogue ne change aucune chaîne "
                                      "de la table."));
}

} // namespace
} // namespace mhs::test
