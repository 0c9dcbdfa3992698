// Undo and redo of every kind of change, the modified mark, the question before unsaved
// changes are lost, the recovery copy and the recent files, driven through the window.
#include "mainwindow_fixture.h"

#include "documentfiles.h"
#include "findreplacedialog.h"
#include "recentfiles.h"
#include "recoverycopy.h"
#include "recoverylistdialog.h"
#include "stringtextdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

// Bytes that are not UTF-8 in every string that a step leaves alone, and in one it changes.
const Texts Original{"k\xFFy", "apple \xC0", "b\xFE", "apple", "", "z\x80"};

class UndoTest : public MainWindowTest
{
protected:
    using MainWindowTest::press;

    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void redoByY() { press(Qt::Key_Y, Qt::ControlModifier); }
    QString shownTitle() const { return form->windowHandle()->title(); }

    // Fills in the find dialog (opened by its shortcut) and presses one of its buttons.
    void replace(const char *button, const QString &find, const QString &replacement)
    {
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
        FindReplaceDialog *dialog = form->ui().findReplaceDialog;
        dialog->findChild<QLineEdit *>(QStringLiteral("FindEdit"))->setText(find);
        dialog->findChild<QLineEdit *>(QStringLiteral("ReplaceEdit"))->setText(replacement);
        dialog->findChild<QCheckBox *>(QStringLiteral("CaseSensitiveCheckBox"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        dialog->close();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void dragRow(int from, int to)
    {
        QHeaderView *numbers = form->ui().grid->verticalHeader();
        const int yFrom = numbers->sectionViewportPosition(from) + numbers->sectionSize(from) / 2;
        const int yTo = numbers->sectionViewportPosition(to) + 2;
        const int x = numbers->width() / 2;
        QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, QPoint(x, yFrom));
        for (int y = yFrom; y >= yTo; y -= 3)
            QTest::mouseMove(numbers->viewport(), QPoint(x, y));
        QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, QPoint(x, yTo));
    }
    void editInDialog(const QString &typed)
    {
        StringTextDialog *dialog = form->ui().grid->textDialog();
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, dialog, [&] {
            if (!dialog->isVisible())
                return;
            answer.stop();
            dialog->textEdit()->moveCursor(QTextCursor::End);
            QTest::keyClicks(dialog->textEdit(), typed);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKButton")),
                              Qt::LeftButton);
        });
        answer.start(10);
        QTest::mouseDClick(editor(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.isActive(); }));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The cell editor comes back with the focus, which a busy machine hands back late;
        // the keys that follow go to it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr && editor()->hasFocus(); }));
    }
};

// The multi-line editor's OK on a row past the table's end (a longer reference's string) is
// one step too, which takes the table back to its length.
TEST_F(UndoTest, MultiLineEditPastTheTableIsOneStep)
{
    start();
    setTexts({"a"});
    const QString reference = path(QStringLiteral("en.csv"));
    saveFile(reference.toStdString(), StringTable({"A", "B", "C"}), 0);
    form->document().setReferenceSettingsFile(path(QStringLiteral("MHStrings.ini")));
    form->document().openReference(reference);
    form->goToString(2);
    editInDialog(QStringLiteral("c"));
    EXPECT_EQ(texts(), (Texts{"a", "", "c"}));
    EXPECT_EQ(form->document().history()->count(), 1);
    undo();
    EXPECT_EQ(texts(), Texts{"a"});
    EXPECT_EQ(model().rowCount(), 3);
    redo();
    EXPECT_EQ(texts(), (Texts{"a", "", "c"}));
}

// A row past the table's end stays where it is when dragged; the table's own rows still move.
TEST_F(UndoTest, DraggingBesideRowsPastTheTable)
{
    start();
    setTexts({"a", "b"});
    const QString reference = path(QStringLiteral("en.csv"));
    saveFile(reference.toStdString(), StringTable({"A", "B", "C", "D"}), 0);
    form->document().setReferenceSettingsFile(path(QStringLiteral("MHStrings.ini")));
    form->document().openReference(reference);
    dragRow(3, 0);
    EXPECT_EQ(texts(), (Texts{"a", "b"}));
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(form->document().history()->count(), 0);
    EXPECT_EQ(form->ui().grid->verticalHeader()->visualIndex(3), 3);
    dragRow(1, 0);
    EXPECT_EQ(texts(), (Texts{"b", "a"}));
    EXPECT_EQ(form->document().history()->count(), 1);
    EXPECT_EQ(model().rowCount(), 4);
}

