// Find and replace in the real window: the dialog's buttons, then the table, the current
// cell and SearchRow.
#include "findreplacedialog.h"
#include "mainwindow_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>

namespace mhs::test {
namespace {

class FindReplaceDialogTest : public MainWindowTest
{
protected:
    using MainWindowTest::press;
    FindReplaceDialog *dialog = nullptr;

    // Starts the window with these strings, string 0 current, and opens the dialog by its
    // shortcut.
    void startWith(std::vector<std::string> strings)
    {
        start();
        setTexts(std::move(strings));
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
        dialog = form->ui().findReplaceDialog;
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
    }
    template <typename Widget> Widget *control(const char *name) const
    {
        auto *widget = dialog->findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Fills in the dialog as a user would and presses one of its buttons.
    void press(const char *button, const QString &find, bool forward = true, bool matchCase = false,
               const QString &replacement = {})
    {
        control<QLineEdit>("FindEdit")->setText(find);
        control<QLineEdit>("ReplaceEdit")->setText(replacement);
        control<QRadioButton>(forward ? "ForwardRadioButton" : "BackwardRadioButton")
            ->setChecked(true);
        control<QCheckBox>("CaseSensitiveCheckBox")->setChecked(matchCase);
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void find(const QString &text, bool forward = true, bool matchCase = false)
    {
        press("FindMoreButton", text, forward, matchCase);
    }
    // The offscreen platform does not hand the activation back from a dialog by itself.
    void activateForm()
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    }
    void expectCurrent(int row) const
    {
        EXPECT_EQ(currentRow(), row);
        EXPECT_EQ(form->finder().searchRow(), row + 1);
        EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String %1").arg(row));
    }
};

TEST_F(FindReplaceDialogTest, FindMovesToTheNextMatchInEitherDirectionRoundTheEnds)
{
    startWith({"apple", "Banana", "apple pie", "grape"});
    find(QStringLiteral("APPLE"));
    expectCurrent(2); // not string 0, where the search started
    EXPECT_EQ(form->ui().grid->currentIndex().column(), 0);
    find(QStringLiteral("APPLE"));
    expectCurrent(0); // round the end
    find(QStringLiteral("APPLE"), false);
    expectCurrent(2); // round the start
    find(QStringLiteral("APPLE"), false);
    expectCurrent(0);

    find(QStringLiteral("Apple"), true, true);
    expectCurrent(0);
    find(QStringLiteral("Banana"), true, true);
    expectCurrent(1);
    find(QString());
    expectCurrent(1);
    EXPECT_TRUE(dialog->isVisible()); // modeless: it stays open beside the window
}

TEST_F(FindReplaceDialogTest, FindComparesCyrillicInUpperCase)
{
    startWith({"Меч", "ДРАКОН ПРОСНУЛСЯ", "дракон"});
    find(QStringLiteral("дракон"));
    expectCurrent(1);
    find(QStringLiteral("дракон"), false, true);
    expectCurrent(2);
    find(QStringLiteral("дракон"), true, true);
    expectCurrent(2);
}

TEST_F(FindReplaceDialogTest, FindAfterTheUserSelectedARowStartsThere)
{
    startWith({"apple", "Banana", "apple pie", "grape", "apple tart"});
    form->goToString(3); // as a click on string 3 would
    find(QStringLiteral("apple"));
    expectCurrent(4);
}

TEST_F(FindReplaceDialogTest, ReplaceChangesOnlyTheCurrentString)
{
    startWith({"banana", "banana", "grape", "\xFF apple \xC3"});
    press("ReplaceButton", QStringLiteral("an"), true, true, QStringLiteral("AN"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"bANANa", "banana", "grape", "\xFF apple \xC3"}));
    expectCurrent(0);

    form->goToString(1);
    press("ReplaceButton", QStringLiteral("AN"), false, false, QStringLiteral("AN"));
    EXPECT_EQ(texts()[1], "bANANa");
    expectCurrent(1);

    form->goToString(2); // no occurrence here: nothing is searched elsewhere
    press("ReplaceButton", QStringLiteral("banana"), true, false, QStringLiteral("x"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"bANANa", "bANANa", "grape", "\xFF apple \xC3"}));
    expectCurrent(2);

