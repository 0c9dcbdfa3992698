// Opening, saving and reloading files through the window's commands and dialogs.
#include "mainwindow_fixture.h"

#include "stringcodec.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

TEST_F(MainWindowTest, OpenUsesTheDialogAndTheNamesLanguageCode)
{
    start();
    const Texts russian{"Привет", "", "мир"};
    const QString file = writeFile(QStringLiteral("gtext_rus.dat"), datBytes(russian, -1));
    form->setOpenDialogDirectory(dir.path());
    dialogs->openAnswer = file;
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs->openDirectory, dir.path());
    // Every file that opens is shown at first; the game's names and each kind can be chosen.
    EXPECT_EQ(dialogs->openFilter,
              QStringLiteral("All supported files (*.dat *.txt *.csv);;"
                             "gtext_*.dat (gtext_*.dat);;text.dat (text.dat);;"
                             "xq1text.dat (xq1text.dat);;text_*.dat (text_*.dat);;"
                             "*.txt (*.txt);;*.csv (*.csv);;*.dat (*.dat);;All files (*)"));
    EXPECT_EQ(dialogs->openCaption, QString());
    EXPECT_EQ(form->codePage(), -1);
    EXPECT_EQ(form->ui().codePageComboBox->currentText(), QStringLiteral("Russian"));
    EXPECT_EQ(texts(), russian);
    EXPECT_EQ(form->currentFile(), file);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 0"));
    EXPECT_EQ(form->ui().grid->verticalScrollBar()->value(), 0);

    // Cancelling the dialog changes nothing.
    dialogs->openAnswer.clear();
    form->ui().ActionOpen->trigger();
    EXPECT_EQ(form->currentFile(), file);
    EXPECT_EQ(texts(), russian);
}

