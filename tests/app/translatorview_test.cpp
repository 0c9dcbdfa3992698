// The translator's view in the real window: the reference column, the byte column, the
// checks' marks and counts, Next problem, the filter, Find in the reference, and the question
// before a save that writes characters as "?".
#include "codepage.h"
#include "documentfiles.h"
#include "findreplacedialog.h"
#include "mainwindow_fixture.h"
#include "settings.h"
#include "translatorview.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

namespace mhs::test {
namespace {

using namespace std::string_literals;

class TranslatorViewTest : public MainWindowTest
{
protected:
    QString settingsFile() const { return path(QStringLiteral("MHStrings.ini")); }

    // Starts the window, the references kept in a settings file of the test's own.
    void startView(const QStringList &arguments = {})
    {
        create(arguments);
        form->document().setReferenceSettingsFile(settingsFile());
        start();
    }
    // A reference table written as CSV, which keeps line breaks and blanks.
    QString writeReference(const QString &name, std::vector<std::string> strings) const
    {
        const QString file = path(name);
        saveFile(file.toStdString(), StringTable(std::move(strings)), 0);
        return file;
    }
    // View > Open reference…, by its access keys, the open dialog answering `file`.
    void openReferenceByMenu(const QString &file)
    {
        dialogs->openAnswer = file;
        chooseFromMenu(Qt::Key_V, Qt::Key_R);
        waitForChecks();
    }
    void chooseFromMenu(Qt::Key menu, Qt::Key item)
    {
        QTest::keyClick(form.get(), menu, Qt::AltModifier);
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, item);
        QCoreApplication::processEvents();
        // The offscreen platform does not hand the activation back from a menu by itself.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
        QCoreApplication::processEvents();
    }
    void waitForChecks()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->document().translatorView().checksReady(); },
                                    10000));
        QCoreApplication::processEvents();
    }
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model().index(row, column).data(role).toString();
    }
    QString mark(int row) const
    {
        return model().headerData(row, Qt::Vertical, Qt::ToolTipRole).toString();
    }
    bool marked(int row) const
    {
        return !model().headerData(row, Qt::Vertical, Qt::DecorationRole).isNull();
    }
    void typeCodePage(const QString &number)
    {
        QSpinBox *spin = form->ui().codePageSpinEdit;
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, number);
        ASSERT_EQ(spin->value(), number.toInt());
        form->ui().grid->setFocus();
    }
    QString panel() const { return form->ui().checksPanel->text(); }
};

TEST_F(TranslatorViewTest, ReferenceColumnLeftOfTheTextByStringNumber)
{
    startView();
    setTexts({"Bonjour", "Au revoir", "Merci"});
    const QString reference = writeReference(QStringLiteral("en.csv"), {"Hello", "Good-bye"});
    StringGrid *grid = form->ui().grid;
    EXPECT_TRUE(grid->isColumnHidden(StringTableModel::ReferenceColumn));
    EXPECT_FALSE(form->ui().CloseReferenceItem->isEnabled());

    openReferenceByMenu(reference);
    EXPECT_FALSE(grid->isColumnHidden(StringTableModel::ReferenceColumn));
    QHeaderView *titles = grid->horizontalHeader();
    EXPECT_LT(titles->visualIndex(StringTableModel::ReferenceColumn),
              titles->visualIndex(StringTableModel::TextColumn));
    EXPECT_LT(titles->visualIndex(StringTableModel::TextColumn),
              titles->visualIndex(StringTableModel::BytesColumn));
    EXPECT_EQ(model().headerData(StringTableModel::ReferenceColumn, Qt::Horizontal).toString(),
              QStringLiteral("Reference"));
    EXPECT_EQ(cell(0, StringTableModel::ReferenceColumn), QStringLiteral("Hello"));
    EXPECT_EQ(cell(1, StringTableModel::ReferenceColumn), QStringLiteral("Good-bye"));
    // The table is longer: its last string has no reference cell, and is not marked.
    EXPECT_EQ(cell(2, StringTableModel::ReferenceColumn), QString());
    EXPECT_FALSE(marked(2));
    // Muted, and out of reach of the mouse: a click on it leaves the current text.
    EXPECT_EQ(model().index(0, StringTableModel::ReferenceColumn).data(Qt::ForegroundRole),
              QVariant(QApplication::palette().color(QPalette::PlaceholderText)));
    form->goToString(2);
    const QRect referenceCell =
        grid->visualRect(model().index(0, StringTableModel::ReferenceColumn));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, referenceCell.center());
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(grid->currentIndex().column(), StringTableModel::TextColumn);
    // Ctrl+Enter goes from text to text, past the byte and reference cells.
    form->goToString(0);
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(grid->currentIndex().column(), StringTableModel::TextColumn);

    chooseFromMenu(Qt::Key_V, Qt::Key_C);
    EXPECT_TRUE(grid->isColumnHidden(StringTableModel::ReferenceColumn));
    EXPECT_EQ(cell(0, StringTableModel::ReferenceColumn), QString());
    EXPECT_EQ(panel(), QStringLiteral("3 strings"));
}

