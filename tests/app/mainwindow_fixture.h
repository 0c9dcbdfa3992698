#pragma once

#include "dialogs.h"
#include "elidedlabel.h"
#include "filecontroller.h"
#include "findcontroller.h"
#include "history.h"
#include "mainwindow.h"
#include "readingsdialog.h"
#include "recoverylistdialog.h"
#include "stringcodec.h"
#include "stringgrid.h"
#include "stringtable.h"
#include "stringtablemodel.h"
#include "tabledocument.h"
#include "translationimportdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace mhs::test {

// Answers the window's dialogs as a test tells it to and records what was asked.
class FakeDialogs : public Dialogs
{
public:
    QString openAnswer;
    QString saveAnswer;
    bool goOnAfterError = true;
    LossySaveAnswer lossySaveAnswer = LossySaveAnswer::Cancel;
    QStringList lossySaveQuestions;

    int openCount = 0;
    QString openDirectory;
    QString openFilter;
    QString openCaption;
    int saveCount = 0;
    QString saveDirectory;
    QString saveFilter;
    QString saveSuffix;
    QStringList errors;
    QStringList messages;

    QString openFileName(QWidget *, const QString &directory, const QString &filter,
                         const QString &caption) override
    {
        ++openCount;
        openDirectory = directory;
        openFilter = filter;
        openCaption = caption;
        return openAnswer;
    }
    QString saveFileName(QWidget *, const QString &directory, const QString &filter,
                         const QString &suffix) override
    {
        ++saveCount;
        saveDirectory = directory;
        saveFilter = filter;
        saveSuffix = suffix;
        return saveAnswer;
    }
    QString existingDirectory(QWidget *, const QString &) override { return {}; }
    bool chooseFont(QWidget *, QFont &, const std::function<void(const QFont &)> &) override
    {
        return false;
    }
    bool showError(QWidget *, const QString &message, const QString &, const QString &) override
    {
        errors.append(message);
        return goOnAfterError;
    }

    // The questions and notices asked, and the answers given in turn (Cancel when none is
    // left, as closing the box gives).
    QStringList questions;
    QList<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton ask(QWidget *, QMessageBox::Icon, const QString &,
                                    const QString &text, QMessageBox::StandardButtons) override
    {
        questions.append(text);
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
    // Works the import report as a user would (reads it, clicks its check box and buttons)
    // while it is shown; the report is answered with the button clicked, Cancel when none.
    std::function<void(TranslationImportDialog &)> reviewImport;
    int reviewCount = 0;

    void showMessage(QWidget *, const QString &message) override { messages.append(message); }
    bool reviewTranslationImport(TranslationImportDialog &dialog) override
    {
        ++reviewCount;
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (reviewImport)
            reviewImport(dialog);
        const bool applied = dialog.result() == QDialog::Accepted;
        dialog.hide();
        return applied;
    }
    // Works the comparison of readings as a user would while it is shown; the code page of the
    // button clicked, nothing when none.
    std::function<void(ReadingsDialog &)> compareReadings;
    int compareCount = 0;
    std::optional<int> chooseReading(ReadingsDialog &dialog) override
    {
        ++compareCount;
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (compareReadings)
            compareReadings(dialog);
        dialog.hide();
        return dialog.chosen();
    }
    LossySaveAnswer askLossySave(QWidget *, const LossySaveQuestion &question) override
    {
        lossySaveQuestions.append(question.message);
        return lossySaveAnswer;
    }

    // The questions before a save over a file changed or gone on disk, answered in turn
    // (Cancel when none is left).
    QList<DiskChangeQuestion> diskChangeQuestions;
    QList<DiskChangeAnswer> diskChangeAnswers;
    DiskChangeAnswer askDiskChange(QWidget *, const DiskChangeQuestion &question) override
    {
        diskChangeQuestions.append(question);
        return diskChangeAnswers.isEmpty() ? DiskChangeAnswer::Cancel
                                           : diskChangeAnswers.takeFirst();
    }
    // Works the list of recovery copies as a user would while it is shown; closed (Keep for
    // later) when the test leaves it open.
    std::function<void(RecoveryListDialog &)> chooseRecovery;
    int recoveryListCount = 0;
    void chooseRecoveryCopies(RecoveryListDialog &dialog) override
    {
        ++recoveryListCount;
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (chooseRecovery)
            chooseRecovery(dialog);
        if (dialog.isVisible())
            dialog.reject();
    }
};

// A shown main window with fake dialogs, and a temporary directory for its files.
class MainWindowTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> form;
    FakeDialogs *dialogs = nullptr;