// Each kind of step: made through the window, undone to the exact bytes with the current
// cell on the changed string, redone by both redo keys, named in the Edit menu.
TEST_F(UndoTest, EveryKindOfStepIsUndoneAndRedoneToTheExactBytes)
{
    start();
    const struct
    {
        const char *name;
        std::function<void()> change;
        Texts after;
        const char *menu; // the undo entry's caption after the change
        int focus;        // the current string after undo
    } cases[] = {
        {"typing until Enter",
         [this] {
             form->goToString(2);
             append(QStringLiteral("12"));
             type(QStringLiteral("3"));
             press(Qt::Key_Return);
         },
         {"k\xFFy", "apple \xC0",
          "b\xEF\xBF\xBD"
          "123",
          "apple", "", "z\x80"},
         "&Undo Edit",
         2},
        {"typing a ligature, split with the edit",
         [this] {
             form->goToString(4);
             type(QStringLiteral("c\u0153ur"));
             press(Qt::Key_Return);
         },
         {"k\xFFy", "apple \xC0", "b\xFE", "apple", "coeur", "z\x80"},
         "&Undo Edit",
         4},
        {"the multi-line editor's OK",
         [this] {
             form->goToString(3);
             editInDialog(QStringLiteral("s"));
         },
         {"k\xFFy", "apple \xC0", "b\xFE", "apples", "", "z\x80"},
         "&Undo Edit",
         3},
        {"Insert",
         [this] {
             form->goToString(0);
             form->ui().InsertItem->trigger();
         },
         {"k\xFFy", "", "apple \xC0", "b\xFE", "apple", "", "z\x80"},
         "&Undo Insert",
         0},
        {"Delete",
         [this] {
             form->goToString(1);
             form->ui().DeleteItem->trigger();
         },
         {"k\xFFy", "b\xFE", "apple", "", "z\x80"},
         "&Undo Delete",
         1},
        {"a dragged row",
         [this] { dragRow(5, 1); },
         {"k\xFFy", "z\x80", "apple \xC0", "b\xFE", "apple", ""},
         "&Undo Move",
         5},
        {"Replace",
         [this] {
             form->goToString(1);
             replace("ReplaceButton", QStringLiteral("apple"), QStringLiteral("pear"));
         },
         {"k\xFFy", "pear \xC0", "b\xFE", "apple", "", "z\x80"},
         "&Undo Replace",
         1},
        {"Replace all",
         [this] { replace("ReplaceAllButton", QStringLiteral("apple"), QStringLiteral("fig")); },
         {"k\xFFy", "fig \xC0", "b\xFE", "fig", "", "z\x80"},
         "&Undo Replace all",
         1},
        {"texts set as one named step",
         [this] {
             form->document().changeTexts({{0, "one"}, {5, "five"}},
                                          QStringLiteral("Import translation"));
         },
         {"one", "apple \xC0", "b\xFE", "apple", "", "five"},
         "&Undo Import translation",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts(Original);
        EXPECT_FALSE(form->ui().ActionUndo->isEnabled());
        EXPECT_FALSE(form->ui().UndoButton->isEnabled());
        c.change();
        ASSERT_EQ(texts(), c.after);
        EXPECT_EQ(form->document().history()->count(), 1); // one step, however it was made
        EXPECT_EQ(form->ui().ActionUndo->text(), QLatin1String(c.menu));
        EXPECT_TRUE(form->ui().UndoButton->isEnabled());

        form->goToString(model().stringCount() - 1);
        undo();
        EXPECT_EQ(texts(), Original);
        EXPECT_EQ(currentRow(), c.focus);
        EXPECT_FALSE(form->ui().ActionUndo->isEnabled());
        EXPECT_TRUE(form->ui().RedoButton->isEnabled());
        EXPECT_EQ(
            form->ui().ActionRedo->text(),
            QString::fromLatin1(c.menu).replace(QStringLiteral("&Undo"), QStringLiteral("R&edo")));
        redo();
        EXPECT_EQ(texts(), c.after);
        undo();
        redoByY();
        EXPECT_EQ(texts(), c.after);
        undo();
        EXPECT_EQ(texts(), Original);
        // Nothing more to take back: the keys do nothing.
        undo();
        EXPECT_EQ(texts(), Original);
    }
}

// Ctrl+Z while typing takes back the whole edit so far, not only the editor's last key.
TEST_F(UndoTest, UndoWhileTypingTakesBackTheWholeEdit)
{
    start();
    setTexts({"a\xFF", "b"});
    append(QStringLiteral("xy"));
    undo();
    EXPECT_EQ(texts(), (Texts{"a\xFF", "b"}));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("a\uFFFD"));
    redo();
    EXPECT_EQ(texts(), (Texts{"a\xEF\xBF\xBDxy", "b"}));
}

