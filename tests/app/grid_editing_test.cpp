// Editing in the grid as a user does it: the double-click box, keys after scrolling, Alt
// chords, the cursor in a cell just reached, commands in the middle of an edit, the row
// numbers and right-to-left text.
#include "test_stringsform_fixture.h"

#include "qtdialogs.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

bool shownInViewport(TStringsForm &form, int row)
{
    QTableView *grid = form.grid();
    return grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 0)));
}

void wheel(QWidget *viewport, int notches)
{
    const QPointF at(40, 40);
    for (int i = 0; i < notches; ++i) {
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
}

// The real box, closed as a user closes it. Closing it used to end the program: the box was
// shown from inside the cell editor's own event, and the editor was deleted meanwhile.
TEST_F(StringsFormTest, ClosingTheDoubleClickBoxKeepsTheWindowAlive)
{
    start();
    form->setDialogs(std::make_unique<QtDialogs>());
    setTexts({"whole text", "next"});
    const std::function<void(QWidget *)> closers[] = {
        [](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QWidget *box) {
            for (QPushButton *button : box->findChildren<QPushButton *>()) {
                if (button->isDefault()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            ADD_FAILURE() << "no default button";
            QTest::keyClick(box, Qt::Key_Escape);
        },
    };
    for (const auto &close : closers) {
        ASSERT_NE(editor(), nullptr);
        bool closed = false;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                closed = true;
                close(box);
            }
        });
        closer.start();
        QTest::mouseDClick(editor(), Qt::LeftButton, {}, editor()->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed && !QApplication::activeModalWidget(); }));
        closer.stop();
        QCoreApplication::processEvents();
        // Without a window manager nothing gives the window back its activation.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(texts(), (Texts{"whole text", "next"}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
    }
}

// Wheel-scrolling leaves the current string where it was; a key that edits it brings it back
// into view first, so the change is never made unseen.
TEST_F(StringsFormTest, AKeyThatEditsBringsTheScrolledAwayStringIntoView)
{
    start();
    const struct
    {
        Qt::Key key;
        const char *after;
    } cases[] = {{Qt::Key_Z, "gold overz"}, {Qt::Key_Backspace, "gold ove"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.after);
        setTexts(Texts(300, "gold over"));
        wheel(form->grid()->viewport(), 10);
        ASSERT_FALSE(shownInViewport(*form, 0));
        ASSERT_EQ(currentRow(), 0);
        ASSERT_NE(editor(), nullptr);
        QTest::keyClick(editor(), c.key);
        EXPECT_TRUE(shownInViewport(*form, 0));
        EXPECT_EQ(texts()[0], c.after);
    }
}