TEST_F(TranslatorViewTest, EachCheckMarksWhatItMustAndNothingElse)
{
    struct Case
    {
        const char *text;
        const char *reference;
        const char *problem; // the tool tip's line, or nullptr for no mark
    } cases[] = {
        {"Bonjour %s", "Hello", "The placeholders differ from the reference."},
        {"%s de %d", "%d of %s", "The placeholders differ from the reference."},
        {"%1$s", "%s", "The placeholders differ from the reference."},
        {"%2$s puis %1$s", "%1$s then %2$s", nullptr},
        {"%5.2f £", "%5.2f $", nullptr},
        {"50 % de remise", "50% off", nullptr},
        {"Ligne", "Line\none", "The line breaks differ from the reference."},
        {"Ligne\r\nune", "Line\none", "The line breaks differ from the reference."},
        {"Ligne\nune", "Line\none", nullptr},
        {" Salut", "Hello", "The blanks at the start or end differ from the reference."},
        {"Salut ", "Hello ", nullptr},
        {"", "Hello", "The text is empty where the reference is not."},
        {"", "", nullptr},
        {"Hello world", "Hello world",
         "The text is the same as the reference: likely not translated."},
        {"OK", "OK", "The text is the same as the reference: likely not translated."},
        {"A", "A", nullptr},
        {"42", "42", nullptr},
        {"%d", "%d", nullptr},
        {"Enregistrer", "Save", nullptr},
        // The byte budget is off by default.
        {"Une traduction bien plus longue", "Short", nullptr},
    };
    startView();
    std::vector<std::string> texts;
    std::vector<std::string> references;
    for (const Case &c : cases) {
        texts.push_back(c.text);
        references.push_back(c.reference);
    }
    setTexts(texts);
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"), references));
    int expectedMarks = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(std::string(c.text) + " | " + c.reference);
        EXPECT_EQ(marked(int(i)), c.problem != nullptr);
        EXPECT_EQ(mark(int(i)), c.problem ? QString::fromUtf8(c.problem) : QString());
        expectedMarks += c.problem != nullptr;
    }
    EXPECT_EQ(panel(), QStringLiteral("%1 strings · 13 translated (65%) · %2 to check")
                           .arg(std::size(cases))
                           .arg(expectedMarks));

    // A text typed into the cell is checked as it changes: the empty one gets its text.
    form->goToString(11);
    type(QStringLiteral("Salut"));
    EXPECT_FALSE(marked(11));
    EXPECT_EQ(panel(), QStringLiteral("%1 strings · 14 translated (70%) · %2 to check")
                           .arg(std::size(cases))
                           .arg(expectedMarks - 1));
    // Two problems at once are both named.
    form->goToString(18);
    press(Qt::Key_Home);
    type(QStringLiteral(" %d"));
    EXPECT_EQ(model().text(18), " %dEnregistrer");
    EXPECT_EQ(mark(18),
              QStringLiteral("The placeholders differ from the reference.\n"
                             "The blanks at the start or end differ from the reference."));
}

// The byte budget is a choice of the View menu: a text that saves to more than twice its
// reference's bytes, each measured as its code page saves it.
TEST_F(TranslatorViewTest, ByteBudgetIsCheckedOnlyWhenChosen)
{
    startView();
    setTexts({"Une traduction bien plus longue", "Court", "\u041F\u0440\u0438\u0432\u0435\u0442!"});
    typeCodePage(QStringLiteral("1251"));
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"), {"Short", "Short", "Hello"}));
    const QString tooLong =
        QStringLiteral("The text takes more than twice the bytes of the reference.");
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(form->ui().ByteBudgetItem->isChecked());

    chooseFromMenu(Qt::Key_V, Qt::Key_B);
    waitForChecks();
    EXPECT_TRUE(form->ui().ByteBudgetItem->isChecked());
    EXPECT_EQ(mark(0), tooLong);
    EXPECT_FALSE(marked(1));
    // Seven Cyrillic characters are seven bytes in code page 1251, thirteen in UTF-8.
    EXPECT_FALSE(marked(2));
    typeCodePage(QStringLiteral("65001"));
    waitForChecks();
    EXPECT_EQ(mark(2), tooLong);
    EXPECT_EQ(panel(), QStringLiteral("3 strings · 3 translated (100%) · 2 to check"));

    chooseFromMenu(Qt::Key_V, Qt::Key_B);
    waitForChecks();
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(2));
}