    form->goToString(3); // the bytes that are not UTF-8 stay
    press("ReplaceButton", QStringLiteral("APPLE"), true, false, QStringLiteral("pear"));
    EXPECT_EQ(texts()[3], "\xFF pear \xC3");
}

TEST_F(FindReplaceDialogTest, ReplaceAllChangesEveryStringAndTellsTheViewOnce)
{
    startWith({"b", "a", "aaa", "b", "aaaa"});
    form->goToString(3);
    QSignalSpy changed(form->model(), &QAbstractItemModel::dataChanged);
    press("ReplaceAllButton", QStringLiteral("a"), false, true, QStringLiteral("aa"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "aa", "aaaaaa", "b", "aaaaaaaa"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 4);
    expectCurrent(3);

    press("ReplaceAllButton", QStringLiteral("AA"), true, false, QStringLiteral("a"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "a", "aaa", "b", "aaaa"}));
    expectCurrent(3);
    EXPECT_EQ(model().headerData(4, Qt::Vertical).toString(), QStringLiteral("4"));
}

// "Case sensitive" decides which strings Replace all touches: a table with upper-case and
// mixed-case rows shows a replacement that ignores the box, either way.
TEST_F(FindReplaceDialogTest, ReplaceAllFollowsTheCaseSensitiveBox)
{
    const std::vector<std::string> table{"apple", "APPLE", "Apple pie", "pineapple APPLE",
                                         "ÉCLAIR éclair"};
    const struct
    {
        const char *find;
        bool matchCase;
        std::vector<std::string> result;
    } cases[] = {
        {"apple", true, {"pear", "APPLE", "Apple pie", "pinepear APPLE", table[4]}},
        {"APPLE", true, {"apple", "pear", "Apple pie", "pineapple pear", table[4]}},
        {"apple", false, {"pear", "pear", "pear pie", "pinepear pear", table[4]}},
        {"éclair", true, {table[0], table[1], table[2], table[3], "ÉCLAIR pear"}},
        {"éclair", false, {table[0], table[1], table[2], table[3], "pear pear"}},
    };
    startWith(table);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.find) + (c.matchCase ? ", case sensitive" : ", any case"));
        setTexts(table);
        press("ReplaceAllButton", QString::fromUtf8(c.find), true, c.matchCase,
              QStringLiteral("pear"));
        EXPECT_EQ(texts(), c.result);
    }
}

// The current string's cell editor is open whenever the window is active. A replacement
// must reach it, and neither Esc nor the end of the edit may bring back the old text or
// split ligatures in the replaced text.
TEST_F(FindReplaceDialogTest, TheCellEditorShowsTheReplacedTextAndEscKeepsIt)
{
    for (const char *button : {"ReplaceButton", "ReplaceAllButton"}) {
        SCOPED_TRACE(button);
        startWith({"one", "apple pie", "three"});
        form->goToString(1);
        press(button, QStringLiteral("apple"), true, false, QStringLiteral("Œuf"));
        EXPECT_EQ(texts()[1], "Œuf pie");

        activateForm();
        form->ui().grid->setFocus();
        QCoreApplication::processEvents();
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), QStringLiteral("Œuf pie"));
        press(Qt::Key_Escape);
        press(Qt::Key_Down);
        EXPECT_EQ(texts()[1], "Œuf pie");
        form.reset();
    }
}

TEST_F(FindReplaceDialogTest, AnEditInProgressEndsBeforeReplacing)
{
    startWith({"one", "two"});
    activateForm();
    form->ui().grid->setFocus();
    QCoreApplication::processEvents();
    append(QStringLiteral(" Œ"));
    EXPECT_EQ(texts()[0], "one Œ");
    form->ui().ActionFindReplace->trigger();
    press("ReplaceButton", QStringLiteral("one"), true, false, QStringLiteral("Œne"));
    // The user's edit ended with its ligature split; the replacement keeps its own.
    EXPECT_EQ(texts()[0], "Œne Oe");
}

