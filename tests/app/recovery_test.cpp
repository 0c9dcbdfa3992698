// The recovery copies of unsaved tables, driven through the window: one per window, offered
// after a crash in a list, restored without a file of their own, and written before the
// program ends on an error.
#include "mainwindow_fixture.h"

#include "fileio.h"
#include "recoverycopy.h"
#include "recoverylistdialog.h"

#include <QDir>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWindow>

#include <cerrno>
#include <climits>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

// The disk that holds `folder` has no room left: every write to a file below it fails with
// ENOSPC, as on a full disk; writes elsewhere (the data folder on another disk) go through.
// An empty folder: every write fails.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder)
    {
        s_saved = fileSystemCalls();
        s_folder = folder.isEmpty() ? std::string()
                                    : QFile::encodeName(QDir(folder).absolutePath()).toStdString();
        fileSystemCalls().write = [](int fd, const void *buffer, std::size_t size) -> ssize_t {
            if (isFull(fd)) {
                errno = ENOSPC;
                return -1;
            }
            return s_saved.write(fd, buffer, size);
        };
    }
    ~FullDisk() { fileSystemCalls() = s_saved; }
    // Telling one disk from another needs the file behind a descriptor.
    static bool available() { return QFileInfo::exists(QStringLiteral("/proc/self/fd")); }

private:
    static bool isFull([[maybe_unused]] int fd)
    {
        if (s_folder.empty())
            return true;
#ifdef _WIN32
        return true;
#else
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        return length > 0 && std::string(target, std::size_t(length)).rfind(s_folder + '/', 0) == 0;
#endif
    }

    static inline std::string s_folder;
    static inline FileSystemCalls s_saved;
};

class RecoveryTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        QDir::setCurrent(m_startFolder);
        MainWindowTest::TearDown();
    }

    QString shownTitle(const MainWindow &window) const { return window.windowHandle()->title(); }

    // The timer's copy, written now.
    static void writeCopy(MainWindow &window)
    {
        window.document().saveRecoveryCopy();
        window.document().recoveryCopy().waitUntilWritten();
        ASSERT_TRUE(window.document().recoveryCopy().exists());
    }
    QStringList copiesOnDisk() const
    {
        return QDir(path(QStringLiteral("recovery")))
            .entryList({QStringLiteral("*.copy")}, QDir::Files, QDir::Name);
    }

    // The list's rows as the user reads them: file, time, strings.
    static QList<QStringList> rows(const RecoveryListDialog &dialog)
    {
        QList<QStringList> shown;
        for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = dialog.list()->topLevelItem(i);
            shown.append({item->text(0), item->text(1), item->text(2)});
        }
        return shown;
    }
    // Clicks row `row` of the list (only it selected), then `button`.
    static void choose(RecoveryListDialog &dialog, int row, QPushButton *button)
    {
        QTreeWidget *list = dialog.list();
        const QRect place = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString m_startFolder = QDir::currentPath();
};