TEST_F(TranslatorViewTest, ByteCountsInEachKindOfCodePage)
{
    struct Case
    {
        const char *codePage;
        const char *text;
        const char *bytes;
        const char *unencodable; // the tool tip, or nullptr when the code page holds all
    } cases[] = {
        {"1252", "café", "4", nullptr},
        {"1252", "Жук ♪", "5",
         "Characters that code page 1252 cannot hold: 'Ж' (U+0416), "
         "'у' (U+0443), 'к' (U+043A), '♪' (U+266A)"},
        {"932", "日本語abc", "9", nullptr},
        {"932", "한국", "2",
         "Characters that code page 932 cannot hold: '한' (U+D55C), "
         "'국' (U+AD6D)"},
        {"949", "한국어 ok", "9", nullptr},
        {"949", "ภาษา", "4",
         "Characters that code page 949 cannot hold: 'ภ' (U+0E20), "
         "'า' (U+0E32), 'ษ' (U+0E29)"},
        {"852", "Łódź", "4", nullptr},
        {"852", "Жоўты", "5",
         "Characters that code page 852 cannot hold: 'Ж' (U+0416), "
         "'о' (U+043E), 'ў' (U+045E), 'т' (U+0442), 'ы' (U+044B)"},
        // The Russian game encoding: a byte per letter of its table and per ASCII character;
        // it holds nothing else.
        {"-1", "Привет", "6", nullptr},
        {"-1", "né", "2", "Characters that code page -1 cannot hold: 'é' (U+00E9)"},
        {"65001", "Жук", "6", nullptr},
    };
    startView();
    std::vector<std::string> texts;
    for (const Case &c : cases)
        texts.push_back(c.text);
    setTexts(texts);
    EXPECT_EQ(model().headerData(StringTableModel::BytesColumn, Qt::Horizontal).toString(),
              QStringLiteral("Bytes"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(std::string(c.codePage) + " " + c.text);
        // Typed into the code page control: the column follows at once.
        typeCodePage(QString::fromUtf8(c.codePage));
        const int row = int(i);
        EXPECT_EQ(cell(row, StringTableModel::BytesColumn), QString::fromUtf8(c.bytes));
        EXPECT_EQ(cell(row, StringTableModel::BytesColumn, Qt::ToolTipRole),
                  c.unencodable ? QString::fromUtf8(c.unencodable) : QString());
        const QColor colour = model()
                                  .index(row, StringTableModel::BytesColumn)
                                  .data(Qt::ForegroundRole)
                                  .value<QColor>();
        EXPECT_EQ(colour == QColor(Qt::red), c.unencodable != nullptr);
    }
    // A number no converter supports leaves the column empty.
    typeCodePage(QStringLiteral("1"));
    EXPECT_EQ(cell(0, StringTableModel::BytesColumn), QString());
    // An edit shows its new length at once.
    typeCodePage(QStringLiteral("1252"));
    form->goToString(0);
    append(QStringLiteral("s!"));
    EXPECT_EQ(cell(0, StringTableModel::BytesColumn), QStringLiteral("6"));
    // And repaints it: the count on screen stayed as it was while the text was typed.
    QSignalSpy told(&model(), &QAbstractItemModel::dataChanged);
    type(QStringLiteral("?"));
    const auto toldOfBytes = [&] {
        for (const QList<QVariant> &notice : told) {
            const auto first = notice.at(0).value<QModelIndex>();
            const auto last = notice.at(1).value<QModelIndex>();
            if (first.row() <= 0 && last.row() >= 0 &&
                first.column() <= StringTableModel::BytesColumn &&
                last.column() >= StringTableModel::BytesColumn)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(toldOfBytes());
}

// With a reference the status bar says how much is translated: the strings that are not
// empty and not their reference's text, a share rounded down; each edit counts at once, one
// that changes no mark too.
TEST_F(TranslatorViewTest, TheStatusBarSaysHowMuchIsTranslated)
{
    startView();
    setTexts({"Un", "", "Three", "Quatre", "%d"});
    EXPECT_EQ(panel(), QStringLiteral("5 strings"));
    openReferenceByMenu(
        writeReference(QStringLiteral("en.csv"), {"One", "Two", "Three", "Four", "%d"}));
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 2 translated (40%) · 2 to check"));
    form->goToString(1);
    type(QStringLiteral("Deux"));
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 3 translated (60%) · 1 to check"));
    form->goToString(4);
    append(QStringLiteral(" x"));
    EXPECT_FALSE(marked(4));
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 4 translated (80%) · 1 to check"));
    form->goToString(0);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 3 translated (60%) · 2 to check"));
}

TEST_F(TranslatorViewTest, NextAndPreviousProblemGoRoundTheMarks)
{
    startView();
    setTexts({"Un", "Hello there", "Trois", "", "Cinq", "Six"});
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"),
                                       {"One", "Hello there", "Three", "Four", "Five", "Six!"}));
    EXPECT_EQ(panel(), QStringLiteral("6 strings · 4 translated (66%) · 2 to check"));
    form->goToString(0);
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 1);
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 3);
    press(Qt::Key_F8); // round the end
    EXPECT_EQ(currentRow(), 1);
    press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(currentRow(), 3);
    // The editor is open on the string it reached.
    ASSERT_NE(editor(), nullptr);
    type(QStringLiteral("Quatre"));
    EXPECT_EQ(texts()[3], "Quatre");
    EXPECT_EQ(panel(), QStringLiteral("6 strings · 5 translated (83%) · 1 to check"));
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 1);
    // An inserted string moves every later one against its reference: all are checked again.
    form->goToString(0);
    QTest::mouseClick(form->ui().InsertButton, Qt::LeftButton);
    waitForChecks();
    EXPECT_EQ(texts()[1], "");
    EXPECT_EQ(panel(), QStringLiteral("7 strings · 6 translated (85%) · 1 to check"));
    EXPECT_EQ(mark(1), QStringLiteral("The text is empty where the reference is not."));
    EXPECT_FALSE(marked(2)); // "Hello there" is now checked against "Three"
}