    // Creates the window; start() shows it and runs its start-up sequence.
    MainWindow &create(const QStringList &arguments = {})
    {
        form = makeWindow(dialogs, arguments);
        return *form;
    }
    // A window with fake dialogs (`fake` set to them) and the test's own folders, not shown.
    std::unique_ptr<MainWindow> makeWindow(FakeDialogs *&fake, const QStringList &arguments = {})
    {
        auto window = std::make_unique<MainWindow>();
        auto answers = std::make_unique<FakeDialogs>();
        fake = answers.get();
        window->setDialogs(std::move(answers));
        window->setArguments(arguments);
        // No test sees the user's own recovery copy, nor leaves one there.
        window->document().setRecoveryDirectory(path(QStringLiteral("recovery")));
        // Nor does the list of recent files go into the settings file beside the program,
        // which every test would write at once.
        window->files().setRecentFilesSettings(path(QStringLiteral("recent.ini")));
        return window;
    }
    MainWindow &start(const QStringList &arguments = {})
    {
        if (!form)
            create(arguments);
        form->show();
        form->activateWindow();
        QCoreApplication::processEvents(); // the start-up sequence runs from the event loop
        if (form->isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        return *form;
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString writeFile(const QString &name, const std::string &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    static std::string readFile(const QString &name)
    {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

    StringTableModel &model() const { return *form->model(); }
    std::vector<std::string> texts() const { return model().table().texts(); }
    int currentRow() const { return form->ui().grid->currentIndex().row(); }
    QLineEdit *editor() const { return form->ui().grid->cellEditor(); }
    void setTexts(std::vector<std::string> strings)
    {
        model().replaceTable(StringTable(std::move(strings)));
        // A new table, as a load gives: no history, not modified.
        form->document().history()->clear();
        form->goToString(0);
    }
    // Makes `name` in the test's folder the current file, the table saved there.
    QString useFile(const QString &name)
    {
        const QString file = path(name);
        form->document().saveAs(file, Unencodables::Replace);
        return file;
    }
    // Types into the open cell editor of the current string, any characters.
    void type(const QString &text)
    {
        ASSERT_NE(editor(), nullptr);
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, editor(), Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, editor(), Qt::Key_unknown, QString(c), {});
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents(); // the editor ends an edit from the event loop
    }
    // Opens a menu of the menu bar by its access key and picks an entry by its own.
    void pickFromMenu(Qt::Key menuKey, Qt::Key entryKey)
    {
        press(menuKey, Qt::AltModifier);
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "no menu opened";
        QTest::keyClick(popup, entryKey);
        QCoreApplication::processEvents();
    }
    // For tests of two windows at once: shows `window` and makes it the active one, as a
    // click on it would; types `text` at the end of string `row` and ends the edit with Enter;
    // presses a key where the window's keyboard is.
    static void activate(MainWindow &window)
    {
        window.show();
        window.activateWindow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void typeInto(MainWindow &window, int row, const QString &text)
    {
        activate(window);
        window.goToString(row);
        QLineEdit *editor = window.ui().grid->cellEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void pressIn(MainWindow &window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        activate(window);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }
    // Types at the end of the editor's text.
    void append(const QString &text)
    {
        press(Qt::Key_End);
        type(text);
    }
};

// The bytes of a strings data file that holds `texts` in `codePage`.
inline std::string datBytes(const std::vector<std::string> &texts, int codePage)
{
    const StringCodec codec(codePage);
    std::string bytes;
    for (const std::string &text : texts)
        bytes += codec.encode(text) + '\0';
    return bytes;
}

// What is wrong with the access keys of the menu bar and its menus: a caption without one,
// or two captions of one menu sharing one. Empty when all is well.
inline QStringList accessKeyProblems(const MainWindow &form)
{
    QStringList problems;
    const auto check = [&](const QString &where, const QList<QAction *> &actions) {
        QSet<QKeySequence> taken;
        for (const QAction *action : actions) {
            if (action->isSeparator())
                continue;
            const QString caption = action->menu() ? action->menu()->title() : action->text();
            const QKeySequence key = QKeySequence::mnemonic(caption);
            if (key.isEmpty())
                problems.append(where + QStringLiteral(": no access key in ") + caption);
            else if (taken.contains(key))
                problems.append(where + QStringLiteral(": access key used twice, ") + caption);
            taken.insert(key);
        }
    };
    const QMenuBar *bar = form.menuBar();
    check(QStringLiteral("menu bar"), bar->actions());
    for (const QAction *action : bar->actions()) {
        if (action->menu())
            check(action->menu()->title(), action->menu()->actions());
    }
    return problems;
}

// The tests over a million strings, run apart under the performance label.
class MainWindowLargeTest : public MainWindowTest
{
protected:
    static constexpr int Million = 1'000'000;

    // Runs one step and the events it leaves (its painting among them), prints how long that
    // took and returns the milliseconds. Events left by earlier steps are run first, so that
    // they are not counted.
    static qint64 timed(const char *what, const std::function<void()> &step)
    {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        const qint64 ms = timer.elapsed();
        std::cout << "  " << what << ": " << ms << " ms" << std::endl;
        return ms;
    }

    // A time limit in milliseconds for this build. The sanitizers' checks (the fake stacks
    // that catch a use after return most of all) make each call many times slower; the limits
    // only catch work that grows out of proportion, which a tenfold allowance still shows.
    static qint64 limit(qint64 ms)
    {
#ifdef MHS_SANITIZED
        return 10 * ms;
#else
        return ms;
#endif
    }
};

} // namespace mhs::test
