// The bar that offers another reading of a strings data file whose name gives no code page,
// and Compare, driven by clicks and keys.
#include "mainwindow_fixture.h"

#include "diskchangebar.h"
#include "readingbar.h"
#include "readingsamples.h"
#include "readingsdialog.h"
#include "recentfiles.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

const Texts &Russian = RussianSample;
const Texts &Polish = PolishSample;

class ReadingBarTest : public MainWindowTest
{
protected:
    ReadingBar &bar() const { return *form->ui().readingBar; }
    // Opens `file` through File > Open's dialog, with Ctrl+O.
    void openWithKeys(const QString &file)
    {
        dialogs->openAnswer = file;
        press(Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(form->currentFile(), file);
    }
    static void click(QPushButton *button)
    {
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The texts as code page `codePage` reads the bytes of `texts` in `written`.
    static Texts readAs(const Texts &texts, int written, int codePage)
    {
        Texts read;
        for (const std::string &text : texts)
            read.push_back(StringCodec(codePage).decode(StringCodec(written).encode(text)));
        return read;
    }
    bool chosenInRecentFiles(const QString &file, int codePage) const
    {
        return form->files().recentFiles().chosenCodePage(file) == codePage;
    }
};

TEST_F(ReadingBarTest, ReadAsReadsTheFileAgainAndTheChoiceStaysWithTheFile)
{
    start();
    const QString file = writeFile(QStringLiteral("menu.dat"), datBytes(Russian, 1251));
    openWithKeys(file);
    // Read in the code page in force, with the bar above the table.
    EXPECT_EQ(form->codePage(), 850);
    EXPECT_EQ(texts(), readAs(Russian, 1251, 850));
    ASSERT_TRUE(bar().isVisible());
    EXPECT_LT(bar().geometry().bottom(), form->ui().grid->geometry().top());
    EXPECT_EQ(bar().messageLabel()->text(),
              QStringLiteral("This file reads as Cyrillic (Windows 1251), not Western European "
                             "(850)"));
    EXPECT_EQ(bar().readAsButton()->text(), QStringLiteral("&Read as 1251"));
    EXPECT_EQ(bar().keepButton()->text(), QStringLiteral("&Keep 850"));
    EXPECT_EQ(bar().compareButton()->text(), QStringLiteral("&Compare\u2026"));
    // No box: the table keeps the keyboard.
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_TRUE(form->ui().grid->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form->ui().grid);

    // Tabbed to and pressed, as a keyboard user would; the table has the keyboard after.
    bar().readAsButton()->setFocus();
    press(Qt::Key_Space);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    EXPECT_EQ(form->codePage(), 1251);
    EXPECT_EQ(form->ui().codePageSpinEdit->value(), 1251);
    EXPECT_EQ(texts(), Russian);
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_TRUE(chosenInRecentFiles(file, 1251));

    // The file opens so from then on, whatever code page is in force, in this window and in
    // the next.
    form->ui().codePageSpinEdit->setValue(850);
    openWithKeys(file);
    EXPECT_EQ(form->codePage(), 1251);
    EXPECT_EQ(texts(), Russian);
    EXPECT_FALSE(bar().isVisible());
    form.reset();
    start();
    openWithKeys(file);
    EXPECT_EQ(form->codePage(), 1251);
    EXPECT_FALSE(bar().isVisible());
}

TEST_F(ReadingBarTest, KeepLeavesTheReadingAndAnUnansweredBarComesBack)
{
    start();
    const QString file = writeFile(QStringLiteral("menu.dat"), datBytes(Polish, 852));
    openWithKeys(file);
    ASSERT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().messageLabel()->text(),
              QStringLiteral("This file reads as Central European (852), not Western European "
                             "(850)"));
    // Another file takes the bar away; opening this one again without an answer brings it
    // back.
    openWithKeys(writeFile(QStringLiteral("plain.dat"), datBytes({"New game"}, 850)));
    EXPECT_FALSE(bar().isVisible());
    openWithKeys(file);
    ASSERT_TRUE(bar().isVisible());

    click(bar().keepButton());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_EQ(form->codePage(), 850);
    EXPECT_EQ(texts(), readAs(Polish, 852, 850));
    EXPECT_TRUE(chosenInRecentFiles(file, 850));
    form->ui().codePageSpinEdit->setValue(1252);
    openWithKeys(file);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_EQ(form->codePage(), 850);
}

TEST_F(ReadingBarTest, NoBarWhereTheNameOrTheCodePageInForceReadsTheFileRight)
{
    start();
    struct Case
    {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"gtext_rus.dat", datBytes(Russian, -1)},  // the name's code page
        {"text_pol.dat", datBytes(Russian, 1251)}, // the name rules, even where it is wrong
        {"menu.dat", datBytes({"New game", "Quit"}, 850)},
        {"menu.dat", datBytes({"Nouvelle partie", "Êtes-vous sûr de vouloir quitter ?"}, 850)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openWithKeys(writeFile(QLatin1String(c.name), c.bytes));
        EXPECT_FALSE(bar().isVisible());
    }
}

TEST_F(ReadingBarTest, CompareShowsTheReadingsSideBySideToChooseFrom)
{
    start();
    const QString file = writeFile(QStringLiteral("menu.dat"), datBytes(Russian, 1251));
    openWithKeys(file);
    ASSERT_TRUE(bar().isVisible());

    // Cancelled: nothing changes and the bar stays.
    dialogs->compareReadings = [](ReadingsDialog &dialog) { click(dialog.cancelButton()); };
    click(bar().compareButton());
    EXPECT_EQ(dialogs->compareCount, 1);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(form->codePage(), 850);

    dialogs->compareReadings = [](ReadingsDialog &dialog) {
        QTableWidget *table = dialog.table();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Compare readings"));
        ASSERT_EQ(table->columnCount(), 3);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Western European (850)"));
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(),
                  QStringLiteral("Cyrillic (Windows 1251)"));
        ASSERT_EQ(table->rowCount(), int(Russian.size()));
        EXPECT_EQ(table->verticalHeaderItem(3)->text(), QStringLiteral("String 3"));
        EXPECT_EQ(table->item(3, 1)->text(), QString::fromStdString(Russian[3]));
        EXPECT_EQ(table->item(3, 0)->text().toStdString(), readAs(Russian, 1251, 850)[3]);
        EXPECT_EQ(dialog.chooseButton(850)->text(), QStringLiteral("&Keep 850"));
        EXPECT_EQ(dialog.chooseButton(1251)->text(), QStringLiteral("&Read as 1251"));
        // The suggested reading is the default button: Enter chooses it.
        QTest::keyClick(&dialog, Qt::Key_Return);
    };
    click(bar().compareButton());
    EXPECT_EQ(dialogs->compareCount, 2);
    EXPECT_FALSE(bar().isVisible());
    // The keyboard is back in the table, not on the hidden button that opened the dialog,
    // once the window manager activates the window again after the dialog.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return editor() && QApplication::focusWidget() == editor(); }));
    EXPECT_EQ(form->codePage(), 1251);
    EXPECT_EQ(texts(), Russian);
    EXPECT_TRUE(chosenInRecentFiles(file, 1251));
}