// A text the code page cannot hold is a problem like the others, the first one named: it is
// counted, F8 reaches it, the filter shows it, and a code page that holds it clears it.
TEST_F(TranslatorViewTest, CharactersTheCodePageCannotHoldAreAProblem)
{
    startView();
    setTexts({"Un", "Привет", "Trois", "Жук\n", "Extra ♪"});
    typeCodePage(QStringLiteral("1252"));
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"), {"One", "Hello", "Three", "Bug"}));
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 5 translated (100%) · 3 to check"));
    EXPECT_EQ(mark(3), QStringLiteral("The code page cannot hold some characters of the text: "
                                      "the game shows others.\n"
                                      "The line breaks differ from the reference."));
    form->goToString(0);
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 1);
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 3);
    press(Qt::Key_F8); // past the reference's end
    EXPECT_EQ(currentRow(), 4);
    chooseFromMenu(Qt::Key_V, Qt::Key_O);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(form->ui().grid->isRowHidden(row), row == 0 || row == 2) << row;
    chooseFromMenu(Qt::Key_V, Qt::Key_O);

    typeCodePage(QStringLiteral("1251"));
    waitForChecks();
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 5 translated (100%) · 2 to check"));
    EXPECT_EQ(mark(3), QStringLiteral("The line breaks differ from the reference."));
    EXPECT_FALSE(marked(1));
}

