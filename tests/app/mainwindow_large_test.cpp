// A million strings: the grid has no per-row work, so opening, jumping, inserting and
// deleting stay quick. The times are printed; the limits only catch work that grows with the
// table on every step (a row-by-row rebuild, per-row sizing, renumbering cells).
#include "mainwindow_fixture.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <iostream>

namespace mhs::test {
namespace {

TEST_F(MainWindowLargeTest, AMillionStringsOpenScrollInsertAndDeleteQuickly)
{
    start();
    std::string bytes;
    for (int i = 0; i < Million; ++i)
        bytes += "String number " + std::to_string(i) + '\0';
    const QString file = writeFile(QStringLiteral("million.dat"), bytes);

    const auto timed = [](const char *what, const std::function<void()> &step) {
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents(); // and paint
        const qint64 ms = timer.elapsed();
        std::cout << "  " << what << ": " << ms << " ms" << std::endl;
        return ms;
    };
    const qint64 open = timed("open", [&] { ASSERT_TRUE(form->files().open(file)); });
    ASSERT_EQ(model().stringCount(), Million);
    EXPECT_EQ(model().headerData(Million - 1, Qt::Vertical).toString(), QStringLiteral("999999"));
    const qint64 jump = timed("jump to the end", [&] { form->goToString(Million); });
    EXPECT_EQ(currentRow(), Million - 1);
    const qint64 scroll = timed("scroll to the middle", [&] {
        QScrollBar *bar = form->ui().grid->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
    });
    form->goToString(500'000);
    const qint64 insert = timed("insert", [&] { form->ui().ActionInsert->trigger(); });
    EXPECT_EQ(model().stringCount(), Million + 1);
    EXPECT_EQ(model().text(500'001), "");
    const qint64 remove = timed("delete", [&] {
        form->ui().ActionDelete->trigger();
        form->ui().ActionDelete->trigger();
    });
    EXPECT_EQ(model().stringCount(), Million - 1);
    // The new string was current and went first, then the one after it.
    EXPECT_EQ(model().text(500'000), "String number 500000");
    EXPECT_EQ(model().text(500'001), "String number 500002");
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 500001"));

    EXPECT_LT(open, limit(5000));
    EXPECT_LT(jump, limit(500));
    EXPECT_LT(scroll, limit(500));
    EXPECT_LT(insert, limit(500));
    EXPECT_LT(remove, limit(1000));
}

} // namespace
} // namespace mhs::test
