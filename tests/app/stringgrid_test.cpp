// Editing in the grid as a user does it: the double-click box, keys after scrolling, Alt
// chords, the cursor in a cell just reached, commands in the middle of an edit, the row
// numbers and right-to-left text.
#include "mainwindow_fixture.h"

#include "qtdialogs.h"
#include "stringtextdialog.h"

#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

bool shownInViewport(MainWindow &form, int row)
{
    QTableView *grid = form.ui().grid;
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
TEST_F(MainWindowTest, ClosingTheDoubleClickBoxKeepsTheWindowAlive)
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
TEST_F(MainWindowTest, AKeyThatEditsBringsTheScrolledAwayStringIntoView)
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
        wheel(form->ui().grid->viewport(), 10);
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
TEST_F(MainWindowTest, AltChordsNeverReachTheCellEditor)
{
    start();
    setTexts({"text", "x"});
    // Alt+F and Alt+E open their menus, which are closed again.
    const auto closeMenus = [&] {
        while (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        // The offscreen platform does not hand the activation back by itself; the editor
        // comes back with it.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
    };
    for (Qt::Key key : {Qt::Key_F, Qt::Key_E, Qt::Key_Z, Qt::Key_1}) {
        for (Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier}) {
            ASSERT_NE(editor(), nullptr);
            QTest::keyClick(editor(), key, modifiers);
            closeMenus();
        }
    }
    EXPECT_EQ(texts()[0], "text");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("text"));
    QTest::sendKeyEvent(QTest::Press, editor(), Qt::Key_At, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(texts()[0], "text@");
    // Nor through the grid while its editor is closed.
    form->ui().grid->finishEditing();
    ASSERT_EQ(editor(), nullptr);
    QTest::keyClick(form->ui().grid, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(texts()[0], "text@");
}

// Whatever way leads into a cell, the cursor waits after its text: with the text selected, the
// next key would wipe the string.
TEST_F(MainWindowTest, EveryWayIntoACellPutsTheCursorAfterTheText)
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
        {"Ctrl+Home then Down",
         [&] {
             form->goToString(2);
             press(Qt::Key_Home, Qt::ControlModifier);
             press(Qt::Key_Down);
         },
         1},
        {"Ctrl+Enter", [&] { press(Qt::Key_Return, Qt::ControlModifier); }, 1},
        {"Up",
         [&] {
             form->goToString(2);
             press(Qt::Key_Up);
         },
         1},
        {"Ctrl+Shift+Enter",
         [&] {
             form->goToString(2);
             press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
         },
         1},
        {"click",
         [&] {
             const QRect cell = form->ui().grid->visualRect(model().index(2, 0));
             QTest::mouseClick(form->ui().grid->viewport(), Qt::LeftButton, {}, cell.center());
         },
         2},
        {"Reload",
         [&] {
             form->files().saveTo(file);
             QTest::mouseClick(form->ui().ReloadButton, Qt::LeftButton);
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
TEST_F(MainWindowTest, EscAfterACommandKeepsTheEdit)
{
    start();
    const QString file = path(QStringLiteral("kept.txt"));
    const struct
    {
        const char *name;
        std::function<void()> command;
        Texts after;
        const char *editorAfter; // Insert makes the new string current
    } cases[] = {
        {"Ctrl+S",
         [&] { press(Qt::Key_S, Qt::ControlModifier); },
         {"alpha edited", "beta"},
         "alpha edited"},
        {"Save button",
         [&] { QTest::mouseClick(form->ui().SaveButton, Qt::LeftButton); },
         {"alpha edited", "beta"},
         "alpha edited"},
        {"Insert button",
         [&] { QTest::mouseClick(form->ui().InsertButton, Qt::LeftButton); },
         {"alpha edited", "", "beta"},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->files().saveTo(file);
        setTexts({"alpha", "beta"});
        append(QStringLiteral(" edited"));
        c.command();
        press(Qt::Key_Escape);
        EXPECT_EQ(texts(), c.after);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), QString::fromUtf8(c.editorAfter));
        press(Qt::Key_Down);
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_NE(readFile(file).find("alpha edited"), std::string::npos) << readFile(file);
    }
}

// A click on a row number makes that string current; only a drag past the system's drag
// distance moves it.
TEST_F(MainWindowTest, ClickingARowNumberSelectsItsString)
{
    start();
    const Texts strings{"s0", "s1", "s2", "s3", "s4", "s5", "s6"};
    setTexts(strings);
    QHeaderView *numbers = form->ui().grid->verticalHeader();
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
        EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String %1").arg(click.row));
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

// The columns of dark pixels in a row of the grid, as drawn.
std::pair<int, int> inkColumns(MainWindow &form, int row)
{
    QTableView *grid = form.ui().grid;
    QCoreApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, 0)).adjusted(0, 3, 0, -3);
    int left = image.width();
    int right = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

// Right-to-left text sits at the right of its cell, and stays there when the cell is opened.
TEST_F(MainWindowTest, RightToLeftTextKeepsItsPlaceWhenItsCellBecomesCurrent)
{
    start();
    setTexts({"left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "x"}); // Hebrew "shalom"
    form->goToString(2);
    const auto [left, right] = inkColumns(*form, 1);
    ASSERT_LT(left, right);
    const int width = form->ui().grid->viewport()->width();
    EXPECT_GT(left, width / 2);
    form->goToString(1);
    ASSERT_NE(editor(), nullptr);
    const auto [editLeft, editRight] = inkColumns(*form, 1);
    EXPECT_NEAR(editLeft, left, 6);
    EXPECT_NEAR(editRight, right, 6);
}

// Line breaks, tabs and other control characters show as symbols in the cell and in its
// editor, and go back into the string as the characters they were. The same symbols typed
// as text stay text.
TEST_F(MainWindowTest, ControlCharactersShowAsSymbolsAndComeBackByteForByte)
{
    start();
    const struct
    {
        std::string stored;
        const char *shown;
    } cases[] = {
        {std::string("nul\0byte", 8), "nul\u2400byte"},
        {"line1\nline2", "line1\u21B5line2"},
        {"name\tvalue", "name\u2192value"},
        {"dos\r\n", "dos\u240D\u21B5"},
        {"go \u2192 east \u21B5", "go \u2192 east \u21B5"},
        {"\u2192\t\u21B5\n", "\u2192\u2192\u21B5\u21B5"},
        {"bell\x07", "bell\u2407"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        setTexts({c.stored, "x"});
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(model().index(0, 0).data(Qt::DisplayRole).toString(), shown);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), shown);
        append(QStringLiteral("!"));
        EXPECT_EQ(texts()[0], c.stored + "!");
        press(Qt::Key_Return);
        EXPECT_EQ(texts()[0], c.stored + "!");
        press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        EXPECT_EQ(texts()[0], c.stored);
    }
    // Bytes that are not UTF-8 next to a line break survive an edit that changed nothing.
    const std::string invalid = "\xFF\n\xC3";
    setTexts({invalid, "x"});
    append(QStringLiteral("z"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], invalid);
}

TEST_F(MainWindowTest, LineBreaksAreTypedDeletedAndPastedInTheCellEditor)
{
    start();
    setTexts({"ab", "x"});
    press(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("c"));
    EXPECT_EQ(texts()[0], "ab\nc");
    EXPECT_EQ(currentRow(), 0); // the edit goes on
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("ab\u21B5c"));
    press(Qt::Key_Escape);
    EXPECT_EQ(texts()[0], "ab");

    // Backspace takes the line break away; undo brings it back as a line break.
    setTexts({"a\nb", "x"});
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    EXPECT_EQ(texts()[0], "a");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor()->text(), QStringLiteral("a\u21B5b"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], "a\nb");

    // Pasted tabs and line breaks are those characters, shown as symbols.
    setTexts({"ab", "x"});
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\nz"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor()->text(), QStringLiteral("abx\u2192y\u21B5z"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts()[0], "abx\ty\nz");
}

// The darkest grey within columns [left, right] of a strip of the viewport.
int darkest(const QImage &image, int top, int bottom, int left, int right)
{
    int value = 255;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            value = std::min(value, qGray(image.pixel(x, y)));
    }
    return value;
}

// The darkest grey of the second character of "W?W" in the row, found from the first ink.
int darknessOfTheMiddleCharacter(MainWindow &form, int row)
{
    QTableView *grid = form.ui().grid;
    QCoreApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, 0)).adjusted(0, 2, 0, -2);
    const auto [left, right] = inkColumns(form, row);
    const QFontMetrics metrics(grid->font());
    const int from = left + metrics.horizontalAdvance(QLatin1Char('W')) + 2;
    const int to = left + metrics.horizontalAdvance(QStringLiteral("W\u21B5")) - 2;
    return darkest(image, cell.top(), cell.bottom(), from, to);
}

