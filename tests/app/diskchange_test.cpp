// A file changed on disk under the window: the bar that says so, with Reload and Keep mine,
// and the question before a save over it, driven through the window.
#include "mainwindow_fixture.h"

#include "diskchangebar.h"

#include <QPushButton>
#include <QSaveFile>

namespace mhs::test {
namespace {

using Texts = std::vector<std::string>;

class DiskChangeTest : public MainWindowTest
{
protected:
    // The bar of `window`, once the watch on the file had its time to tell.
    static DiskChangeBar &barOf(const MainWindow &window, bool expectShown)
    {
        DiskChangeBar &bar = *window.ui().diskChangeBar;
        for (int waited = 0; waited < 5000 && bar.isVisible() != expectShown; waited += 10)
            QTest::qWait(10);
        return bar;
    }
};

// Editor A saves; editor B, opened before, is told at once and asked before its save
// replaces A's work: Cancel writes nothing, Save as writes elsewhere, Overwrite writes.
TEST_F(DiskChangeTest, TwoWindowsOnOneFileNeverOverwriteEachOtherUnasked)
{
    const std::string loaded("one\0two\0", 8);
    const std::string fromA("one A\0two\0\0", 11);
    const std::string fromB("one\0two B\0\0", 11);
    const QString elsewhere = path(QStringLiteral("elsewhere.dat"));
    const struct
    {
        const char *name;
        Dialogs::DiskChangeAnswer answer;
        std::string file;
        bool elsewhereWritten;
    } cases[] = {
        {"Cancel", Dialogs::DiskChangeAnswer::Cancel, fromA, false},
        {"Save as", Dialogs::DiskChangeAnswer::SaveAs, fromA, true},
        {"Overwrite", Dialogs::DiskChangeAnswer::Overwrite, fromB, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(elsewhere);
        const QString file = writeFile(QStringLiteral("strings.dat"), loaded);
        form.reset();
        start({file});
        FakeDialogs *dialogsB = nullptr;
        std::unique_ptr<MainWindow> windowB = makeWindow(dialogsB, {file});
        activate(*windowB);

        typeInto(*form, 0, QStringLiteral(" A"));
        typeInto(*windowB, 1, QStringLiteral(" B"));
        pressIn(*form, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(readFile(file), fromA);
        EXPECT_TRUE(dialogs->diskChangeQuestions.isEmpty());
        EXPECT_FALSE(barOf(*form, false).isVisible()); // its own save tells it nothing

        DiskChangeBar &bar = barOf(*windowB, true);
        EXPECT_TRUE(bar.isVisible());
        EXPECT_EQ(bar.label()->text(),
                  QStringLiteral("\"%1\" was changed on disk by another program.").arg(file));

        dialogsB->diskChangeAnswers = {c.answer};
        dialogsB->saveAnswer = elsewhere;
        pressIn(*windowB, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(dialogsB->diskChangeQuestions.size(), 1);
        const Dialogs::DiskChangeQuestion &asked = dialogsB->diskChangeQuestions[0];
        EXPECT_EQ(asked.message,
                  QStringLiteral("\"%1\" was changed on disk since it was read. Overwrite it with "
                                 "these strings, or save them under another name?")
                      .arg(file));
        EXPECT_EQ(asked.overwrite, QStringLiteral("&Overwrite"));
        EXPECT_EQ(asked.saveAs, QStringLiteral("Save &as\u2026"));
        EXPECT_EQ(asked.cancel, QStringLiteral("Cancel"));
        EXPECT_EQ(readFile(file), c.file);
        EXPECT_EQ(readFile(elsewhere), c.elsewhereWritten ? fromB : "<missing>");
        EXPECT_EQ(windowB->isWindowModified(), c.answer == Dialogs::DiskChangeAnswer::Cancel);
        // Once B's strings are written, its file is as B saw it: no notice, no question.
        if (c.answer != Dialogs::DiskChangeAnswer::Cancel) {
            EXPECT_FALSE(barOf(*windowB, false).isVisible());
            typeInto(*windowB, 0, QStringLiteral("!"));
            pressIn(*windowB, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(dialogsB->diskChangeQuestions.size(), 1);
            EXPECT_FALSE(windowB->isWindowModified());
        }
    }
}

// A change by another program while the file is open, in place or by a new file renamed over
// it (as the converter writes), shows the bar; Reload reads the file, Keep mine leaves the
// table and the bar goes until the next change, and a save still asks. A file deleted shows
// the bar without Reload, and Save writes it anew once the user agrees.
TEST_F(DiskChangeTest, AChangeOnDiskShowsTheBarAndSaveAsksFirst)
{
    const std::string loaded("one\0two\0", 8);
    const std::string changed("new one\0new two\0three\0", 22);
    const auto inPlace = [&](const QString &file) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(changed.data(), qint64(changed.size()));
    };
    const auto byRename = [&](const QString &file) {
        QSaveFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(changed.data(), qint64(changed.size()));
        ASSERT_TRUE(out.commit());
    };
    const auto deleted = [](const QString &file) { ASSERT_TRUE(QFile::remove(file)); };
    const struct
    {
        const char *name;
        std::function<void(const QString &)> change;
        bool gone;
    } cases[] = {
        {"in place", inPlace, false},
        {"by rename", byRename, false},
        {"deleted", deleted, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeFile(QStringLiteral("strings.dat"), loaded);
        form.reset();
        start({file});
        typeInto(*form, 0, QStringLiteral("!"));

        c.change(file);
        DiskChangeBar &bar = barOf(*form, true);
        ASSERT_TRUE(bar.isVisible());
        EXPECT_EQ(bar.label()->text(),
                  c.gone
                      ? QStringLiteral("\"%1\" was deleted on disk; the strings are still here "
                                       "and can be saved anew.")
                            .arg(file)
                      : QStringLiteral("\"%1\" was changed on disk by another program.").arg(file));
        EXPECT_EQ(bar.reloadButton()->isVisible(), !c.gone);
        EXPECT_EQ(texts(), (Texts{"one!", "two"}));
        // The grid keeps the keyboard: the user can go on typing.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), form->ui().grid->cellEditor());

        // Keep mine: the bar goes, the table stays, and a save still asks.
        QTest::mouseClick(bar.keepMineButton(), Qt::LeftButton);
        EXPECT_FALSE(bar.isVisible());
        EXPECT_EQ(texts(), (Texts{"one!", "two"}));
        dialogs->diskChangeAnswers = {Dialogs::DiskChangeAnswer::Cancel};
        press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(dialogs->diskChangeQuestions.size(), 1);
        EXPECT_EQ(dialogs->diskChangeQuestions[0].overwrite,
                  c.gone ? QStringLiteral("&Save") : QStringLiteral("&Overwrite"));
        if (c.gone) {
            EXPECT_EQ(dialogs->diskChangeQuestions[0].message,
                      QStringLiteral("\"%1\" was deleted on disk since it was read. Save these "
                                     "strings there anew?")
                          .arg(file));
        }
        EXPECT_EQ(readFile(file), c.gone ? "<missing>" : changed);
        EXPECT_TRUE(form->isWindowModified());

        if (c.gone) {
            // Saved anew where it was.
            dialogs->diskChangeAnswers = {Dialogs::DiskChangeAnswer::Overwrite};
            press(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(readFile(file), std::string("one!\0two\0\0", 10));
            EXPECT_FALSE(form->isWindowModified());
            EXPECT_FALSE(barOf(*form, false).isVisible());
            continue;
        }
        // A further change tells again; Reload (its changes let go) reads the file.
        byRename(file);
        ASSERT_TRUE(barOf(*form, true).isVisible());
        dialogs->answers = {QMessageBox::Discard};
        QTest::mouseClick(bar.reloadButton(), Qt::LeftButton);
        EXPECT_EQ(dialogs->questions.size(), 1);
        EXPECT_EQ(texts(), (Texts{"new one", "new two", "three"}));
        EXPECT_FALSE(form->isWindowModified());
        EXPECT_FALSE(bar.isVisible());
        // Read again, the file is as the window knows it: Save asks nothing.
        typeInto(*form, 2, QStringLiteral("!"));
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs->diskChangeQuestions.size(), 1);
        EXPECT_EQ(readFile(file), std::string("new one\0new two\0three!\0\0", 24));
    }
}

} // namespace
} // namespace mhs::test