// The first typing in a window without history: Undo has no step yet, but the typing is one.
TEST_F(UndoTest, UndoOfTheFirstTypingInANewWindowTakesItBack)
{
    start();
    type(QStringLiteral("abc"));
    ASSERT_EQ(texts().front(), "abc");
    EXPECT_TRUE(form->ui().ActionUndo->isEnabled());
    undo();
    EXPECT_EQ(texts().front(), "");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QString());
    redo();
    EXPECT_EQ(texts().front(), "abc");
}

// The mark: set by the first change after a load or save, gone when the history is back at
// the saved state. The title names the file, not its path.
TEST_F(UndoTest, TheModifiedMarkFollowsTheHistoryAndSaves)
{
    const QString file =
        writeFile(QStringLiteral("gtext_eng.dat"), std::string("one\0two\xFF\0", 9));
    start({file});
    const QString clean = QStringLiteral("gtext_eng.dat \u2014 Murkhold String Editor");
    const QString marked = QStringLiteral("gtext_eng.dat* \u2014 Murkhold String Editor");
    EXPECT_EQ(shownTitle(), clean);
    EXPECT_FALSE(form->isWindowModified());

    append(QStringLiteral("!"));
    press(Qt::Key_Return);
    EXPECT_EQ(shownTitle(), marked);
    undo();
    EXPECT_EQ(shownTitle(), clean); // back at the loaded state
    redo();
    EXPECT_EQ(shownTitle(), marked);

    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), clean);
    EXPECT_EQ(readFile(file), std::string("one!\0two\xFF\0\0", 11));
    undo();
    EXPECT_EQ(shownTitle(), marked); // before the save is a change again
    redo();
    EXPECT_EQ(shownTitle(), clean);

    // New starts a new history: nothing to undo, not modified, no file.
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), QStringLiteral("Untitled \u2014 Murkhold String Editor"));
    EXPECT_FALSE(form->ui().ActionUndo->isEnabled());
    form->goToString(3);
    type(QStringLiteral("x"));
    press(Qt::Key_Return);
    EXPECT_EQ(shownTitle(), QStringLiteral("Untitled* \u2014 Murkhold String Editor"));
}

// Every command that would replace the table, and closing, asks only when the table is
// modified; each answer does what it says. A save that fails (the file's folder has become a
// file) keeps the window and the table.
TEST_F(UndoTest, CommandsThatLoseChangesAskFirstAndDoWhatTheAnswerSays)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &other)> command;
    } commands[] = {
        {"New", [this](const QString &) { press(Qt::Key_N, Qt::ControlModifier); }},
        {"Open",
         [this](const QString &other) {
             dialogs->openAnswer = other;
             press(Qt::Key_O, Qt::ControlModifier);
         }},
        {"Reload",
         [this](const QString &) { QTest::mouseClick(form->ui().ReloadButton, Qt::LeftButton); }},
        {"a dropped file",
         [this](const QString &other) {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(other)});
             QDragEnterEvent enter(form->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(form.get(), &enter);
             QDropEvent drop(form->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(form.get(), &drop);
         }},
        {"Close", [this](const QString &) { form->close(); }},
    };
    const struct
    {
        const char *name;
        bool modified;
        QMessageBox::StandardButton answer;
        bool saveFails;
        bool goesOn;
        bool typingEnded = true; // else the command comes while the key is still in the cell
    } answers[] = {
        {"not modified", false, QMessageBox::NoButton, false, true},
        {"Cancel", true, QMessageBox::Cancel, false, false},
        {"Discard", true, QMessageBox::Discard, false, true},
        {"Save", true, QMessageBox::Save, false, true},
        {"Save fails", true, QMessageBox::Save, true, false},
        {"Cancel while typing", true, QMessageBox::Cancel, false, false, false},
        {"Save while typing", true, QMessageBox::Save, false, true, false},
    };
    const std::string loaded("one\0two\0", 8);
    const std::string edited("one!\0two\0\0", 10);
    for (const auto &command : commands) {
        for (const auto &answer : answers) {
            SCOPED_TRACE(std::string(command.name) + ", " + answer.name);
            const QString folder = path(QStringLiteral("%1 %2").arg(QLatin1String(command.name),
                                                                    QLatin1String(answer.name)));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString file = folder + QStringLiteral("/strings.dat");
            const QString other = writeFile(QStringLiteral("other.dat"), std::string("other\0", 6));
            {
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(loaded.data(), qint64(loaded.size()));
            }
            form.reset();
            start({file});
            ASSERT_EQ(form->currentFile(), file);
            Texts before{"one", "two"};
            if (answer.modified) {
                append(QStringLiteral("!"));
                if (answer.typingEnded)
                    press(Qt::Key_Return);
                before = {"one!", "two"};
            }
            if (answer.saveFails) {
                ASSERT_TRUE(QDir(folder).removeRecursively());
                writeFile(QFileInfo(folder).fileName(), "in the way");
                // The file is gone with its folder: the user says to save it anew there.
                dialogs->diskChangeAnswers = {Dialogs::DiskChangeAnswer::Overwrite};
            }
            dialogs->answers = {answer.answer};
            command.command(other);

            EXPECT_EQ(dialogs->questions.size(), answer.modified ? 1 : 0);
            EXPECT_EQ(dialogs->diskChangeQuestions.size(), answer.saveFails ? 1 : 0);
            EXPECT_EQ(dialogs->errors.size(), answer.saveFails ? 1 : 0);
            const bool saved = answer.answer == QMessageBox::Save && !answer.saveFails;
            if (!answer.saveFails) {
                EXPECT_EQ(readFile(file), saved ? edited : loaded);
            }
            const std::string name = command.name;
            if (!answer.goesOn || name == "Close") {
                EXPECT_EQ(texts(), before);
                EXPECT_EQ(form->currentFile(), file);
                EXPECT_EQ(form->isVisible(), !answer.goesOn);
                EXPECT_EQ(form->isWindowModified(), answer.modified && !saved);
                continue;
            }
            EXPECT_FALSE(form->isWindowModified());
            if (name == "New") {
                EXPECT_EQ(texts(), Texts(StringTable::DefaultStringCount));
            } else if (name == "Reload") {
                EXPECT_EQ(texts(), saved ? (Texts{"one!", "two"}) : (Texts{"one", "two"}));
            } else {
                EXPECT_EQ(texts(), Texts{"other"});
                EXPECT_EQ(form->currentFile(), other);
            }
        }
    }
}