TEST_F(TranslatorViewTest, FilterShowsOnlyTheMarkedStringsWithTheirNumbers)
{
    startView();
    setTexts({"Un", "Two", "Trois", "", "Cinq", "Six words here"});
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"),
                                       {"One", "Two", "Three", "Four", "Five", "Six words here"}));
    StringGrid *grid = form->ui().grid;
    form->goToString(0);
    chooseFromMenu(Qt::Key_V, Qt::Key_O);
    EXPECT_TRUE(form->ui().ShowProblemsOnlyItem->isChecked());
    const std::vector<bool> hidden{true, false, true, false, true, false};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(grid->isRowHidden(row), hidden[std::size_t(row)]) << row;
        EXPECT_EQ(model().headerData(row, Qt::Vertical).toString(), QString::number(row));
    }
    // The current string was hidden: the first marked one took its place.
    EXPECT_EQ(currentRow(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 3);
    // Editing in the filtered view edits the table; the edited string stays in view.
    type(QStringLiteral("Quatre"));
    EXPECT_EQ(texts()[3], "Quatre");
    EXPECT_FALSE(grid->isRowHidden(3));
    press(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 5);
    // A string inserted in the filtered view is current and in view, takes the typing, and is
    // what Delete then takes away.
    form->goToString(1);
    press(Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_FALSE(grid->isRowHidden(2));
    type(QStringLiteral("inserted"));
    EXPECT_EQ(texts()[1], "Two");
    EXPECT_EQ(texts()[2], "inserted");
    press(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Un", "Two", "Trois", "Quatre", "Cinq", "Six words here"}));

    chooseFromMenu(Qt::Key_V, Qt::Key_O);
    for (int row = 0; row < 6; ++row)
        EXPECT_FALSE(grid->isRowHidden(row)) << row;
}

TEST_F(TranslatorViewTest, FindLooksInTheTextTheReferenceOrBothAndReplaceOnlyChangesTheText)
{
    startView();
    setTexts({"Pomme", "Poire", "Cerise", "Apple pie"});
    openReferenceByMenu(
        writeReference(QStringLiteral("en.csv"), {"Apple", "Pear", "Cherry", "Apple pie"}));
    form->goToString(0);
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    FindReplaceDialog *dialog = form->ui().findReplaceDialog;
    auto *findEdit = dialog->findChild<QLineEdit *>(QStringLiteral("FindEdit"));
    auto *searchIn = dialog->findChild<QComboBox *>(QStringLiteral("SearchInComboBox"));
    auto *findMore = dialog->findChild<QPushButton *>(QStringLiteral("FindMoreButton"));
    auto *replaceAll = dialog->findChild<QPushButton *>(QStringLiteral("ReplaceAllButton"));
    auto *replaceEdit = dialog->findChild<QLineEdit *>(QStringLiteral("ReplaceEdit"));
    ASSERT_TRUE(findEdit && searchIn && findMore && replaceAll && replaceEdit);
    const auto findIn = [&](int scope, const QString &text) {
        findEdit->setText(text);
        searchIn->setFocus();
        // Chosen by the keyboard: Home, then Down to the item.
        QTest::keyClick(searchIn, Qt::Key_Home);
        for (int i = 0; i < scope; ++i)
            QTest::keyClick(searchIn, Qt::Key_Down);
        EXPECT_EQ(searchIn->currentIndex(), scope);
        QTest::mouseClick(findMore, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    findIn(0, QStringLiteral("Cherry"));
    EXPECT_EQ(currentRow(), 0); // not in the texts
    findIn(1, QStringLiteral("Cherry"));
    EXPECT_EQ(currentRow(), 2);
    form->goToString(0);
    findIn(2, QStringLiteral("Apple"));
    EXPECT_EQ(currentRow(), 3);
    form->goToString(3);
    findIn(1, QStringLiteral("Apple"));
    EXPECT_EQ(currentRow(), 0); // no further reference string holds it: round the end
    // Replace all with the reference chosen changes texts only.
    replaceEdit->setText(QStringLiteral("Tarte"));
    findEdit->setText(QStringLiteral("Apple pie"));
    QTest::mouseClick(replaceAll, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(texts()[3], "Tarte");
    EXPECT_EQ(cell(3, StringTableModel::ReferenceColumn), QStringLiteral("Apple pie"));
}

// A Russian table loads the source's Latin words with Cyrillic look-alikes in them: under -1
// they are the reference's own words to Find and to the checks; under 1251 they are not.
TEST_F(TranslatorViewTest, UnderTheRussianEncodingLookAlikesAreTheirLatinLetters)
{
    startView();
    // "Inventory", "Буква %с", "Отмена" and "Murkhold" in the game's bytes: the Latin
    // words load as "Invеntоrу" and "Мurkhоld".
    dialogs->openAnswer = writeFile(QStringLiteral("gtext_rus.dat"), "Inventory\0\xB1y\x9E\xCE"
                                                                     "a %c\0O\xDB\xA6"
                                                                     "e\xA7"
                                                                     "a\0Murkhold\0"s);
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(form->ui().codePageSpinEdit->value(), RussianCodePage);
    ASSERT_EQ(texts()[0], "Invеntоrу");
    openReferenceByMenu(
        writeReference(QStringLiteral("en.csv"), {"Inventory", "Letter %c", "Cancel", "Murkhold"}));
    const QString untranslated =
        QStringLiteral("The text is the same as the reference: likely not translated.");
    EXPECT_EQ(mark(0), untranslated);
    EXPECT_FALSE(marked(1)); // %с is %c
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(mark(3), untranslated);
    // The window shows the texts as they are; a word of both scripts says why in its tool tip.
    EXPECT_EQ(cell(3, StringTableModel::TextColumn), QString::fromUtf8("Мurkhоld"));
    const QString mixed = QStringLiteral("Latin and Cyrillic letters in one word: the game draws "
                                         "a Latin letter and its Cyrillic look-alike the same.");
    for (const int row : {0, 1, 2, 3})
        EXPECT_EQ(cell(row, StringTableModel::TextColumn, Qt::ToolTipRole),
                  row == 0 || row == 3 ? mixed : QString())
            << row;

    // Ctrl+F, the Latin word typed, Find next: found in the text.
    form->goToString(0);
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    FindReplaceDialog *dialog = form->ui().findReplaceDialog;
    auto *findEdit = dialog->findChild<QLineEdit *>(QStringLiteral("FindEdit"));
    auto *findMore = dialog->findChild<QPushButton *>(QStringLiteral("FindMoreButton"));
    ASSERT_TRUE(findEdit && findMore);
    findEdit->setFocus();
    QTest::keyClicks(findEdit, QStringLiteral("Murkhold"));
    QTest::mouseClick(findMore, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(currentRow(), 3);

    // Under 1251 the same texts are other letters: no mark of an untranslated string, %с is
    // no directive, and the word is not found.
    typeCodePage(QStringLiteral("1251"));
    waitForChecks();
    EXPECT_FALSE(marked(0));
    EXPECT_EQ(mark(1), QStringLiteral("The placeholders differ from the reference."));
    EXPECT_FALSE(marked(3));
    EXPECT_EQ(cell(0, StringTableModel::TextColumn, Qt::ToolTipRole), QString());
    form->goToString(0);
    QTest::mouseClick(findMore, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(currentRow(), 0);
    // And back: the marks follow the code page.
    typeCodePage(QStringLiteral("-1"));
    waitForChecks();
    EXPECT_EQ(mark(0), untranslated);
    EXPECT_FALSE(marked(1));
}

// A reference longer than the table: its extra strings get rows of their own, marked as
// strings the translation lacks, which Next problem, the filter and Find reach; they are no
// strings of the table, which a save shows.
TEST_F(TranslatorViewTest, ReferenceStringsPastTheTableHaveRowsOfTheirOwn)
{
    startView();
    setTexts({"Un", "Deux"});
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"), {"One", "Two", "Three", "Four"}));
    StringGrid *grid = form->ui().grid;
    ASSERT_EQ(model().rowCount(), 4);
    const QString lacking = QStringLiteral("The text is empty where the reference is not.");
    for (const int row : {2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model().headerData(row, Qt::Vertical).toString(), QString::number(row));
        EXPECT_EQ(cell(row, StringTableModel::TextColumn), QString());
        EXPECT_EQ(cell(row, StringTableModel::BytesColumn), QString());
        EXPECT_EQ(mark(row), lacking);
    }
    EXPECT_EQ(cell(2, StringTableModel::ReferenceColumn), QStringLiteral("Three"));
    EXPECT_EQ(cell(3, StringTableModel::ReferenceColumn), QStringLiteral("Four"));
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(panel(), QStringLiteral("2 strings · 2 translated (100%) · 2 to check"));

    form->goToString(0);
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 2);
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 3);
    press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(currentRow(), 2);
    // Such a row is no string to delete or to insert below.
    EXPECT_FALSE(form->ui().ActionDelete->isEnabled());
    EXPECT_FALSE(form->ui().ActionInsert->isEnabled());
    QTest::mouseClick(form->ui().DeleteButton, Qt::LeftButton);
    EXPECT_EQ(model().rowCount(), 4);

    chooseFromMenu(Qt::Key_V, Qt::Key_O);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid->isRowHidden(row), row < 2) << row;
    chooseFromMenu(Qt::Key_V, Qt::Key_O);

    // Find in the reference goes to them.
    form->goToString(0);
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    FindReplaceDialog *dialog = form->ui().findReplaceDialog;
    auto *findEdit = dialog->findChild<QLineEdit *>(QStringLiteral("FindEdit"));
    auto *searchIn = dialog->findChild<QComboBox *>(QStringLiteral("SearchInComboBox"));
    auto *findMore = dialog->findChild<QPushButton *>(QStringLiteral("FindMoreButton"));
    ASSERT_TRUE(findEdit && searchIn && findMore);
    findEdit->setText(QStringLiteral("Four"));
    searchIn->setFocus();
    QTest::keyClick(searchIn, Qt::Key_End); // the text and the reference
    QTest::mouseClick(findMore, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(currentRow(), 3);
    dialog->close();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // A string inserted into the table takes one of the rows; every row is checked anew.
    form->goToString(0);
    QTest::mouseClick(form->ui().InsertButton, Qt::LeftButton);
    waitForChecks();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Un", "", "Deux"}));
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(mark(1), lacking);
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(mark(3), lacking);
    EXPECT_EQ(panel(), QStringLiteral("3 strings · 2 translated (66%) · 2 to check"));
    // Undone, the string leaves its row to the reference again.
    press(Qt::Key_Z, Qt::ControlModifier);
    waitForChecks();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Un", "Deux"}));
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(mark(2), lacking);
    EXPECT_EQ(panel(), QStringLiteral("2 strings · 2 translated (100%) · 2 to check"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    waitForChecks();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Un", "", "Deux"}));

    const QString saved = path(QStringLiteral("strings.dat"));
    dialogs->saveAnswer = saved;
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(saved), std::string("Un\0\0Deux\0\0", 10));

    // Closing the reference takes its rows away.
    chooseFromMenu(Qt::Key_V, Qt::Key_C);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(panel(), QStringLiteral("3 strings"));
}

// Typing into a row past the table's end gives the table empty strings up to it and the typed
// text, one step that Undo takes back to the table's old length.
TEST_F(TranslatorViewTest, TypingPastTheTableLengthensItAsOneStep)
{
    startView();
    setTexts({"Un"});
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"), {"One", "Two", "Three", "Four"}));
    StringGrid *grid = form->ui().grid;
    const QRect last = grid->visualRect(model().index(3, StringTableModel::TextColumn));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, last.center());
    ASSERT_EQ(currentRow(), 3);
    type(QStringLiteral("Quatre"));
    press(Qt::Key_Return);
    const std::vector<std::string> lengthened{"Un", "", "", "Quatre"};
    EXPECT_EQ(texts(), lengthened);
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(form->document().history()->count(), 1);
    EXPECT_FALSE(marked(3));
    EXPECT_TRUE(marked(2));
    EXPECT_EQ(panel(), QStringLiteral("4 strings · 2 translated (50%) · 2 to check"));
    EXPECT_TRUE(form->ui().ActionDelete->isEnabled());

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts(), std::vector<std::string>{"Un"});
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(cell(3, StringTableModel::ReferenceColumn), QStringLiteral("Four"));
    EXPECT_EQ(currentRow(), 3);
    EXPECT_TRUE(marked(3));
    EXPECT_EQ(panel(), QStringLiteral("1 strings · 1 translated (100%) · 3 to check"));
    EXPECT_FALSE(form->isWindowModified());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(texts(), lengthened);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts(), std::vector<std::string>{"Un"});

    // Esc, and typing erased again, take the length back with the text: no step.
    form->goToString(2);
    type(QStringLiteral("x"));
    EXPECT_EQ(texts().size(), 3u);
    press(Qt::Key_Escape);
    EXPECT_EQ(texts(), std::vector<std::string>{"Un"});
    type(QStringLiteral("y"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(texts(), std::vector<std::string>{"Un"});
    EXPECT_FALSE(form->document().history()->canUndo());
    EXPECT_FALSE(form->isWindowModified());
}

TEST_F(TranslatorViewTest, LossySaveAsksFirst)
{
    startView();
    setTexts({"Привет", "ok", "Жук", "fine"});
    const QString file = path(QStringLiteral("strings.dat"));
    dialogs->saveAnswer = file;
    typeCodePage(QStringLiteral("1252"));
    const QString question =
        QStringLiteral("2 strings hold characters that code page 1252 cannot hold; "
                       "they will be saved as '?'");

    form->goToString(3);
    dialogs->lossySaveAnswer = Dialogs::LossySaveAnswer::Cancel;
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs->lossySaveQuestions, QStringList{question});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(currentRow(), 3);

    dialogs->lossySaveAnswer = Dialogs::LossySaveAnswer::ShowFirst;
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(currentRow(), 0);

    dialogs->lossySaveAnswer = Dialogs::LossySaveAnswer::SaveAnyway;
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(file), std::string("??????\0ok\0???\0fine\0", 20));
    EXPECT_EQ(dialogs->lossySaveQuestions.size(), 3);

    // A code page that holds every character, and a text file, save without asking.
    typeCodePage(QStringLiteral("-1"));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    typeCodePage(QStringLiteral("1252"));
    const QString text = path(QStringLiteral("strings.txt"));
    dialogs->saveAnswer = text;
    form->ui().SaveAsMenuItem->trigger();
    EXPECT_EQ(dialogs->lossySaveQuestions.size(), 3);
    EXPECT_TRUE(QFile::exists(text));
}

TEST_F(TranslatorViewTest, ReferenceComesBackWithItsFileAndFromTheCommandLine)
{
    const QString table = writeFile(QStringLiteral("ru.txt"), "Привет\nМир\n");
    // A strings data reference is read in the code page its name gives: Russian here, while
    // the number in force stays.
    saveFile(path(QStringLiteral("gtext_rus.dat")).toStdString(),
             StringTable(std::vector<std::string>{"Привет", "Мир"}), -1);
    const QString russianDat = path(QStringLiteral("gtext_rus.dat"));
    const QString englishCsv = writeReference(QStringLiteral("en.csv"), {"Hello", "World"});

    startView({table, QStringLiteral("--reference"), russianDat});
    EXPECT_EQ(form->currentFile(), table);
    EXPECT_EQ(form->codePage(), InitialCodePage);
    EXPECT_EQ(cell(0, StringTableModel::ReferenceColumn), QStringLiteral("Привет"));
    EXPECT_EQ(Settings(settingsFile()).reference(table), russianDat);

    openReferenceByMenu(englishCsv);
    EXPECT_EQ(Settings(settingsFile()).reference(table), englishCsv);
    // Another file without a reference of its own shows none; reopening the first brings
    // its reference back.
    const QString other = writeFile(QStringLiteral("other.txt"), "a\nb\n");
    dialogs->openAnswer = other;
    QTest::mouseClick(form->ui().OpenButton, Qt::LeftButton);
    EXPECT_EQ(form->currentFile(), other);
    EXPECT_FALSE(form->document().translatorView().hasReference());
    EXPECT_TRUE(form->ui().grid->isColumnHidden(StringTableModel::ReferenceColumn));
    dialogs->openAnswer = table;
    QTest::mouseClick(form->ui().OpenButton, Qt::LeftButton);
    waitForChecks();
    EXPECT_EQ(form->document().translatorView().referencePath(), englishCsv);
    EXPECT_EQ(cell(1, StringTableModel::ReferenceColumn), QStringLiteral("World"));
    // A file saved under a new name keeps the reference too.
    const QString copy = path(QStringLiteral("copy.txt"));
    dialogs->saveAnswer = copy;
    form->ui().SaveAsMenuItem->trigger();
    EXPECT_EQ(Settings(settingsFile()).reference(copy), englishCsv);
    // Closing forgets it for the current file, the copy; the first file keeps its own.
    chooseFromMenu(Qt::Key_V, Qt::Key_C);
    EXPECT_EQ(Settings(settingsFile()).reference(copy), QString());
    EXPECT_EQ(Settings(settingsFile()).reference(table), englishCsv);

    // A reference with no strings is refused with a message; the table keeps none.
    const QString empty = writeFile(QStringLiteral("empty.dat"), "");
    openReferenceByMenu(empty);
    EXPECT_EQ(
        dialogs->errors,
        QStringList{
            QStringLiteral("No strings could be read from the reference \"%1\".").arg(empty)});
    EXPECT_FALSE(form->document().translatorView().hasReference());
}

// File > Update to a new source version: the question before unsaved work, then the table
// carried over to the new source, the counts in the status bar, F8 over the new and the
// changed strings, the changed one's tool tip with both source texts, and one undo step.
TEST_F(TranslatorViewTest, UpdateToANewSourceVersionCarriesTheTranslation)
{
    startView();
    const QString oldSource = writeReference(
        QStringLiteral("old.csv"), {"New game", "Load game", "Credits", "Options", "Quit"});
    const QString newSource = writeReference(
        QStringLiteral("new.csv"), {"Welcome", "New game", "Load saved game", "Options", "Quit"});
    const QString french = writeFile(QStringLiteral("fr.txt"),
                                     "Nouvelle partie\nCharger\nGénérique\nRéglages\nQuitter\n");
    ASSERT_TRUE(form->files().open(french));
    openReferenceByMenu(oldSource);
    // An edit not saved yet.
    StringGrid *grid = form->ui().grid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(model().index(4, StringTableModel::TextColumn)).center());
    ASSERT_EQ(currentRow(), 4);
    append(QStringLiteral(" le jeu"));
    press(Qt::Key_Return);
    ASSERT_TRUE(form->isWindowModified());

    dialogs->answers = {QMessageBox::Save};
    dialogs->openAnswer = newSource;
    chooseFromMenu(Qt::Key_F, Qt::Key_V);
    EXPECT_EQ(dialogs->questions,
              QStringList{QStringLiteral("The strings have been changed. Save the changes?")});
    EXPECT_EQ(readFile(french),
              "Nouvelle partie\r\nCharger\r\nGénérique\r\nRéglages\r\nQuitter le jeu\r\n");
    const std::vector<std::string> carried{"Welcome", "Nouvelle partie", "Charger", "Réglages",
                                           "Quitter le jeu"};
    EXPECT_EQ(texts(), carried);
    EXPECT_EQ(
        form->statusBar()->currentMessage(),
        QStringLiteral("Updated to \"new.csv\": 3 kept (1 moved), 1 changed, 1 new, 1 removed"));
    EXPECT_EQ(cell(2, StringTableModel::ReferenceColumn), QStringLiteral("Load saved game"));
    EXPECT_TRUE(form->isWindowModified());
    waitForChecks();
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 4 translated (80%) · 2 to check"));
    EXPECT_EQ(mark(0),
              QStringLiteral("The text is the same as the reference: likely not translated."));
    const QString tip = mark(2);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<p style=\"white-space:pre\">The source changed: "
                                              "the translation was made for its old text.</p>")))
        << tip.toStdString();
    EXPECT_NE(tip.indexOf(QStringLiteral("Old source: Load game<br>New source: Load <span")), -1)
        << tip.toStdString();

    form->goToString(4);
    press(Qt::Key_Escape);
    press(Qt::Key_F8); // round the end
    EXPECT_EQ(currentRow(), 0);
    press(Qt::Key_Escape);
    press(Qt::Key_F8);
    EXPECT_EQ(currentRow(), 2);
    // Reviewed: the translation edited for the new text.
    ASSERT_NE(editor(), nullptr);
    append(QStringLiteral(" la partie sauvegardée"));
    press(Qt::Key_Return);
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 4 translated (80%) · 1 to check"));

    // The edit, then the update, undone: the old translation against the old source.
    QTest::mouseClick(form->ui().UndoButton, Qt::LeftButton);
    EXPECT_TRUE(marked(2));
    QTest::mouseClick(form->ui().UndoButton, Qt::LeftButton);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Nouvelle partie", "Charger", "Générique",
                                                 "Réglages", "Quitter le jeu"}));
    EXPECT_EQ(cell(1, StringTableModel::ReferenceColumn), QStringLiteral("Load game"));
    EXPECT_FALSE(form->isWindowModified());
    waitForChecks();
    EXPECT_EQ(panel(), QStringLiteral("5 strings · 5 translated (100%) · 0 to check"));
}