// A find that reaches the end goes on from the start (backward: from the end) and says so;
// one that no string holds, and Replace all, tell their result in the status bar.
TEST_F(FindReplaceDialogTest, FindAndReplaceAllTellTheirResult)
{
    startWith({"apple", "pear", "apple Apple", "grape", "apple"});
    const auto message = [&] { return form->statusBar()->currentMessage(); };
    find(QStringLiteral("apple"));
    expectCurrent(2);
    EXPECT_EQ(message(), QString());
    find(QStringLiteral("apple"));
    expectCurrent(4);
    find(QStringLiteral("apple"));
    expectCurrent(0);
    EXPECT_EQ(message(), QStringLiteral("Search wrapped"));
    find(QStringLiteral("grape"), false);
    expectCurrent(3);
    EXPECT_EQ(message(), QStringLiteral("Search wrapped"));
    find(QStringLiteral("grape"), false); // the one string that holds it: found again
    expectCurrent(3);
    find(QStringLiteral("kiwi"));
    expectCurrent(3);
    EXPECT_EQ(message(), QStringLiteral("Not found"));
    find(QStringLiteral("pear"), false);
    expectCurrent(1);
    EXPECT_EQ(message(), QString());
    press("ReplaceAllButton", QStringLiteral("apple"), true, false, QStringLiteral("fig"));
    EXPECT_EQ(message(), QStringLiteral("Replaced 4 occurrences in 3 strings"));
    press("ReplaceAllButton", QStringLiteral("kiwi"), true, false, QStringLiteral("fig"));
    EXPECT_EQ(message(), QStringLiteral("Not found"));
    press("ReplaceButton", QStringLiteral("kiwi"), true, false, QStringLiteral("fig"));
    EXPECT_EQ(message(), QStringLiteral("Not found"));
    // One string, then one occurrence: singular words.
    form->goToString(2); // "fig fig"
    press("ReplaceButton", QStringLiteral("FIG"), true, false, QStringLiteral("plum"));
    EXPECT_EQ(texts()[2], "plum plum");
    EXPECT_EQ(message(), QStringLiteral("Replaced 2 occurrences in 1 string"));
    press("ReplaceAllButton", QStringLiteral("pear"), true, true, QStringLiteral("kiwi"));
    EXPECT_EQ(message(), QStringLiteral("Replaced 1 occurrence in 1 string"));
}

