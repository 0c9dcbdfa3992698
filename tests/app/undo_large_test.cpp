// Undo and redo over a million strings, and the recovery copy of such a table: the steps
// exchange texts instead of copying them, and the copy is read in slices. The times are
// printed; the limits only catch work out of proportion (the window benchmark measures).
#include "mainwindow_fixture.h"

#include "findreplacedialog.h"
#include "recoverycopy.h"
#include "undocommands.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTableView>

#include <iostream>

namespace mhs::test {
namespace {

TEST_F(MainWindowLargeTest, UndoAndRedoOverAMillionStringsAreQuick)
{
    start();
    std::vector<std::string> strings;
    strings.reserve(Million);
    for (int i = 0; i < Million; ++i)
        strings.push_back("String number " + std::to_string(i) + (i % 2 ? "\xFF" : ""));
    setTexts(strings);

    FindReplaceDialog *dialog = form->ui().findReplaceDialog;
    dialog->setFindText(QStringLiteral("String"));
    dialog->setReplaceText(QStringLiteral("Text"));
    dialog->setOptions(FindReplaceDialog::frDown | FindReplaceDialog::frReplaceAll |
                       FindReplaceDialog::frMatchCase);
    Q_EMIT dialog->replace();
    ASSERT_EQ(model().text(1), "Text number 1\xFF");
    EXPECT_EQ(form->document().history()->count(), 1);
    // The step holds the strings it changed, once: no copy of the table beside them.
    const std::size_t cost = form->document().history()->cost();
    std::cout << "  Replace all step: " << cost / (1 << 20) << " MiB" << std::endl;
    EXPECT_LT(cost, std::size_t(Million) * (sizeof(StringChange) + 40));

    const auto undo = [&] { QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier); };
    const auto redo = [&] { QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier); };
    form->goToString(Million - 1);
    const qint64 undoAll = timed("undo Replace all", undo);
    EXPECT_EQ(texts(), strings);
    // The first string the step changed is current, and in view.
    EXPECT_EQ(currentRow(), 0);
    QTableView *grid = form->ui().grid;
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(model().index(0, 0))));
    const qint64 redoAll = timed("redo Replace all", redo);
    EXPECT_EQ(model().text(Million - 1), "Text number 999999\xFF");

    form->goToString(0);
    form->ui().InsertItem->trigger();
    const qint64 undoInsert = timed("undo insert at the top", undo);
    const qint64 redoInsert = timed("redo insert at the top", redo);
    EXPECT_EQ(model().stringCount(), Million + 1);
    form->goToString(0);
    form->ui().DeleteItem->trigger();
    form->ui().DeleteItem->trigger();
    const qint64 undoDelete = timed("undo delete at the top", undo);
    const qint64 redoDelete = timed("redo delete at the top", redo);
    EXPECT_EQ(model().stringCount(), Million - 1);
    EXPECT_EQ(model().text(0), "Text number 1\xFF");

    for (const qint64 ms : {undoAll, redoAll, undoInsert, redoInsert, undoDelete, redoDelete})
        EXPECT_LT(ms, limit(300));
}

TEST_F(MainWindowLargeTest, TheRecoveryCopyOfAMillionStringsNeverHoldsTheWindowUp)
{
    start();
    std::vector<std::string> strings;
    strings.reserve(Million);
    for (int i = 0; i < Million; ++i)
        strings.push_back("String number " + std::to_string(i));
    strings.back() = "last \xFF";
    setTexts(strings);
    form->document().changeTexts({{0, "first"}}, QStringLiteral("Import translation"));
    strings.front() = "first";

    // The longest time the event loop is held while the copy is read and written.
    qint64 longest = timed("start the copy", [&] { form->document().saveRecoveryCopy(); });
    int slices = 0;
    while (form->document().recoveryCopy().busy()) {
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, timer.elapsed());
        ++slices;
    }
    std::cout << "  longest pause: " << longest << " ms over " << slices << " turns" << std::endl;
    EXPECT_LT(longest, limit(30));
    const std::optional<RecoveredTable> copy = form->document().recoveryCopy().read();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->texts == strings);
}

} // namespace
} // namespace mhs::test