// A copy holds the file's absolute name: restored in another folder that has a file of the
// same name, it is saved to neither without the user naming where. The restored table is
// modified and untitled, its original named in the title and status bar and offered as the
// name to save under.
TEST_F(RecoveryTest, ARestoredTableIsSavedOnlyWhereTheUserSays)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("dirA"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("dirB"))));
    const std::string ours("a\0b\0", 4);
    const std::string theirs("another game\0", 13);
    const QString fileA = writeFile(QStringLiteral("dirA/gtext_eng.dat"), ours);
    const QString fileB = writeFile(QStringLiteral("dirB/gtext_eng.dat"), theirs);

    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("dirA"))));
    start({QStringLiteral("gtext_eng.dat")});
    ASSERT_EQ(form->currentFile(), fileA);
    typeInto(*form, 0, QStringLiteral("!"));
    writeCopy(*form);
    form.reset(); // a crash: no close, no question

    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("dirB"))));
    create();
    dialogs->chooseRecovery = [&](RecoveryListDialog &dialog) {
        ASSERT_EQ(rows(dialog).size(), 1);
        EXPECT_EQ(rows(dialog)[0][0], fileA);
        EXPECT_EQ(rows(dialog)[0][2], QStringLiteral("2"));
        EXPECT_FALSE(rows(dialog)[0][1].isEmpty());
        choose(dialog, 0, dialog.restoreButton());
    };
    start();
    EXPECT_EQ(dialogs->recoveryListCount, 1);
    EXPECT_EQ(texts(), (Texts{"a!", "b"}));
    EXPECT_EQ(form->currentFile(), QString());
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_EQ(shownTitle(*form),
              QStringLiteral("gtext_eng.dat (restored)* \u2014 Murkhold String Editor"));
    EXPECT_EQ(form->ui().filePanel->text(),
              QStringLiteral("Restored from \"%1\", not saved yet").arg(fileA));

    // Ctrl+S asks for a name, starting at the original; cancelled, nothing is written.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs->saveCount, 1);
    EXPECT_EQ(dialogs->saveDirectory, fileA);
    EXPECT_EQ(readFile(fileA), ours);
    EXPECT_EQ(readFile(fileB), theirs);
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_EQ(copiesOnDisk().size(), 1); // the copy stays until the strings are saved

    // The user names the original: the table is saved there and is that file from now on.
    dialogs->saveAnswer = fileA;
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(fileA), std::string("a!\0b\0\0", 6));
    EXPECT_EQ(readFile(fileB), theirs);
    EXPECT_EQ(form->currentFile(), fileA);
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(shownTitle(*form), QStringLiteral("gtext_eng.dat \u2014 Murkhold String Editor"));
    EXPECT_TRUE(copiesOnDisk().isEmpty());
}

// Two windows, on one file or two, keep a copy each: a save in one removes its own only, a
// crash of the other leaves that one's, and a window that starts lists only the copies of
// windows that are gone, each with its file and its number of strings.
TEST_F(RecoveryTest, TwoWindowsKeepACopyEachAndRemoveOnlyTheirOwn)
{
    const QString file = writeFile(QStringLiteral("strings.dat"), std::string("one\0two\0", 8));
    const QString second = writeFile(QStringLiteral("second.dat"), std::string("x\0", 2));
    start({file});
    FakeDialogs *otherDialogs = nullptr;
    std::unique_ptr<MainWindow> other = makeWindow(otherDialogs, {file});
    activate(*other);
    ASSERT_EQ(other->currentFile(), file);

    typeInto(*form, 0, QStringLiteral(" A"));
    typeInto(*other, 1, QStringLiteral(" B"));
    writeCopy(*form);
    writeCopy(*other);
    EXPECT_NE(form->document().recoveryCopy().path(), other->document().recoveryCopy().path());
    EXPECT_EQ(copiesOnDisk().size(), 2);

    // A's save removes A's copy only; B still holds its changes.
    pressIn(*form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_FALSE(form->document().recoveryCopy().exists());
    EXPECT_TRUE(other->document().recoveryCopy().exists());
    EXPECT_EQ(copiesOnDisk().size(), 1);

    // While both windows live, a third one is offered nothing, A's new copy included.
    typeInto(*form, 1, QStringLiteral(" again"));
    writeCopy(*form);
    {
        FakeDialogs *thirdDialogs = nullptr;
        std::unique_ptr<MainWindow> third = makeWindow(thirdDialogs);
        activate(*third);
        EXPECT_EQ(thirdDialogs->recoveryListCount, 0);
    }

    // B crashes, then A on another file: two copies left, both offered, oldest first.
    other.reset();
    dialogs->answers = {QMessageBox::Discard}; // New, its changes let go: its copy goes
    pressIn(*form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(copiesOnDisk().size(), 1);
    form.reset();
    start({second});
    typeInto(*form, 0, QStringLiteral("y"));
    writeCopy(*form);
    form.reset();
    EXPECT_EQ(copiesOnDisk().size(), 2);

    // The user discards A's and keeps B's for later...
    create();
    dialogs->chooseRecovery = [&](RecoveryListDialog &dialog) {
        const QList<QStringList> shown = rows(dialog);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0][0], file);
        EXPECT_EQ(shown[0][2], QStringLiteral("2"));
        EXPECT_EQ(shown[1][0], second);
        EXPECT_EQ(shown[1][2], QStringLiteral("1"));
        choose(dialog, 1, dialog.discardButton());
        EXPECT_EQ(rows(dialog).size(), 1);
        QTest::mouseClick(dialog.keepButton(), Qt::LeftButton);
    };
    start();
    EXPECT_EQ(texts(), Texts(StringTable::DefaultStringCount));
    EXPECT_EQ(copiesOnDisk().size(), 1);
    form.reset();

    // ...and restores it at the next start: B's strings, B's changes.
    create();
    dialogs->chooseRecovery = [&](RecoveryListDialog &dialog) {
        ASSERT_EQ(rows(dialog).size(), 1);
        EXPECT_EQ(rows(dialog)[0][0], file);
        // A double click restores too.
        QTreeWidget *list = dialog.list();
        const QRect place = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    };
    start();
    EXPECT_EQ(texts(), (Texts{"one", "two B"}));
    EXPECT_TRUE(form->isWindowModified());
}