TEST_F(MainWindowTest, LoadFileChoosesByExtension)
{
    start();
    const std::string ab = std::string("a\0b\0", 4);
    struct Case
    {
        const char *name;
        std::string bytes;
        bool loads;
        Texts texts;
    } cases[] = {
        {"GTEXT_ENG.DAT", ab, true, {"a", "b"}},
        {"lines.TXT", "first\r\nsecond\n", true, {"first", "second"}},
        {"table.CSV", ",Text\r\n0,a\r\n", true, {"a"}},
        {"strings.pot", "msgid \"\"\r\n", false, {}},
        {"noextension", ab, false, {}},
        {".dat", ab, false, {}},
        {"empty.dat", "", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts({"kept"});
        const QString previous = useFile(QStringLiteral("previous.dat"));
        form->ui().codePageSpinEdit->setValue(865);
        const QString file = writeFile(QString::fromUtf8(c.name), c.bytes);
        EXPECT_EQ(form->files().open(file), c.loads);
        EXPECT_EQ(texts(), c.loads ? c.texts : Texts{"kept"});
        EXPECT_EQ(form->currentFile(), c.loads ? file : previous);
        EXPECT_EQ(form->codePage(), 865); // ENG is not a language code
    }
}

// A load that fails keeps the table and the current file; the core reads before it replaces.
TEST_F(MainWindowTest, FailedLoadKeepsTableAndFile)
{
    start();
    const QString good = writeFile(QStringLiteral("good.dat"), std::string("a\0b\0", 4));
    ASSERT_TRUE(form->files().open(good));
    const QString missing = path(QStringLiteral("gtext_kor.dat"));
    dialogs->openAnswer = missing;
    form->ui().ActionOpen->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(dialogs->errors.at(0).left(18), QStringLiteral("Unable to open fil"));
    EXPECT_TRUE(dialogs->errors.at(0).contains(missing));
    EXPECT_EQ(texts(), (Texts{"a", "b"}));
    EXPECT_EQ(form->currentFile(), good);
    // The name's code page was set before the read and stays set.
    EXPECT_EQ(form->codePage(), 949);
    EXPECT_EQ(form->ui().codePageComboBox->currentText(), QStringLiteral("Korean"));
}

TEST_F(MainWindowTest, SaveFileWritesByExtensionAndKeepsOrForgetsTheName)
{
    start();
    const QString previous = path(QStringLiteral("before.dat"));
    struct Case
    {
        const char *name;
        bool written;
        bool keepsName;
        std::string bytes; // empty: only checked for being written
    } cases[] = {
        {"out.dat", true, true, std::string("a\0\0b\0\0", 6)},
        {"OUT2.DAT", true, true, std::string("a\0\0b\0\0", 6)},
        {"out.txt", true, true, "a\r\n\r\nb\r\n"},
        {"out.csv", true, true, ",Text\r\n0,a\r\n1,\r\n2,b\r\n"},
        {"out.pot", true, false, ""},
        {"out.po", true, false, ""},
        {"out.bin", false, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts({"a", "", "b"});
        form->files().saveTo(previous);
        const QString file = path(QString::fromUtf8(c.name));
        dialogs->saveAnswer = file;
        pickFromMenu(Qt::Key_F, Qt::Key_A); // File > Save As
        const std::string saved = readFile(file);
        EXPECT_EQ(saved != "<missing>", c.written);
        if (!c.bytes.empty()) {
            EXPECT_EQ(saved, c.bytes);
        }
        // A template is an export: the table keeps its own file, named in the title and the
        // status bar, and the status bar says what was written.
        const QString current = c.keepsName && c.written ? file : previous;
        EXPECT_EQ(form->currentFile(), current);
        EXPECT_EQ(form->ui().filePanel->text(), current);
        EXPECT_TRUE(form->windowTitle().startsWith(QFileInfo(current).fileName()))
            << form->windowTitle().toStdString();
        if (c.written && !c.keepsName) {
            EXPECT_TRUE(saved.find("msgid \"\"") != std::string::npos);
            EXPECT_EQ(form->statusBar()->currentMessage(),
                      QStringLiteral("The template \"%1\" is written; the table keeps its own "
                                     "file")
                          .arg(file));
        }
    }
    EXPECT_EQ(dialogs->saveFilter,
              QStringLiteral("MH strings file (*.dat);;Text file (*.txt);;"
                             "POT Translation Template (*.pot);;CSV file (*.csv);;"
                             "PO Translation Template (*.po)"));
    EXPECT_EQ(dialogs->saveSuffix, QStringLiteral("dat"));
    EXPECT_TRUE(dialogs->errors.isEmpty());
    // The one name that wrote nothing was told.
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("Nothing was saved: \"%1\" does not "
                                                            "end in .dat, .txt, .pot, .po or .csv.")
                                                 .arg(path(QStringLiteral("out.bin")))});
}