// Alt chords belong to the menus; an access key that matches nothing types nothing either.
// AltGr, which some systems report as Ctrl+Alt, still types its character.
TEST_F(StringsFormTest, AltChordsNeverReachTheCellEditor)
{
    start();
    setTexts({"text", "x"});
    for (Qt::Key key : {Qt::Key_F, Qt::Key_E, Qt::Key_Z, Qt::Key_1}) {
        QTest::keyClick(editor(), key, Qt::AltModifier);
        QTest::keyClick(editor(), key, Qt::AltModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(texts()[0], "text");
    EXPECT_EQ(editor()->text(), QStringLiteral("text"));
    QTest::sendKeyEvent(QTest::Press, editor(), Qt::Key_At, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(texts()[0], "text@");
}

// Whatever way leads into a cell, the cursor waits after its text: with the text selected, the
// next key would wipe the string.
TEST_F(StringsFormTest, EveryWayIntoACellPutsTheCursorAfterTheText)
{
    start();
    const QString file = path(QStringLiteral("reload.txt"));
    const struct
    {
        const char *name;
        std::function<void()> arrive;
        int row;
    } cases[] = {
        {"Down", [&] { press(Qt::Key_Down); }, 1},
        {"Ctrl+Home then Tab",
         [&] {
             form->JumpTo(2);
             press(Qt::Key_Home, Qt::ControlModifier);
             press(Qt::Key_Tab);
         },
         1},
        {"Tab", [&] { press(Qt::Key_Tab); }, 1},
        {"Shift+Tab",
         [&] {
             form->JumpTo(2);
             press(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         1},
        {"Ctrl+Tab", [&] { press(Qt::Key_Tab, Qt::ControlModifier); }, 1},
        {"click",
         [&] {
             const QRect cell = form->grid()->visualRect(model().index(2, 0));
             QTest::mouseClick(form->grid()->viewport(), Qt::LeftButton, {}, cell.center());
         },
         2},
        {"Reload",
         [&] {
             form->SaveFile(file);
             QTest::mouseClick(form->ReloadButton, Qt::LeftButton);
             QCoreApplication::processEvents();
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts({"alpha", "beta", "gamma"});
        c.arrive();
        ASSERT_EQ(currentRow(), c.row);
        ASSERT_NE(editor(), nullptr);
        EXPECT_TRUE(editor()->selectedText().isEmpty());
        type(QStringLiteral("!"));
        const char *const before[] = {"alpha", "beta", "gamma"};
        EXPECT_EQ(texts()[std::size_t(c.row)], std::string(before[c.row]) + "!");
    }
}

// A command that takes the editor's text ends the edit: Esc afterwards has nothing to take
// back, and the next save still has the edit.
TEST_F(StringsFormTest, EscAfterACommandKeepsTheEdit)
{
    start();
    const QString file = path(QStringLiteral("kept.txt"));
    const struct
    {
        const char *name;
        std::function<void()> command;
        Texts after;
    } cases[] = {
        {"Ctrl+S", [&] { press(Qt::Key_S, Qt::ControlModifier); }, {"alpha edited", "beta"}},
        {"Save button",
         [&] { QTest::mouseClick(form->SaveButton, Qt::LeftButton); },
         {"alpha edited", "beta"}},
        {"Insert button",
         [&] { QTest::mouseClick(form->InsertButton, Qt::LeftButton); },
         {"alpha edited", "", "beta"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->SaveFile(file);
        setTexts({"alpha", "beta"});
        append(QStringLiteral(" edited"));
        c.command();
        press(Qt::Key_Escape);
        EXPECT_EQ(texts(), c.after);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), QStringLiteral("alpha edited"));
        press(Qt::Key_Down);
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_NE(readFile(file).find("alpha edited"), std::string::npos) << readFile(file);
    }
}

// A click on a row number makes that string current; only a drag past the system's drag
// distance moves it.
TEST_F(StringsFormTest, ClickingARowNumberSelectsItsString)
{
    start();
    const Texts strings{"s0", "s1", "s2", "s3", "s4", "s5", "s6"};
    setTexts(strings);
    QHeaderView *numbers = form->grid()->verticalHeader();
    const int x = numbers->width() / 2;
    const auto middle = [&](int row) {
        return numbers->sectionViewportPosition(row) + numbers->sectionSize(row) / 2;
    };
    const struct
    {
        const char *name;
        int row;
        int y;
    } clicks[] = {
        {"middle", 4, middle(4)},
        {"next to the line below", 2, middle(2) + numbers->sectionSize(2) / 2 - 1},
        {"next to the line above", 5, numbers->sectionViewportPosition(5) + 1},
    };
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.name);
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(x, click.y));
        EXPECT_EQ(currentRow(), click.row);
        EXPECT_EQ(form->numberPanel()->text(), QString::number(click.row));
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), QString::fromStdString(strings[std::size_t(click.row)]));
        EXPECT_EQ(texts(), strings);
    }

    // A shaky click, short of the drag distance, towards the next number.
    const int shake = QApplication::startDragDistance() - 1;
    QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, QPoint(x, middle(1)));
    for (int dy = 1; dy <= shake; ++dy)
        QTest::mouseMove(numbers->viewport(), QPoint(x, middle(1) + dy));
    QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, QPoint(x, middle(1) + shake));
    EXPECT_EQ(texts(), strings);
    EXPECT_EQ(currentRow(), 1);
}

} // namespace
} // namespace mhs::test