// One copy restored, the others stay for later: File > Restore unsaved strings lists them
// again (never this window's own), asking before a modified table makes way for one, and
// says when there are none.
TEST_F(RecoveryTest, TheFileMenuListsTheCopiesLeftForLater)
{
    const QString first = writeFile(QStringLiteral("first.dat"), std::string("1\0", 2));
    const QString second = writeFile(QStringLiteral("second.dat"), std::string("2\0", 2));
    for (const QString &file : {first, second}) {
        start({file});
        typeInto(*form, 0, QStringLiteral("!"));
        writeCopy(*form);
        form.reset();
    }
    create();
    dialogs->chooseRecovery = [&](RecoveryListDialog &dialog) {
        ASSERT_EQ(rows(dialog).size(), 2);
        choose(dialog, 0, dialog.restoreButton());
    };
    start();
    EXPECT_EQ(texts(), Texts{"1!"});

    dialogs->chooseRecovery = [&](RecoveryListDialog &dialog) {
        ASSERT_EQ(rows(dialog).size(), 1);
        EXPECT_EQ(rows(dialog)[0][0], second);
        choose(dialog, 0, dialog.restoreButton());
    };
    // Cancel keeps the table and the copy; Discard lets it go for the other.
    dialogs->answers = {QMessageBox::Cancel};
    pickFromMenu(Qt::Key_F, Qt::Key_U);
    EXPECT_EQ(dialogs->recoveryListCount, 2);
    EXPECT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(texts(), Texts{"1!"});
    EXPECT_EQ(copiesOnDisk().size(), 2);
    dialogs->answers = {QMessageBox::Discard};
    pickFromMenu(Qt::Key_F, Qt::Key_U);
    EXPECT_EQ(texts(), Texts{"2!"});
    EXPECT_EQ(form->document().restoredFrom(), second);
    EXPECT_EQ(copiesOnDisk().size(), 1);

    pickFromMenu(Qt::Key_F, Qt::Key_U);
    EXPECT_EQ(dialogs->recoveryListCount, 3);
    EXPECT_EQ(dialogs->messages,
              QStringList{QStringLiteral("No unsaved strings are waiting to be restored.")});
}