// F3 and Shift+F3 repeat the last find forward and backward from the cell editor, taking
// what was typed there first; without a find text F3 opens the dialog.
TEST_F(FindReplaceDialogTest, F3AndShiftF3RepeatTheLastFind)
{
    startWith({"apple", "pear", "apple pie", "grape", "apple tart"});
    QTest::mouseClick(control<QPushButton>("CancelButton"), Qt::LeftButton);
    activateForm();
    press(Qt::Key_F3);
    EXPECT_TRUE(dialog->isVisible());
    expectCurrent(0);
    find(QStringLiteral("APPLE"), false);
    expectCurrent(4); // round the start
    QTest::mouseClick(control<QPushButton>("CancelButton"), Qt::LeftButton);
    activateForm();
    form->goToString(0);
    form->ui().grid->setFocus();
    QCoreApplication::processEvents();
    append(QStringLiteral("!"));
    press(Qt::Key_F3);
    expectCurrent(2);
    EXPECT_EQ(texts()[0], "apple!");
    press(Qt::Key_F3);
    expectCurrent(4);
    press(Qt::Key_F3); // round the end
    expectCurrent(0);
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Search wrapped"));
    press(Qt::Key_F3, Qt::ShiftModifier); // round the start
    expectCurrent(4);
    press(Qt::Key_F3, Qt::ShiftModifier);
    expectCurrent(2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    // In the dialog too, with what its buttons last took.
    form->ui().ActionFindReplace->trigger();
    control<QLineEdit>("FindEdit")->setText(QStringLiteral("typed, not taken"));
    QTest::keyClick(control<QLineEdit>("FindEdit"), Qt::Key_F3, Qt::ShiftModifier);
    expectCurrent(0);
    QTest::mouseClick(control<QPushButton>("CancelButton"), Qt::LeftButton);
    activateForm();
    // The menu shows the two keys.
    EXPECT_EQ(form->ui().FindNextItem->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(form->ui().FindPreviousItem->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_FALSE(dialog->isVisible());
}

// Wherever the match is, the dialog leaves it in sight: the dialog stands beside or below
// the grid, or the grid scrolls the match out from under it.
TEST_F(FindReplaceDialogTest, TheFoundStringIsNeverUnderTheDialog)
{
    std::vector<std::string> strings(300, "x");
    const int matches[] = {5, 12, 17, 25, 40, 160, 299};
    for (int row : matches)
        strings[static_cast<std::size_t>(row)] = "needle";
    startWith(strings);
    const QRect available = dialog->screen()->availableGeometry();
    for (int row : matches) {
        SCOPED_TRACE(row);
        find(QStringLiteral("needle"));
        expectCurrent(row);
        StringGrid *grid = form->ui().grid;
        const QRect cell = grid->visualRect(grid->currentIndex());
        EXPECT_TRUE(grid->viewport()->rect().contains(cell));
        const QRect onScreen(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        EXPECT_FALSE(dialog->frameGeometry().intersects(onScreen));
        EXPECT_TRUE(available.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
            << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << " in "
            << available.width() << "x" << available.height();
    }
}

// The text fields take no Alt chords (the menus' access keys); AltGr still types.
TEST_F(FindReplaceDialogTest, AltChordsNeverTypeIntoTheTextFields)
{
    startWith({"x"});
    for (const char *name : {"FindEdit", "ReplaceEdit"}) {
        SCOPED_TRACE(name);
        auto *field = control<QLineEdit>(name);
        field->setText(QStringLiteral("ab"));
        for (Qt::Key key : {Qt::Key_F, Qt::Key_E, Qt::Key_1}) {
            QTest::keyClick(field, key, Qt::AltModifier);
            QTest::keyClick(field, key, Qt::AltModifier | Qt::ShiftModifier);
        }
        EXPECT_EQ(field->text(), QStringLiteral("ab"));
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_At, QStringLiteral("@"),
                            Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(field->text(), QStringLiteral("ab@"));
    }
}

TEST_F(FindReplaceDialogTest, TheDialogKeepsItsStateAndSetsOneButtonBit)
{
    startWith({"x"});
    // The first opening: forward, case sensitivity off.
    EXPECT_TRUE(control<QRadioButton>("ForwardRadioButton")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("CaseSensitiveCheckBox")->isChecked());
    EXPECT_EQ(dialog->options(), FindReplaceDialog::Options(FindReplaceDialog::frDown));

    QSignalSpy finds(dialog, &FindReplaceDialog::find);
    QSignalSpy replaces(dialog, &FindReplaceDialog::replace);
    const FindReplaceDialog::Options buttons = FindReplaceDialog::frFindNext |
                                               FindReplaceDialog::frReplace |
                                               FindReplaceDialog::frReplaceAll;
    press("ReplaceAllButton", QStringLiteral("a"), false, true, QStringLiteral("b"));
    EXPECT_EQ(dialog->options() & buttons, FindReplaceDialog::frReplaceAll);
    EXPECT_EQ(dialog->options() & ~buttons, FindReplaceDialog::frMatchCase);
    EXPECT_EQ(dialog->findText(), QStringLiteral("a"));
    EXPECT_EQ(dialog->replaceText(), QStringLiteral("b"));
    press("ReplaceButton", QStringLiteral("c"), true, false, QStringLiteral("d"));
    EXPECT_EQ(dialog->options(), FindReplaceDialog::frDown | FindReplaceDialog::frReplace);
    press("FindMoreButton", QStringLiteral("e"), true, false, QStringLiteral("f"));
    EXPECT_EQ(dialog->options(), FindReplaceDialog::frDown | FindReplaceDialog::frFindNext);
    EXPECT_EQ(finds.count(), 1);
    EXPECT_EQ(replaces.count(), 2);

    // Enter in the find field is "Find more".
    control<QLineEdit>("FindEdit")->setFocus();
    QTest::keyClick(control<QLineEdit>("FindEdit"), Qt::Key_Return);
    EXPECT_EQ(finds.count(), 2);

    // What was typed without a button press is not kept; the next opening shows the state.
    control<QLineEdit>("FindEdit")->setText(QStringLiteral("typed"));
    control<QCheckBox>("CaseSensitiveCheckBox")->setChecked(true);
    QTest::mouseClick(control<QPushButton>("CancelButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(finds.count() + replaces.count(), 4);
    EXPECT_EQ(dialog->findText(), QStringLiteral("e"));
    form->ui().ActionFindReplace->trigger();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(control<QLineEdit>("FindEdit")->text(), QStringLiteral("e"));
    EXPECT_EQ(control<QLineEdit>("FindEdit")->selectedText(), QStringLiteral("e"));
    EXPECT_FALSE(control<QCheckBox>("CaseSensitiveCheckBox")->isChecked());
    EXPECT_EQ(control<QLineEdit>("ReplaceEdit")->text(), QStringLiteral("f"));
}

} // namespace
} // namespace mhs::test