// The history keeps to its memory budget by dropping its oldest steps; what stays is undone
// exactly, and a saved state that was dropped can no longer be reached.
TEST_F(UndoTest, TheHistoryDropsItsOldestStepsBeyondItsBudget)
{
    start();
    const std::string big(10000, 'b');
    setTexts({"a", "b", "c", "d"});
    form->document().history()->setBudget(35000);
    for (int i = 0; i < 4; ++i)
        form->document().changeTexts({{std::size_t(i), big + char('0' + i)}},
                                     QStringLiteral("Big"));
    EXPECT_EQ(form->document().history()->count(), 3);
    EXPECT_TRUE(form->isWindowModified());
    for (int i = 0; i < 5; ++i)
        undo();
    EXPECT_EQ(texts(), (Texts{big + '0', "b", "c", "d"}));
    EXPECT_TRUE(form->isWindowModified()); // the loaded state is gone from the history
    redo();
    redo();
    redo();
    EXPECT_EQ(texts(), (Texts{big + '0', big + '1', big + '2', big + '3'}));

    // A saved state that outlives the oldest steps is still where the history reaches it.
    setTexts({"a", "b", "c", "d"});
    form->document().changeTexts({{0, big + 'x'}}, QStringLiteral("Big"));
    form->document().changeTexts({{1, big + 'y'}}, QStringLiteral("Big"));
    dialogs->saveAnswer = path(QStringLiteral("history.dat"));
    form->ui().SaveAsMenuItem->trigger();
    EXPECT_FALSE(form->isWindowModified());
    form->document().changeTexts({{2, big + 'z'}}, QStringLiteral("Big"));
    form->document().changeTexts({{3, big + 'w'}}, QStringLiteral("Big"));
    EXPECT_EQ(form->document().history()->count(), 3);
    EXPECT_TRUE(form->isWindowModified());
    undo();
    undo();
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(texts(), (Texts{big + 'x', big + 'y', "c", "d"}));
}