// Without the old source as the reference, or with one of another length, the update says
// what it needs and asks for no file.
TEST_F(TranslatorViewTest, UpdateNeedsTheOldSourceBesideTheTable)
{
    startView();
    setTexts({"Un", "Deux"});
    chooseFromMenu(Qt::Key_F, Qt::Key_V);
    openReferenceByMenu(writeReference(QStringLiteral("en.csv"), {"One", "Two", "Three"}));
    chooseFromMenu(Qt::Key_F, Qt::Key_V);
    EXPECT_EQ(dialogs->messages,
              (QStringList{QStringLiteral("Open the version of the source that the table "
                                          "translates as the reference first (View > Open "
                                          "reference); then choose its new version."),
                           QStringLiteral("The table holds 2 strings and the reference 3: only a "
                                          "translation with the numbering of its source can be "
                                          "carried over to a new version of it.")}));
    EXPECT_EQ(dialogs->openCount, 1); // the reference's
    EXPECT_EQ(texts(), (std::vector<std::string>{"Un", "Deux"}));
}

// A reference comes back with its file whichever path opens the file, and an entry that an
// older version kept by the names as typed is found by the file's full path.
TEST_F(TranslatorViewTest, ReferenceComesBackWhicheverPathOpensTheFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    const QString russian = writeFile(QStringLiteral("gtext_rus.dat"), datBytes({"Привет"}, -1));
    const QString english = writeFile(QStringLiteral("gtext_eng.dat"), datBytes({"Hello"}, 1252));
    const QString korean = writeFile(QStringLiteral("gtext_kor.dat"), datBytes({"안녕"}, 949));
    const QString other = writeFile(QStringLiteral("other.txt"), "a\n");
    writeFile(QStringLiteral("MHStrings.ini"), "[References]\ngtext_kor.dat=gtext_eng.dat\n");
    startView();
    const auto openByButton = [&](const QString &file) {
        dialogs->openAnswer = file;
        QTest::mouseClick(form->ui().OpenButton, Qt::LeftButton);
        waitForChecks();
    };
    openByButton(russian);
    openReferenceByMenu(english);
    openByButton(other);
    ASSERT_FALSE(form->document().translatorView().hasReference());

    openByButton(path(QStringLiteral("sub/../gtext_rus.dat")));
    EXPECT_FALSE(form->ui().grid->isColumnHidden(StringTableModel::ReferenceColumn));
    EXPECT_EQ(cell(0, StringTableModel::ReferenceColumn), QStringLiteral("Hello"));

    openByButton(korean);
    EXPECT_EQ(cell(0, StringTableModel::ReferenceColumn), QStringLiteral("Hello"));
    EXPECT_EQ(QFileInfo(form->document().translatorView().referencePath()).canonicalFilePath(),
              QFileInfo(english).canonicalFilePath());
}

} // namespace
} // namespace mhs::test