// Before writing a format that cannot hold what the table holds, the user is asked: Cancel and
// Show the first write nothing (the file there stays as it was), Show the first makes that
// string current; only Save anyway writes.
TEST_F(MainWindowTest, SaveAsksBeforeAFormatAltersStrings)
{
    start();
    const struct
    {
        const char *name;
        std::vector<std::string> texts;
        int first;
        const char *question;
    } cases[] = {
        {"lines.txt",
         {"x", "one\ntwo", "y", "a\r\nb"},
         1,
         "2 strings hold a line break, which a text file cannot hold: each will be read back as "
         "several strings, and every later string will have another number."},
        {"zero.dat",
         {"x", "y", std::string("cut\0here", 8)},
         2,
         "1 string holds a zero byte, which ends a string in a strings data file: it will be "
         "saved cut there."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeFile(QString::fromUtf8(c.name), "before");
        setTexts(c.texts);
        dialogs->saveAnswer = file;
        dialogs->lossySaveQuestions.clear();
        for (const auto answer :
             {Dialogs::LossySaveAnswer::Cancel, Dialogs::LossySaveAnswer::ShowFirst,
              Dialogs::LossySaveAnswer::SaveAnyway}) {
            form->goToString(0);
            dialogs->lossySaveAnswer = answer;
            pickFromMenu(Qt::Key_F, Qt::Key_A); // File > Save As
            if (answer != Dialogs::LossySaveAnswer::SaveAnyway) {
                EXPECT_EQ(readFile(file), "before");
                EXPECT_TRUE(form->currentFile().isEmpty());
            }
            EXPECT_EQ(currentRow(), answer == Dialogs::LossySaveAnswer::ShowFirst ? c.first : 0);
        }
        EXPECT_EQ(dialogs->lossySaveQuestions, QStringList(3, QString::fromUtf8(c.question)));
        EXPECT_NE(readFile(file), "before");
        EXPECT_EQ(form->currentFile(), file);
        form->document().newTable();
    }
}

// What a format loses, or how a file was read, is said in the status bar; the files are
// written as the formats have them.
TEST_F(MainWindowTest, SavesAndReadsSayWhatTheFormatLost)
{
    start();
    dialogs->lossySaveAnswer = Dialogs::LossySaveAnswer::SaveAnyway;
    const struct
    {
        const char *name;
        std::vector<std::string> texts; // saved; none: the file below is opened
        std::string opened;
        const char *said;
    } cases[] = {
        {"lines.txt",
         {"one\ntwo", "x", "a\r\nb"},
         "",
         "2 strings hold a line break and will be read back as several: 0, 2"},
        {"zero.dat",
         {std::string("cut\0here", 8), "x"},
         "",
         "1 string holds a zero byte and was cut there: 0"},
        {"empty.dat",
         {},
         "",
         "The table holds no strings: \"{file}\" is empty, and an empty strings data file does "
         "not load"},
        {"semicolons.csv",
         {},
         ";Text\r\n0;a\r\n1;b\r\n",
         "\"{file}\" was read with \";\" as the separator, which its title record holds"},
        {"template.pot",
         {"ok", "\xff\xfe", "", "caf\xe9"},
         "",
         "The template \"{file}\" is written; the table keeps its own file; 2 strings hold "
         "bytes that are not valid UTF-8, which gettext's tools refuse: 1, 3"},
        {"plain.txt", {"a", "b"}, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->statusBar()->clearMessage();
        const QString file = path(QString::fromUtf8(c.name));
        if (c.opened.empty()) {
            setTexts(c.texts);
            EXPECT_EQ(texts(), c.texts);
            form->files().saveTo(file);
            EXPECT_EQ(texts(), c.texts);
        } else {
            ASSERT_TRUE(form->files().open(writeFile(QString::fromUtf8(c.name), c.opened)));
            EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b"}));
        }
        EXPECT_EQ(form->statusBar()->currentMessage(),
                  QString::fromUtf8(c.said).replace(QStringLiteral("{file}"), file));
    }
    // Asked before the two saves that lose (see SaveAsksBeforeAFormatAltersStrings) and let go.
    EXPECT_EQ(dialogs->lossySaveQuestions.size(), 2);
    EXPECT_EQ(readFile(path(QStringLiteral("zero.dat"))), std::string("cut\0x\0\0", 7));
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

// Open and Save As say when they did nothing; the table and the current file stay.
TEST_F(MainWindowTest, OpenThatLoadsNothingSaysSo)
{
    start();
    const QString good = writeFile(QStringLiteral("good.dat"), std::string("a\0b\0", 4));
    ASSERT_TRUE(form->files().open(good));
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"empty.dat", "\"%1\" holds no strings; nothing was opened."},
        {"notes.doc", "\"%1\" is not a .dat, .txt or .csv file; nothing was opened."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->messages.clear();
        dialogs->openAnswer = writeFile(QString::fromUtf8(c.name), "");
        press(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(dialogs->messages,
                  QStringList{QString::fromUtf8(c.message).arg(dialogs->openAnswer)});
        EXPECT_EQ(texts(), (Texts{"a", "b"}));
        EXPECT_EQ(form->currentFile(), good);
    }
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

// Open reads a CSV file as Reload does: its titles and its records.
TEST_F(MainWindowTest, OpenReadsACsvFileWithItsTitles)
{
    start();
    const QString csv =
        writeFile(QStringLiteral("table.csv"), "Number,Translation\r\n0,first\r\n1,\"a,b\"\r\n");
    dialogs->openAnswer = csv;
    press(Qt::Key_O, Qt::ControlModifier);
    // The quoted comma belongs to the field; splitting there would cut the second text to "a".
    EXPECT_EQ(texts(), (Texts{"first", "a,b"}));
    // The second title heads the grid's text column; the first is kept in the table as the title
    // of the numbers.
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Translation"));
    EXPECT_EQ(model().table().numberTitle(), "Number");
    EXPECT_EQ(form->currentFile(), csv);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_TRUE(dialogs->openFilter.contains(QStringLiteral("*.csv")));
}

// The save dialog starts where the current file is, else where Open starts.
TEST_F(MainWindowTest, SaveDialogStartsInTheCurrentFilesFolder)
{
    start();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    const QString file = writeFile(QStringLiteral("sub/a.dat"), std::string("a\0", 2));
    ASSERT_TRUE(form->files().open(file));
    form->ui().SaveAsMenuItem->trigger();
    EXPECT_EQ(dialogs->saveDirectory, path(QStringLiteral("sub")));
    form->ui().ActionNew->trigger();
    form->setOpenDialogDirectory(QStringLiteral("/open/here"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs->saveCount, 2);
    EXPECT_EQ(dialogs->saveDirectory, QStringLiteral("/open/here"));
}

// The code page panel names what the file was read with, and says when the number came
// from an earlier file's name rather than from this one's.
TEST_F(MainWindowTest, CodePagePanelTellsWhatAFileWasReadWith)
{
    start();
    QLabel *panel = form->findChild<QLabel *>(QStringLiteral("CodePagePanel"));
    ASSERT_NE(panel, nullptr);
    const QString russian = writeFile(QStringLiteral("gtext_rus.dat"), datBytes({"Дом"}, -1));
    const QString plain = writeFile(QStringLiteral("strings.dat"), std::string("abc\0", 4));
    const QString english = writeFile(QStringLiteral("gtext_eng.dat"), std::string("abc\0", 4));
    const QString lines = writeFile(QStringLiteral("lines.txt"), "a\r\n");
    const auto open = [&](const QString &file) {
        dialogs->openAnswer = file;
        press(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(form->currentFile(), file);
        return panel->text();
    };
    EXPECT_EQ(panel->text(), QString());
    EXPECT_EQ(open(russian), QStringLiteral("Russian (-1)"));
    EXPECT_EQ(open(plain), QStringLiteral("Russian (-1), set by gtext_rus.dat"));
    EXPECT_EQ(open(english), QStringLiteral("Western European (850)"));
    EXPECT_EQ(open(plain), QStringLiteral("Western European (850), set by gtext_eng.dat"));
    EXPECT_EQ(panel->toolTip(), QStringLiteral("The code page the file was read with:\n"
                                               "Western European (850), set by gtext_eng.dat"));
    EXPECT_EQ(open(lines), QStringLiteral("UTF-8"));
    // A number the user chose is the user's: no note.
    form->ui().codePageSpinEdit->setValue(1252);
    EXPECT_EQ(open(plain), QStringLiteral("Other (1252)"));
    QTest::mouseClick(form->ui().ReloadButton, Qt::LeftButton);
    EXPECT_EQ(panel->text(), QStringLiteral("Other (1252)"));
    form->ui().ActionNew->trigger();
    EXPECT_EQ(panel->text(), QString());
}

TEST_F(MainWindowTest, SaveWritesTheCurrentFileOrAsksForAName)
{
    start();
    const QString file = writeFile(QStringLiteral("strings.DAT"), std::string("a\0", 2));
    ASSERT_TRUE(form->files().open(file));
    // What is typed is saved, even while the editor is still open.
    append(QStringLiteral("bc"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(file), std::string("abc\0\0", 5));
    EXPECT_EQ(form->currentFile(), file);
    EXPECT_EQ(dialogs->saveCount, 0);

    // Without a current file Save asks; cancelling writes nothing.
    form->ui().ActionNew->trigger();
    form->ui().ActionSave->trigger();
    EXPECT_EQ(dialogs->saveCount, 1);
    EXPECT_TRUE(form->currentFile().isEmpty());
    EXPECT_EQ(readFile(file), std::string("abc\0\0", 5));
}

TEST_F(MainWindowTest, SaveErrorsAreShownAndChangeNothing)
{
    start();
    setTexts({"a"});
    const QString current = useFile(QStringLiteral("current.dat"));
    // A directory that does not exist.
    const QString unwritable = path(QStringLiteral("no/such/dir/out.dat"));
    // The file functions raise; the commands show.
    EXPECT_THROW(form->files().saveTo(unwritable), std::exception);
    dialogs->saveAnswer = unwritable;
    form->ui().SaveAsMenuItem->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).startsWith(QStringLiteral("Unable to create file")));
    EXPECT_EQ(form->currentFile(), current);

    // A number no conversion supports is refused before anything is written.
    const QString existing = writeFile(QStringLiteral("keep.dat"), std::string("old\0", 4));
    form->ui().codePageSpinEdit->setValue(65535);
    dialogs->saveAnswer = existing;
    form->ui().SaveAsMenuItem->trigger();
    ASSERT_EQ(dialogs->errors.size(), 2);
    EXPECT_TRUE(dialogs->errors.at(1).contains(QStringLiteral("65535")));
    EXPECT_EQ(readFile(existing), std::string("old\0", 4));
    EXPECT_EQ(form->currentFile(), current);
}

TEST_F(MainWindowTest, ReloadReadsTheCurrentFileWithTheNumberInForce)
{
    start();
    const QString file = writeFile(QStringLiteral("gtext_rus.dat"), datBytes({"Дом"}, -1));
    ASSERT_TRUE(form->files().open(file));
    EXPECT_EQ(texts(), (Texts{"Дом"}));
    form->ui().codePageSpinEdit->setValue(65001);
    writeFile(QStringLiteral("gtext_rus.dat"), std::string("new\0text\0", 9));
    form->goToString(0);
    QTest::mouseClick(form->ui().ReloadButton, Qt::LeftButton);
    EXPECT_EQ(texts(), (Texts{"new", "text"}));
    EXPECT_EQ(form->codePage(), 65001); // no file-name rule on reload
    EXPECT_EQ(form->currentFile(), file);
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 0"));

    // A reload that cannot read keeps what is shown.
    QFile::remove(file);
    form->ui().ReloadButton->click();
    EXPECT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(texts(), (Texts{"new", "text"}));
}

TEST_F(MainWindowTest, ReloadOfACsvFileTakesItsTitlesAndRecords)
{
    start();
    setTexts(Texts(886));
    const QString csv = path(QStringLiteral("table.csv"));
    form->files().saveTo(csv);
    ASSERT_EQ(form->currentFile(), csv);
    std::string records = "Number,Translation\r\n\r\n";
    for (int i = 0; i < 10; ++i)
        records += std::to_string(i) + ",\"text " + std::to_string(i) + "\"\r\n";
    writeFile(QStringLiteral("table.csv"), records);
    form->ui().ReloadButton->click();
    ASSERT_EQ(model().stringCount(), 10);
    EXPECT_EQ(texts()[9], "text 9");
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Translation"));
    EXPECT_EQ(model().table().numberTitle(), "Number");
    // The next CSV save writes the titles back.
    form->files().saveTo(csv);
    EXPECT_EQ(readFile(csv).substr(0, 20), "Number,Translation\r\n");
    // Without a title record the titles stay.
    writeFile(QStringLiteral("table.csv"), "");
    form->ui().ReloadButton->click();
    EXPECT_EQ(model().stringCount(), 0);
    EXPECT_EQ(model().table().textTitle(), "Translation");
}

TEST_F(MainWindowTest, ReloadWithoutAFileOnlyRefreshesTheSelection)
{
    start();
    setTexts({"a", "b"});
    form->goToString(1);
    form->ui().numberPanel->clear();
    form->ui().ReloadButton->click();
    EXPECT_EQ(texts(), (Texts{"a", "b"}));
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 1"));
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

} // namespace
} // namespace mhs::test