// Reading the file again would lose what was typed: the user saves it in the reading it was
// typed in, lets it go, or keeps it and the reading.
TEST_F(ReadingBarTest, UnsavedChangesAreAskedAboutBeforeTheFileIsReadAgain)
{
    start();
    const QString file = writeFile(QStringLiteral("menu.dat"), datBytes(Russian, 1251));
    openWithKeys(file);
    form->goToString(1);
    append(QStringLiteral("!"));
    press(Qt::Key_Return);
    const Texts typed = texts();
    ASSERT_TRUE(form->isWindowModified());

    dialogs->answers = {QMessageBox::Cancel};
    click(bar().readAsButton());
    EXPECT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(texts(), typed);
    EXPECT_EQ(form->codePage(), 850);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_FALSE(chosenInRecentFiles(file, 1251));

    // Saved first, in the code page it was read with; then read in the new one.
    dialogs->answers = {QMessageBox::Save};
    click(bar().readAsButton());
    EXPECT_EQ(dialogs->questions.size(), 2);
    EXPECT_EQ(readFile(file), datBytes(typed, 850) + '\0'); // a table's file ends so
    EXPECT_EQ(form->codePage(), 1251);
    EXPECT_EQ(texts()[1], "Выход!");
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_FALSE(bar().isVisible());
}

// A change on disk while the offer stands: the two notices stack above the table, and a
// reload of the new bytes asks again about their reading.
TEST_F(ReadingBarTest, StacksUnderTheNoticeOfAChangeOnDisk)
{
    start();
    const QString file = writeFile(QStringLiteral("menu.dat"), datBytes(Russian, 1251));
    openWithKeys(file);
    ASSERT_TRUE(bar().isVisible());
    QSaveFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write(QByteArray::fromStdString(datBytes({Russian[3], Russian[4]}, 1251)));
    ASSERT_TRUE(changed.commit());
    DiskChangeBar &disk = *form->ui().diskChangeBar;
    ASSERT_TRUE(QTest::qWaitFor([&] { return disk.isVisible(); }, 5000));
    EXPECT_TRUE(bar().isVisible());
    EXPECT_LT(disk.geometry().bottom(), bar().geometry().top());
    EXPECT_LT(bar().geometry().bottom(), form->ui().grid->geometry().top());

    click(disk.reloadButton());
    EXPECT_FALSE(disk.isVisible());
    EXPECT_EQ(texts(), readAs({Russian[3], Russian[4]}, 1251, 850));
    ASSERT_TRUE(bar().isVisible());
    click(bar().readAsButton());
    EXPECT_EQ(texts(), Texts({Russian[3], Russian[4]}));
    EXPECT_FALSE(disk.isVisible());
}

// The answers have access keys, so the bar needs no mouse.
TEST_F(ReadingBarTest, TheAnswersTakeTheirAccessKeys)
{
    start();
    openWithKeys(writeFile(QStringLiteral("menu.dat"), datBytes(Russian, 1251)));
    ASSERT_TRUE(bar().isVisible());
    press(Qt::Key_R, Qt::AltModifier);
    // A button's access key clicks it after a short show of the press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar().isVisible(); }));
    EXPECT_EQ(form->codePage(), 1251);
}

} // namespace
} // namespace mhs::test
