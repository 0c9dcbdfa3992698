// The grid: row commands, jumping, editing in place, ligatures, row dragging
// and the selection's status panel.
#include "mainwindow_fixture.h"

#include "stringtextdialog.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTimer>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

TEST_F(MainWindowTest, InsertAndDeleteActOnTheCurrentString)
{
    start();
    struct Case
    {
        const char *name;
        Texts before;
        int current;
        QAction *MainWindowUi::*command;
        Texts after;
        int currentAfter; // -1: no current string
    } cases[] = {
        {"insert below first",
         {"a", "b", "c"},
         0,
         &MainWindowUi::ActionInsert,
         {"a", "", "b", "c"},
         1},
        {"insert after last",
         {"a", "b", "c"},
         2,
         &MainWindowUi::ActionInsert,
         {"a", "b", "c", ""},
         3},
        {"insert into empty table", {}, -1, &MainWindowUi::ActionInsert, {""}, 0},
        {"delete middle", {"a", "b", "c"}, 1, &MainWindowUi::ActionDelete, {"a", "c"}, 1},
        {"delete last", {"a", "b", "c"}, 2, &MainWindowUi::ActionDelete, {"a", "b"}, 1},
        {"delete only", {"a"}, 0, &MainWindowUi::ActionDelete, {}, -1},
        {"delete in empty table", {}, -1, &MainWindowUi::ActionDelete, {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts(c.before);
        form->goToString(c.current);
        const QString kept = useFile(QStringLiteral("kept.dat"));
        (form->ui().*c.command)->trigger();
        EXPECT_EQ(texts(), c.after);
        EXPECT_EQ(currentRow(), c.currentAfter);
        EXPECT_EQ(form->ui().numberPanel->text(),
                  c.currentAfter < 0 ? QString() : QStringLiteral("String %1").arg(c.currentAfter));
        EXPECT_EQ(form->currentFile(), kept);
        EXPECT_TRUE(dialogs->errors.isEmpty());
        // The editor stays with the current string.
        if (c.currentAfter >= 0) {
            ASSERT_NE(editor(), nullptr);
            EXPECT_EQ(editor()->text().toStdString(), c.after[std::size_t(c.currentAfter)]);
        }
    }
}

TEST_F(MainWindowTest, NewGivesTheDefaultTableAndForgetsTheFile)
{
    start();
    Texts many(1200, "x");
    setTexts(many);
    form->goToString(1000);
    useFile(QStringLiteral("old.dat"));
    form->ui().codePageSpinEdit->setValue(932);
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(texts(), Texts(886));
    EXPECT_TRUE(form->currentFile().isEmpty());
    EXPECT_EQ(form->codePage(), 932);
    EXPECT_EQ(currentRow(), 885); // limited to the new rows
    EXPECT_EQ(model().headerData(885, Qt::Vertical).toString(), QStringLiteral("885"));
}

TEST_F(MainWindowTest, JumpToClampsToTheTableAndFollowsTheSelection)
{
    start();
    setTexts(Texts(20, "t"));
    struct Case
    {
        int number;
        int row;
    } cases[] = {{0, 0}, {9, 9}, {5000, 19}, {-3, 0}, {19, 19}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        form->goToString(c.number);
        EXPECT_EQ(currentRow(), c.row);
        EXPECT_EQ(form->finder().searchRow(), c.row + 1);
        EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String %1").arg(c.row));
        const QRect cell = form->ui().grid->visualRect(model().index(c.row, 0));
        EXPECT_TRUE(form->ui().grid->viewport()->rect().contains(cell));
    }
}

TEST_F(MainWindowTest, ClickingARowShowsItsNumber)
{
    start();
    setTexts(Texts(30, "t"));
    const QRect cell = form->ui().grid->visualRect(model().index(9, 0));
    QTest::mouseClick(form->ui().grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(currentRow(), 9);
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 9"));
    EXPECT_EQ(form->finder().searchRow(), 10);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("t"));
}

TEST_F(MainWindowTest, FinishedEditSplitsTheLigatures)
{
    start();
    struct Case
    {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"Œuvre", "Oeuvre"},
        {"cœur", "coeur"},
        {"ŒœŒ", "OeoeOe"},
        {"plain", "plain"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        setTexts({"", "next"});
        type(QString::fromUtf8(c.typed));
        // Typing is stored at once, the ligatures are split when the edit ends.
        EXPECT_EQ(texts()[0], c.typed);
        press(Qt::Key_Return);
        EXPECT_EQ(texts(), (Texts{c.stored, "next"}));
        EXPECT_EQ(currentRow(), 0);
        ASSERT_NE(editor(), nullptr); // open again on the same cell
        EXPECT_EQ(editor()->text(), QString::fromUtf8(c.stored));
    }
}

TEST_F(MainWindowTest, DownEndsTheEditAndMovesOn)
{
    start();
    setTexts({"", "second", "third"});
    type(QStringLiteral("Œil"));
    press(Qt::Key_Down);
    EXPECT_EQ(texts()[0], "Oeil");
    EXPECT_EQ(currentRow(), 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("second"));
    // Passing through a cell without typing changes nothing, ligatures included.
    form->document().changeTexts({{2, "Œ"}}, QStringLiteral("Replace"));
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(texts(), (Texts{"Oeil", "second", "Œ"}));
}

// Ctrl+Enter ends the edit and goes on to the next string, Ctrl+Shift+Enter back to the
// previous one, each typed text one step; at the last string the edit ends there. In the
// multi-line editor, titled with the string's number, Ctrl+Enter is OK.
TEST_F(MainWindowTest, CtrlEnterGoesOnToTheNextString)
{
    start();
    setTexts({"one", "two", "three"});
    append(QStringLiteral(" 1"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), 1);
    type(QStringLiteral("!"));
    press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(currentRow(), 2);
    press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(texts(), (Texts{"one 1", "two!", "three"}));
    EXPECT_EQ(form->document().history()->count(), 2);
    form->goToString(2);
    append(QStringLiteral("?"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(form->document().history()->count(), 3);
    press(Qt::Key_Escape); // the edit ended: nothing to take back
    EXPECT_EQ(texts()[2], "three?");

    StringTextDialog *box = form->ui().grid->textDialog();
    QString title;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, box, [&] {
        if (!box->isVisible())
            return;
        answer.stop();
        title = box->windowTitle();
        QTest::keyClick(box->textEdit(), Qt::Key_Return); // a line break
        QTest::keyClicks(box->textEdit(), QStringLiteral("end"));
        QTest::keyClick(box->textEdit(), Qt::Key_Return, Qt::ControlModifier);
    });
    answer.start(10);
    QTest::mouseDClick(editor(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.isActive(); }));
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(title, QStringLiteral("String 2"));
    EXPECT_EQ(texts()[2], "three?\nend");
}

// With no undo, a key pressed after moving to a string must not wipe it: the editor opens
// with the cursor after the text, not with the text selected.
TEST_F(MainWindowTest, TypingInACellJustReachedAddsToItsText)
{
    start();
    setTexts({"first", "second"});
    press(Qt::Key_Down);
    ASSERT_EQ(currentRow(), 1);
    type(QStringLiteral("!"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts(), (Texts{"first", "second!"}));
}

// Text that Replace puts into the cell being edited keeps its ligatures, and Esc does not
// take it back.
TEST_F(MainWindowTest, TextReplacedDuringAnEditIsNotTheEdits)
{
    start();
    setTexts({"a", "b"});
    form->document().changeTexts({{0, "Œil"}}, QStringLiteral("Replace"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("Œil"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], "Œil");
    form->document().changeTexts({{0, "cœur"}}, QStringLiteral("Replace"));
    press(Qt::Key_Escape);
    EXPECT_EQ(texts()[0], "cœur");
    // What the user types after it is an edit again.
    append(QStringLiteral(" Œ"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], "coeur Oe");
}

TEST_F(MainWindowTest, EscapeBringsBackTheTextTheCellHad)
{
    start();
    setTexts({"before", "x"});
    append(QStringLiteral(" and more"));
    EXPECT_EQ(texts()[0], "before and more");
    press(Qt::Key_Escape);
    EXPECT_EQ(texts()[0], "before");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("before"));
}

// Bytes that are not valid UTF-8 show as replacement characters; an edit that leaves the text
// as it was must not store those.
TEST_F(MainWindowTest, UnchangedEditKeepsBytesThatAreNotUtf8)
{
    start();
    const std::string invalid = "\xFF\xFE"
                                "ab\xC3";
    setTexts({invalid, "x"});
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], invalid);
    append(QStringLiteral("z"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], invalid);
    // A real change stores the text as edited.
    form->goToString(0);
    append(QStringLiteral("!"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], "\xEF\xBF\xBD\xEF\xBF\xBD"
                          "ab\xEF\xBF\xBD!");
}

// A dialog takes the focus and the editor closes; back in the window, typing goes on in the
// current cell.
TEST_F(MainWindowTest, EditorComesBackWhenTheWindowIsActiveAgain)
{
    start();
    setTexts({"first", "second"});
    form->goToString(1);
    append(QStringLiteral("!"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(texts()[1], "second!");
    other.close();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->hasFocus());
    EXPECT_EQ(currentRow(), 1);
    append(QStringLiteral("?"));
    EXPECT_EQ(texts()[1], "second!?");
}

// Working in another control of the window does not pull the focus back into the grid.
TEST_F(MainWindowTest, OtherControlsKeepTheFocus)
{
    start();
    setTexts({"a", "b", "c"});
    form->ui().codePageSpinEdit->setFocus();
    form->goToString(2); // as Find does from its own window
    form->ui().codePageSpinEdit->setFocus();
    form->ui().ActionDelete->trigger();
    EXPECT_TRUE(form->ui().codePageSpinEdit->hasFocus());
    EXPECT_EQ(texts(), (Texts{"a", "b"}));
    EXPECT_EQ(currentRow(), 1);
}

TEST_F(MainWindowTest, DraggingARowNumberMovesTheString)
{
    start();
    setTexts({"s0", "s1", "s2", "s3", "s4", "s5", "s6"});
    form->goToString(5);
    QHeaderView *numbers = form->ui().grid->verticalHeader();
    // Drag the number of string 5 onto the place of string 2.
    const int y5 = numbers->sectionViewportPosition(5) + numbers->sectionSize(5) / 2;
    const int y2 = numbers->sectionViewportPosition(2) + 2;
    const int x = numbers->width() / 2;
    QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, QPoint(x, y5));
    for (int y = y5; y >= y2; y -= 3)
        QTest::mouseMove(numbers->viewport(), QPoint(x, y));
    QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, QPoint(x, y2));
    EXPECT_EQ(texts(), (Texts{"s0", "s1", "s5", "s2", "s3", "s4", "s6"}));
    // Rows, numbers and positions stay one thing: the header shows no moved section.
    for (int i = 0; i < model().stringCount(); ++i)
        EXPECT_EQ(numbers->visualIndex(i), i);
    EXPECT_EQ(currentRow(), 2); // the current string moved with its row
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 2"));

    // Downwards, through the header's own move.
    numbers->moveSection(0, 6);
    EXPECT_EQ(texts(), (Texts{"s1", "s5", "s2", "s3", "s4", "s6", "s0"}));
    EXPECT_EQ(numbers->visualIndex(0), 0);
}

} // namespace
} // namespace mhs::test
