// The Go-to dialog in the real window: opened by Ctrl+G, answered while it runs modally.
#include "documentfiles.h"
#include "gotodialog.h"
#include "mainwindow_fixture.h"

#include <QPushButton>
#include <QTimer>

#include <functional>

namespace mhs::test {
namespace {

class GoToDialogTest : public MainWindowTest
{
protected:
    QString shownNumber;
    QString shownHighest;

    // Opens the dialog with Ctrl+G and, once it runs, records what it shows and lets `act`
    // answer it; the dialog must have closed then.
    void goTo(const std::function<void(GoToDialog &)> &act)
    {
        GoToDialog *dialog = form->ui().goToDialog;
        ASSERT_NE(dialog, nullptr);
        // The shortcut needs the window active again after the last dialog (the offscreen
        // platform does not hand the activation back by itself).
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
        bool acted = false;
        QTimer::singleShot(0, dialog, [&] {
            EXPECT_TRUE(dialog->isVisible());
            shownNumber = dialog->stringNumberSpinEdit()->text();
            shownHighest = dialog->stringNumberLabel()->text();
            act(*dialog);
            acted = true;
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->reject();
            }
        });
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(acted);
    }
    // Types into the number field, replacing its text, and presses a key there.
    static void typeAndPress(GoToDialog &dialog, const QString &text, Qt::Key key)
    {
        QLineEdit *field = dialog.stringNumberSpinEdit()->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
    }
};

TEST_F(GoToDialogTest, ShowsTheCurrentAndHighestNumberAndJumps)
{
    start(); // the default table: 886 strings
    form->goToString(10);
    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("42"), Qt::Key_Return); });
    EXPECT_EQ(shownNumber, QStringLiteral("10"));
    EXPECT_EQ(shownHighest, QStringLiteral("885"));
    EXPECT_EQ(currentRow(), 42);
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 42"));
    EXPECT_EQ(form->ui().grid->currentIndex().column(), 0);

    // Every opening reads the table afresh.
    form->ui().ActionDelete->trigger();
    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("7"), Qt::Key_Escape); });
    EXPECT_EQ(shownNumber, QStringLiteral("42"));
    EXPECT_EQ(shownHighest, QStringLiteral("884"));
    EXPECT_EQ(currentRow(), 42); // Esc does not move
}

TEST_F(GoToDialogTest, NumbersOutsideTheTableAreClampedNotRefused)
{
    start();
    form->goToString(10);
    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("5000"), Qt::Key_Enter); });
    EXPECT_EQ(currentRow(), 885);

    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("-5"), Qt::Key_Return); });
    EXPECT_EQ(shownNumber, QStringLiteral("885"));
    EXPECT_EQ(currentRow(), 0);

    form->goToString(3); // text that is not a number leaves the previous value
    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("x"), Qt::Key_Return); });
    EXPECT_EQ(currentRow(), 3);
}

// A longer reference's strings past the table's end are rows to go to as well.
TEST_F(GoToDialogTest, ReachesTheReferenceStringsPastTheTable)
{
    create();
    form->document().setReferenceSettingsFile(path(QStringLiteral("MHStrings.ini")));
    start();
    setTexts({"a", "b"});
    const QString reference = path(QStringLiteral("en.csv"));
    saveFile(reference.toStdString(), StringTable({"A", "B", "C", "D", "E"}), 0);
    form->document().openReference(reference);
    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("9"), Qt::Key_Return); });
    EXPECT_EQ(shownHighest, QStringLiteral("4"));
    EXPECT_EQ(currentRow(), 4);
}

TEST_F(GoToDialogTest, TheOkAndCancelButtons)
{
    start();
    form->goToString(5);
    goTo([](GoToDialog &dialog) {
        dialog.stringNumberSpinEdit()->setValue(9);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("CancelButton")),
                          Qt::LeftButton);
    });
    EXPECT_EQ(currentRow(), 5);
    goTo([](GoToDialog &dialog) {
        dialog.stringNumberSpinEdit()->setValue(9);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKButton")),
                          Qt::LeftButton);
    });
    EXPECT_EQ(currentRow(), 9);
    EXPECT_EQ(form->ui().goToDialog->result(), QDialog::Accepted);
}

TEST_F(GoToDialogTest, SingleStringAndEmptyTables)
{
    start();
    setTexts({"only"});
    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("3"), Qt::Key_Return); });
    EXPECT_EQ(shownHighest, QStringLiteral("0"));
    EXPECT_EQ(currentRow(), 0);

    setTexts({});
    goTo([](GoToDialog &dialog) { typeAndPress(dialog, QStringLiteral("0"), Qt::Key_Return); });
    EXPECT_EQ(shownHighest, QStringLiteral("-1"));
    EXPECT_EQ(currentRow(), -1); // no string to go to
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

} // namespace
} // namespace mhs::test