// A window destroyed without closing (a crash) leaves its recovery copy, which the next
// window offers. Restored, it brings back the table byte for byte with its code page, still
// to be saved; the copy goes with the save. An unmodified table writes no copy; typing not
// yet ended does.
TEST_F(UndoTest, TheRecoveryCopyRestoresTheTableAfterACrash)
{
    const QString file = path(QStringLiteral("strings.dat"));
    writeFile(QStringLiteral("strings.dat"), std::string("a\0b\0", 4));
    start({file});
    form->ui().codePageSpinEdit->setValue(1251);
    form->document().changeTexts({{0, "a\xFF\x01"}}, QStringLiteral("Import translation"));
    form->goToString(0);
    form->ui().InsertItem->trigger();
    form->ui().InsertItem->trigger();
    EXPECT_EQ(texts(), (Texts{"a\xFF\x01", "", "", "b"}));
    form->document().saveRecoveryCopy();
    form->document().recoveryCopy().waitUntilWritten();
    EXPECT_TRUE(form->document().recoveryCopy().exists());
    form.reset(); // no close, no question

    create();
    dialogs->chooseRecovery = [](RecoveryListDialog &dialog) {
        QTest::mouseClick(dialog.restoreButton(), Qt::LeftButton); // the newest is chosen
    };
    // The copy holds bytes that code page 1251 cannot hold; the save writes them as asked.
    dialogs->lossySaveAnswer = Dialogs::LossySaveAnswer::SaveAnyway;
    start();
    EXPECT_EQ(dialogs->recoveryListCount, 1);
    EXPECT_EQ(texts(), (Texts{"a\xFF\x01", "", "", "b"}));
    EXPECT_EQ(form->codePage(), 1251);
    EXPECT_FALSE(form->ui().ActionUndo->isEnabled());
    EXPECT_TRUE(form->document().recoveryCopy().exists()); // until the changes are saved
    dialogs->saveAnswer = file;
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs->saveDirectory, file);
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(readFile(file), std::string("a?\x01\0\0\0b\0\0", 9));
    EXPECT_FALSE(form->document().recoveryCopy().exists());
    form.reset();

    // Nothing to offer now; an unmodified table writes no copy, typing not yet ended does.
    start();
    EXPECT_EQ(dialogs->recoveryListCount, 0);
    form->document().saveRecoveryCopy();
    form->document().recoveryCopy().waitUntilWritten();
    EXPECT_FALSE(form->document().recoveryCopy().exists());
    type(QStringLiteral("typed"));
    form->document().saveRecoveryCopy();
    form->document().recoveryCopy().waitUntilWritten();
    ASSERT_TRUE(form->document().recoveryCopy().read());
    EXPECT_EQ(form->document().recoveryCopy().read()->texts.front(), "typed");
}

// The files opened and saved, newest first with their code pages, in the settings file: a
// new window lists them, opens one with its code page, says when one is gone.
TEST_F(UndoTest, RecentFilesSurviveARestartAndOpenWithTheirCodePage)
{
    const QString settings = path(QStringLiteral("MHStrings.ini"));
    const QString first = writeFile(QStringLiteral("first.dat"), std::string("\xE0\0", 2));
    const QString second = writeFile(QStringLiteral("second.dat"), std::string("two\0", 4));
    create();
    form->files().setRecentFilesSettings(settings);
    dialogs->lossySaveAnswer = Dialogs::LossySaveAnswer::SaveAnyway; // "à" in code page 1251
    start();
    form->ui().codePageSpinEdit->setValue(1252);
    dialogs->openAnswer = first;
    press(Qt::Key_O, Qt::ControlModifier);
    form->ui().codePageSpinEdit->setValue(1251);
    dialogs->saveAnswer = second;
    form->ui().SaveAsMenuItem->trigger();
    form.reset();

    create();
    form->files().setRecentFilesSettings(settings);
    start();
    const auto entries = [&] {
        QStringList captions;
        for (QAction *action : form->ui().OpenRecentMenuItem->actions())
            captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    };
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("&1 %1 (1251)").arg(second),
                                      QStringLiteral("&2 %1 (1252)").arg(first),
                                      QStringLiteral("-"), QStringLiteral("&Clear list")}));
    // Opened with its own code page, not the one in force.
    form->ui().OpenRecentMenuItem->actions().at(1)->trigger();
    EXPECT_EQ(form->currentFile(), first);
    EXPECT_EQ(form->codePage(), 1252);
    EXPECT_EQ(texts(), (Texts{"\xC3\xA0"}));
    EXPECT_EQ(entries().first(), QStringLiteral("&1 %1 (1252)").arg(first));

    ASSERT_TRUE(QFile::remove(second));
    form->ui().OpenRecentMenuItem->actions().at(1)->trigger();
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_TRUE(dialogs->questions.first().contains(second));
    EXPECT_EQ(form->currentFile(), first);
    EXPECT_EQ(entries().size(), 3);

    form->ui().ClearRecentItem->trigger();
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("-"), QStringLiteral("&Clear list")}));
    form.reset();
    create();
    form->files().setRecentFilesSettings(settings);
    EXPECT_TRUE(form->files().recentFiles().isEmpty());
}

} // namespace
} // namespace mhs::test