// A copy left by an earlier build is offered once, as the others are: restored without a file
// (its name as it was given, here relative), it moves into the folder of copies.
TEST_F(RecoveryTest, ACopyOfAnEarlierBuildIsRestoredWithoutAFile)
{
    writeFile(QStringLiteral("recovery.txt"), "2\n850\ngtext_eng.dat\n");
    writeFile(QStringLiteral("recovery.dat"), std::string("kept\0\0", 6));
    const QString original = writeFile(QStringLiteral("gtext_eng.dat"), std::string("x\0", 2));
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    create();
    dialogs->chooseRecovery = [&](RecoveryListDialog &dialog) {
        ASSERT_EQ(rows(dialog).size(), 1);
        EXPECT_EQ(rows(dialog)[0][0], QStringLiteral("gtext_eng.dat"));
        EXPECT_EQ(rows(dialog)[0][2], QStringLiteral("2"));
        choose(dialog, 0, dialog.restoreButton());
    };
    start();
    EXPECT_EQ(dialogs->recoveryListCount, 1);
    EXPECT_EQ(texts(), (Texts{"kept", ""}));
    EXPECT_EQ(form->currentFile(), QString());
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("recovery.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("recovery.dat"))));
    EXPECT_EQ(copiesOnDisk().size(), 1);

    press(Qt::Key_S, Qt::ControlModifier); // asks for a name; cancelled
    EXPECT_EQ(dialogs->saveCount, 1);
    EXPECT_EQ(readFile(original), std::string("x\0", 2));
}

// Quit in the error box after a failed save (a full disk) writes the recovery copy first and
// says where; the next start offers it.
TEST_F(RecoveryTest, QuitAfterAFailedSaveKeepsTheChanges)
{
    if (!FullDisk::available())
        GTEST_SKIP() << "no /proc/self/fd to tell one disk from another";
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("game"))));
    const std::string loaded("one\0two\0", 8);
    const QString file = writeFile(QStringLiteral("game/strings.dat"), loaded);

    start({file});
    typeInto(*form, 0, QStringLiteral("!"));
    dialogs->goOnAfterError = false; // Quit
    {
        const FullDisk full(path(QStringLiteral("game")));
        press(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(dialogs->errors[0],
              QStringLiteral("Unable to create file \"%1\": No space left on device").arg(file));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readFile(file), loaded);
    const QString copy = form->document().recoveryCopy().path();
    ASSERT_EQ(copiesOnDisk(), QStringList{QFileInfo(copy).fileName()});
    EXPECT_EQ(dialogs->messages,
              QStringList{QStringLiteral("The unsaved changes were kept in \"%1\"; they are "
                                         "offered when the editor starts again.")
                              .arg(copy)});
    form.reset();

    create();
    dialogs->chooseRecovery = [&](RecoveryListDialog &dialog) {
        ASSERT_EQ(rows(dialog).size(), 1);
        EXPECT_EQ(rows(dialog)[0][0], file);
        choose(dialog, 0, dialog.restoreButton());
    };
    start();
    EXPECT_EQ(texts(), (Texts{"one!", "two"}));
}

// Every disk full: the copy fails too, and the user is asked as on closing; Cancel goes on
// with the changes, Discard ends the program without them.
TEST_F(RecoveryTest, QuitWhereNoCopyCanBeWrittenAsksFirst)
{
    const std::string loaded("one\0two\0", 8);
    const QString file = writeFile(QStringLiteral("strings.dat"), loaded);
    start({file});
    typeInto(*form, 0, QStringLiteral("?"));
    dialogs->goOnAfterError = false;
    {
        const FullDisk full{QString()};
        dialogs->answers = {QMessageBox::Cancel};
        press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(dialogs->questions.size(), 1);
        EXPECT_TRUE(dialogs->questions[0].startsWith(
            QStringLiteral("The unsaved changes could not be kept for the next start: Unable "
                           "to create file \"")))
            << dialogs->questions[0].toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isWindowModified());
        EXPECT_EQ(texts(), (Texts{"one?", "two"}));

        dialogs->answers = {QMessageBox::Discard};
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs->questions.size(), 2);
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_EQ(readFile(file), loaded);
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_TRUE(copiesOnDisk().isEmpty());
}

// A folder of copies where nothing can be written: the window says so and goes on.
TEST_F(RecoveryTest, ACopyThatCannotBeWrittenIsToldInTheStatusBar)
{
    writeFile(QStringLiteral("not a folder"), "x");
    start();
    form->document().setRecoveryDirectory(path(QStringLiteral("not a folder/recovery")));
    typeInto(*form, 0, QStringLiteral("typed"));
    form->document().saveRecoveryCopy();
    form->document().recoveryCopy().waitUntilWritten();
    QCoreApplication::processEvents();
    const QString shown = form->statusBar()->currentMessage();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("No recovery copy could be written: Unable to "
                                                "create folder \"%1")
                                     .arg(path(QStringLiteral("not a folder")))))
        << shown.toStdString();
    EXPECT_EQ(texts().front(), "typed");
}

} // namespace
} // namespace mhs::test