TEST_F(MainWindowTest, SymbolsOfControlCharactersAreMuted)
{
    start();
    setTexts({"W\nW", "W\u21B5W", "x"});
    form->goToString(2);
    const int symbol = darknessOfTheMiddleCharacter(*form, 0);
    const int literal = darknessOfTheMiddleCharacter(*form, 1);
    EXPECT_GT(symbol, literal + 40) << symbol << " " << literal;
    // And in the editor.
    form->goToString(0);
    const int editedSymbol = darknessOfTheMiddleCharacter(*form, 0);
    form->goToString(1);
    const int editedLiteral = darknessOfTheMiddleCharacter(*form, 1);
    EXPECT_GT(editedSymbol, editedLiteral + 40) << editedSymbol << " " << editedLiteral;
}

// Answers the multi-line editor once it is up, as the user does.
void whenTheTextDialogOpens(const std::function<void(StringTextDialog &)> &answer, bool &done)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, &done] {
        if (auto *dialog = qobject_cast<StringTextDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
            done = true;
        }
    });
    timer->start();
}

QPushButton *button(StringTextDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

// A double-click opens the whole string in a multi-line editor. OK stores what was edited as
// one finished edit; Cancel, or OK with nothing changed, leaves the bytes as they were.
TEST_F(MainWindowTest, DoubleClickOpensTheWholeTextForEditing)
{
    start();
    const std::string longText(500, 'w');
    const struct
    {
        const char *name;
        std::string stored;
        const char *button;
        std::function<void(QPlainTextEdit *)> typing;
        std::string after;
    } cases[] = {
        {"long text, Cancel", longText, "CancelButton", nullptr, longText},
        {"empty, OK", "", "OKButton", nullptr, ""},
        {"unchanged carriage returns", "a\r\nb\xFF", "OKButton", nullptr, "a\r\nb\xFF"},
        {"new line, ligature split", "one\ntwo", "OKButton",
         [](QPlainTextEdit *memo) {
             QTest::keyClick(memo, Qt::Key_Return);
             QTest::keyClicks(memo, QStringLiteral("c"));
             QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QStringLiteral("\u0153"), {});
             QTest::keyClicks(memo, QStringLiteral("ur"));
         },
         "one\ntwo\ncoeur"},
        {"carriage return kept", "a\r\nb", "OKButton",
         [](QPlainTextEdit *memo) { QTest::keyClicks(memo, QStringLiteral("c")); }, "a\r\nbc"},
        {"typed, Cancel", "keep", "CancelButton",
         [](QPlainTextEdit *memo) { QTest::keyClicks(memo, QStringLiteral("lost")); }, "keep"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts({c.stored, "x"});
        bool done = false;
        QString shown;
        whenTheTextDialogOpens(
            [&](StringTextDialog &dialog) {
                shown = dialog.textEdit()->toPlainText();
                if (c.typing)
                    c.typing(dialog.textEdit());
                QTest::mouseClick(button(dialog, c.button), Qt::LeftButton);
            },
            done);
        QTest::mouseDClick(editor(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done && !QApplication::activeModalWidget(); }));
        if (c.stored.find('\r') == std::string::npos) { // a carriage return shows as a symbol
            EXPECT_EQ(shown, QString::fromStdString(c.stored));
        }
        EXPECT_EQ(texts()[0], c.after);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The editor comes back with the focus, which a busy machine may hand back late.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
        press(Qt::Key_Escape); // nothing left to take back
        EXPECT_EQ(texts()[0], c.after);
    }
}

// Painting the column titles once the current cell has moved asked every row whether its
// fact cells were selected: a pause that grew with the table, 300 ms at ten million strings.
TEST(StringGridPaint, TitlesAreRepaintedWithoutVisitingEveryRow)
{
    class CountingModel : public StringTableModel
    {
    public:
        Qt::ItemFlags flags(const QModelIndex &index) const override
        {
            ++calls;
            return StringTableModel::flags(index);
        }
        mutable long calls = 0;
    };
    CountingModel model;
    model.replaceTable(StringTable(Texts(200000, "text")));
    StringGrid grid;
    grid.setStringModel(&model);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex cell = model.index(3, StringTableModel::TextColumn);
    model.calls = 0;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    grid.horizontalHeader()->repaint();
    EXPECT_EQ(grid.currentIndex(), cell);
    EXPECT_LT(model.calls, 5000);
}

} // namespace
} // namespace mhs::test
