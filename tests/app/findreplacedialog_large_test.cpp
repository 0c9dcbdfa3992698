// A million strings: Find and Replace all scan the table without a pause a user would
// notice. The times are printed; the limits only catch work that grows out of proportion
// (per-row notices to the view, allocation per string examined).
#include "findreplacedialog.h"
#include "mainwindow_fixture.h"

#include <QElapsedTimer>
#include <QStatusBar>

#include <iostream>

namespace mhs::test {
namespace {

// Builds a table in which only the last two strings differ from the common pattern, then fires the
// dialog's signals directly and times the window's response. The searches form a chain: each
// starts from the row the one before left current, so their order and the row checks between them
// matter. The replacements run last because they rewrite the text.
TEST_F(MainWindowLargeTest, FindAndReplaceAllOverAMillionStrings)
{
    start();
    std::vector<std::string> strings;
    strings.reserve(Million);
    for (int i = 0; i < Million; ++i)
        strings.push_back("String number " + std::to_string(i) + " of the game, sword and shield");
    // Upper case, so a lower-case search matches only when case is ignored.
    strings.back() += " DRAGON";
    strings[Million - 2] += " WYVERN";
    setTexts(std::move(strings));

    FindReplaceDialog &dialog = *form->ui().findReplaceDialog;
    const auto timed = [&](const char *what, const QString &find, const QString &replacement,
                           FindReplaceDialog::Options options,
                           void (FindReplaceDialog::*signal)()) {
        dialog.setFindText(find);
        dialog.setReplaceText(replacement);
        dialog.setOptions(options);
        QElapsedTimer timer;
        timer.start();
        // Emitted without a button press, so the options passed in must already carry the button's
        // bit, such as frFindNext.
        Q_EMIT(dialog.*signal)();
        QCoreApplication::processEvents(); // and paint
        const qint64 ms = timer.elapsed();
        std::cout << "  " << what << ": " << ms << " ms" << std::endl;
        return ms;
    };
    using O = FindReplaceDialog;
    const qint64 find = timed("find in the last string, ignoring case", QStringLiteral("dragon"),
                              {}, O::frDown | O::frFindNext, &FindReplaceDialog::find);
    EXPECT_EQ(currentRow(), Million - 1);
    // Without frDown this runs backward, and "dragon" does not equal "DRAGON" here, so every
    // string is examined and the row stays.
    const qint64 findNone = timed("find nothing, case sensitive", QStringLiteral("dragon"), {},
                                  O::frMatchCase | O::frFindNext, &FindReplaceDialog::find);
    EXPECT_EQ(currentRow(), Million - 1);
    // The worst case for a hit: from row 999999 the search wraps to row 0 and passes 999998
    // strings before matching at row 999998.
    const qint64 findWrapped =
        timed("find forward the string before, round the end", QStringLiteral("wyvern"), {},
              O::frDown | O::frFindNext, &FindReplaceDialog::find);
    EXPECT_EQ(currentRow(), Million - 2);
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Search wrapped"));
    // Leaves the wrapped match, so the last row check shows that Replace all keeps the current
    // string.
    form->goToString(Million - 1);
    const qint64 replaceNone =
        timed("replace all, no occurrence", QStringLiteral("zebra"), QStringLiteral("x"),
              O::frReplaceAll, &FindReplaceDialog::replace);
    const qint64 replaceEvery =
        timed("replace all, one in every string, ignoring case", QStringLiteral("SWORD"),
              QStringLiteral("axe"), O::frReplaceAll, &FindReplaceDialog::replace);
    EXPECT_EQ(model().text(0), "String number 0 of the game, axe and shield");
    EXPECT_EQ(model().text(Million - 1), "String number 999999 of the game, axe and shield DRAGON");
    EXPECT_EQ(currentRow(), Million - 1);

    EXPECT_LT(find, limit(1000));
    EXPECT_LT(findNone, limit(1000));
    EXPECT_LT(findWrapped, limit(1000));
    EXPECT_LT(replaceNone, limit(1000));
    // A higher limit than the scans, as a million strings are rewritten.
    EXPECT_LT(replaceEvery, limit(3000));
}

} // namespace
} // namespace mhs::test
