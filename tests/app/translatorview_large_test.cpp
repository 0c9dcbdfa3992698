// A million strings with a reference of a million: opening both, the checks' pass on its
// worker thread, Next problem, the filter, and typing with and without the reference.
#include "mainwindow_fixture.h"
#include "translatorview.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iostream>
#include <limits>

namespace mhs::test {
namespace {

TEST_F(MainWindowLargeTest, AMillionStringsWithAReferenceOfAMillion)
{
    create();
    form->document().setReferenceSettingsFile(path(QStringLiteral("MHStrings.ini")));
    start();
    // Every tenth string is left as its reference: a hundred thousand marks.
    std::string texts;
    std::string reference;
    for (int i = 0; i < Million; ++i) {
        const std::string english = "String number " + std::to_string(i);
        reference += english + '\0';
        texts += (i % 10 == 3 ? english : "Chaine numero " + std::to_string(i)) + '\0';
    }
    const QString file = writeFile(QStringLiteral("million.dat"), texts);
    const QString referenceFile = writeFile(QStringLiteral("million_en.dat"), reference);

    const qint64 open = timed("open with the reference", [&] {
        ASSERT_TRUE(form->files().open(file));
        form->document().openReference(referenceFile);
    });
    // The window answers while the checks run: no turn of the event loop waits for them.
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    qint64 longestTurn = 0;
    while (!form->document().translatorView().checksReady() && sinceOpen.elapsed() < limit(10000)) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longestTurn = std::max(longestTurn, turn.elapsed());
    }
    const qint64 checks = sinceOpen.elapsed();
    std::cout << "  checks ready after: " << checks << " ms (longest turn of the event loop "
              << longestTurn << " ms)" << std::endl;
    ASSERT_TRUE(form->document().translatorView().checksReady());
    EXPECT_EQ(form->ui().checksPanel->text(),
              QStringLiteral("1000000 strings · 900000 translated (90%) · 100000 to check"));

    form->goToString(500'000);
    QCoreApplication::processEvents();
    const qint64 next = timed("next problem", [&] { press(Qt::Key_F8); });
    EXPECT_EQ(currentRow(), 500'003);
    form->goToString(Million - 1);
    QCoreApplication::processEvents();
    const qint64 round = timed("next problem round the end", [&] { press(Qt::Key_F8); });
    EXPECT_EQ(currentRow(), 3);

    // Typing: each key checks its string once, as fast as without the reference.
    // The quickest of three rounds, so that a busy machine's pause in one does not count.
    const auto typing = [&](const char *what) {
        form->goToString(700'003);
        qint64 quickest = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 20; ++i)
                type(QStringLiteral("x"));
            QCoreApplication::processEvents();
            quickest = std::min(quickest, timer.elapsed());
        }
        std::cout << "  twenty keys " << what << ": " << quickest << " ms" << std::endl;
        return quickest;
    };
    const qint64 withReference = typing("with the reference");
    EXPECT_EQ(form->ui().checksPanel->text(),
              QStringLiteral("1000000 strings · 900001 translated (90%) · 99999 to check"));

    const qint64 filter = timed("show only strings to check", [&] {
        form->ui().ShowProblemsOnlyItem->trigger(); // checks it
    });
    EXPECT_TRUE(form->ui().grid->isRowHidden(0));
    EXPECT_FALSE(form->ui().grid->isRowHidden(13));
    const qint64 unfilter = timed("show all strings again", [&] {
        form->ui().ShowProblemsOnlyItem->trigger(); // unchecks it
    });
    EXPECT_FALSE(form->ui().grid->isRowHidden(0));

    form->ui().CloseReferenceItem->trigger();
    const qint64 withoutReference = typing("without the reference");

    // The limits only catch work that grows with the table, on a machine that may be busy:
    // bench/RESULTS.md has the figures of a quiet run. A turn of the event loop that waited
    // for the pass would take its whole time; Next problem is a jump, whose scroll and
    // repaint take most of its time.
    EXPECT_LT(open, limit(2000));
    EXPECT_LT(checks, limit(1000));
    EXPECT_LT(longestTurn, limit(250));
    EXPECT_LT(next, limit(250));
    EXPECT_LT(round, limit(250));
    // Twenty keys take a few milliseconds; the slack covers a busy machine's noise.
    EXPECT_LE(withReference, withoutReference + limit(20));
    EXPECT_LT(filter, limit(3000));
    EXPECT_LT(unfilter, limit(3000));
}

// A reference of a million beside the new table's few strings: nearly every row lies past the
// table's end. Opening it, the key that lengthens the table to the last row, its undo and
// closing the reference each cost one step over the rows, never one per row on screen.
TEST_F(MainWindowLargeTest, AReferenceOfAMillionBesideAShortTable)
{
    create();
    form->document().setReferenceSettingsFile(path(QStringLiteral("MHStrings.ini")));
    start();
    std::string reference;
    for (int i = 0; i < Million; ++i)
        reference += "String number " + std::to_string(i) + '\0';
    const QString referenceFile = writeFile(QStringLiteral("million_en.dat"), reference);
    const int strings = model().stringCount();

    const qint64 open =
        timed("open the reference", [&] { form->document().openReference(referenceFile); });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->document().translatorView().checksReady(); }, 10000));
    EXPECT_EQ(model().rowCount(), Million);
    EXPECT_EQ(form->ui().checksPanel->text(),
              QStringLiteral("%1 strings · 0 translated (0%) · 1000000 to check").arg(strings));

    form->goToString(Million - 1);
    QCoreApplication::processEvents();
    const qint64 key = timed("a key on the last row", [&] { type(QStringLiteral("x")); });
    EXPECT_EQ(model().stringCount(), Million);
    press(Qt::Key_Return);
    const qint64 undo = timed("undo it", [&] { press(Qt::Key_Z, Qt::ControlModifier); });
    EXPECT_EQ(model().stringCount(), strings);
    EXPECT_EQ(model().rowCount(), Million);
    const qint64 close =
        timed("close the reference", [&] { form->ui().CloseReferenceItem->trigger(); });
    EXPECT_EQ(model().rowCount(), strings);

    EXPECT_LT(open, limit(2000));
    EXPECT_LT(key, limit(250));
    EXPECT_LT(undo, limit(250));
    EXPECT_LT(close, limit(1000));
}

} // namespace
} // namespace mhs::test
