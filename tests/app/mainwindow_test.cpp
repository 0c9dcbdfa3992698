// The main window as a whole: start-up, commands, shortcuts, texts, status bar, drops and the
// code page controls.
#include "application.h"
#include "elidedlabel.h"
#include "mainwindow_fixture.h"

#include <QAction>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace mhs::test {
namespace {

const std::string TwoStrings = std::string("one\0two\0", 8);

TEST_F(MainWindowTest, StartsWithTheDefaultTableNumberedAndNoFile)
{
    start();
    EXPECT_EQ(model().stringCount(), 886);
    EXPECT_EQ(model().headerData(0, Qt::Vertical).toString(), QStringLiteral("0"));
    EXPECT_EQ(model().headerData(885, Qt::Vertical).toString(), QStringLiteral("885"));
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Text"));
    EXPECT_TRUE(form->currentFile().isEmpty());
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 0"));
    EXPECT_EQ(form->finder().searchRow(), 1);
    EXPECT_EQ(form->codePage(), 850);
    EXPECT_EQ(form->ui().codePageComboBox->currentText(), QStringLiteral("Western European"));
    // No file, nothing changed: untitled, without the modified mark.
    EXPECT_EQ(form->windowHandle()->title(),
              QStringLiteral("Untitled \u2014 Murkhold String Editor"));
    // The current cell is open for typing at once.
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->hasFocus());
}

// Which command-line parameters load: the first existing file that loads wins, and the open
// dialog then starts in its directory.
TEST_F(MainWindowTest, CommandLineLoadsTheFirstFileThatLoads)
{
    const QString first = writeFile(QStringLiteral("first.dat"), TwoStrings);
    const QString second = writeFile(QStringLiteral("second.dat"), std::string("x\0", 2));
    const QString csv = writeFile(QStringLiteral("table.csv"), ",Text\r\n0,a\r\n");
    const QString missing = path(QStringLiteral("missing.dat"));
    const QString directory = dir.path();
    // Where the open dialog starts when no file sets it: the settings decide.
    start();
    const QString fromSettings = form->openDialogDirectory();
    struct Case
    {
        QStringList arguments;
        QString loaded; // empty: nothing loads
    } cases[] = {
        {{missing, first, second}, first},
        {{csv, second}, csv},
        {{directory, first}, first},
        {{QStringLiteral("-l"), first, second}, second},
        {{QStringLiteral("--lang"), QStringLiteral("ja"), first}, first},
        {{QStringLiteral("--lang=fr"), second}, second},
        {{missing, csv}, csv},
        {{missing, directory}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        form.reset();
        start(c.arguments);
        EXPECT_EQ(form->currentFile(), c.loaded);
        EXPECT_EQ(form->openDialogDirectory(), c.loaded.isEmpty() ? fromSettings : directory);
        EXPECT_EQ(model().stringCount(), c.loaded == first ? 2 : c.loaded.isEmpty() ? 886 : 1);
        EXPECT_EQ(form->ui().numberPanel->text(), QStringLiteral("String 0"));
        EXPECT_TRUE(dialogs->errors.isEmpty());
    }
}

TEST_F(MainWindowTest, CommandLineFileWithoutDirectoryLeavesTheOpenDirectoryToTheSettings)
{
    writeFile(QStringLiteral("bare.dat"), TwoStrings);
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    start();
    const QString fromSettings = form->openDialogDirectory();
    form.reset();
    start({QStringLiteral("bare.dat")});
    QDir::setCurrent(before);
    EXPECT_EQ(form->currentFile(), path(QStringLiteral("bare.dat")));
    // The name gives no directory, so the settings' one is used.
    EXPECT_EQ(form->openDialogDirectory(), fromSettings);
}

// An error ends the start-up sequence: the later files are not tried.
TEST_F(MainWindowTest, ErrorAtStartUpIsShownAndEndsTheSequence)
{
    const QString first = writeFile(QStringLiteral("first.dat"), TwoStrings);
    const QString english = writeFile(QStringLiteral("gtext_eng.dat"), TwoStrings);
    create({first, english});
    form->ui().codePageSpinEdit->setValue(65535); // no conversion
    start();
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).contains(QStringLiteral("65535")));
    EXPECT_TRUE(form->currentFile().isEmpty());
    EXPECT_EQ(model().stringCount(), 886);
    EXPECT_TRUE(form->isVisible());

    // Choosing to end the program closes the window.
    form.reset();
    create({first});
    dialogs->goOnAfterError = false;
    form->ui().codePageSpinEdit->setValue(65535);
    start();
    EXPECT_EQ(dialogs->errors.size(), 1);
    EXPECT_FALSE(form->isVisible());
}

// Every key belongs to one action: one held by two is ambiguous to Qt whenever both are live,
// and then does nothing. Each is pressed where the focus may be: the cell editor, the menu bar
// (after Alt and Esc, where two holders of one key both are), the window itself.
TEST_F(MainWindowTest, EveryShortcutHasOneHolderAndRunsItsCommandOnce)
{
    start();
    setTexts({"a", "b", "c", "d", "e", "f"});
    QHash<QKeySequence, QString> holders;
    QStringList heldTwice;
    QList<QAction *> withKeys;
    for (QAction *action : form->findChildren<QAction *>()) {
        const QString name = action->objectName().isEmpty() ? action->text() : action->objectName();
        for (const QKeySequence &key : action->shortcuts()) {
            if (holders.contains(key))
                heldTwice.append(key.toString() + QStringLiteral(": ") + holders.value(key) +
                                 QStringLiteral(", ") + name);
            holders.insert(key, name);
        }
        if (!action->shortcuts().isEmpty())
            withKeys.append(action);
    }
    EXPECT_TRUE(heldTwice.isEmpty()) << heldTwice.join(QStringLiteral("; ")).toStdString();
    for (const QKeySequence &key :
         {QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_N),
          QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_F),
          QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::ALT | Qt::Key_Insert),
          QKeySequence(Qt::ALT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Z)})
        EXPECT_TRUE(holders.contains(key)) << key.toString().toStdString();

    // Find and Go to open their dialogs; close them and come back to the window.
    const auto backToTheWindow = [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != form.get())
                window->hide();
        }
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    };
    // A modal dialog would wait for an answer: each one opened is closed from the event
    // loop, however slowly the steps run.
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start();
    const std::function<void()> places[] = {
        [&] { form->goToString(1); },
        [&] {
            press(Qt::Key_V, Qt::AltModifier);
            press(Qt::Key_Escape);
            EXPECT_EQ(QApplication::focusWidget(), form->menuBar());
        },
        [&] { form->setFocus(); },
    };
    for (QAction *action : withKeys) {
        for (const QKeySequence &key : action->shortcuts()) {
            SCOPED_TRACE(key.toString().toStdString());
            QSignalSpy triggered(action, &QAction::triggered);
            for (const auto &place : places) {
                // Undo and Redo are live only while there are steps: an insert gives one to
                // undo, undoing it one to redo.
                if (!action->isEnabled())
                    press(Qt::Key_Insert, Qt::AltModifier);
                if (!action->isEnabled())
                    press(Qt::Key_Z, Qt::ControlModifier);
                ASSERT_TRUE(action->isEnabled());
                place();
                QTest::keySequence(QApplication::focusWidget(), key);
                QCoreApplication::processEvents();
                backToTheWindow();
            }
            EXPECT_EQ(triggered.count(), 3);
        }
    }
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(MainWindowTest, MenuEntriesAndButtonsRunTheirActions)
{
    start();
    struct Case
    {
        QAction *action;
        QAction *menuEntry;
        QToolButton *button;
    } cases[] = {
        {form->ui().ActionNew, form->ui().NewMenuItem, form->ui().NewButton},
        {form->ui().ActionOpen, form->ui().OpenMenuItem, form->ui().OpenButton},
        {form->ui().ActionSave, form->ui().SaveMenuItem, form->ui().SaveButton},
        {form->ui().ActionInsert, form->ui().InsertItem, form->ui().InsertButton},
        {form->ui().ActionDelete, form->ui().DeleteItem, form->ui().DeleteButton},
        {form->ui().ActionFindReplace, form->ui().ReplaceMenuItem, form->ui().FindButton},
        {form->ui().ActionFont, form->ui().FontItem, form->ui().FontButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        QSignalSpy triggered(c.action, &QAction::triggered);
        c.menuEntry->trigger();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(triggered.count(), 2);
        EXPECT_EQ(c.button->toolTip(), c.action->toolTip());
        EXPECT_FALSE(c.button->icon().isNull());
        EXPECT_FALSE(c.menuEntry->icon().isNull());
    }
}

// The interface language finds every text by object name and property, so names and English
// texts must be exact.
TEST_F(MainWindowTest, ComponentsCarryTheirNamesAndTexts)
{
    start();
    struct Case
    {
        const char *name;
        const char *property;
        const char *text;
    } cases[] = {
        {"ActionOpen", "toolTip", "Open"},
        {"ActionNew", "toolTip", "New file"},
        {"ActionSave", "toolTip", "Save"},
        {"ActionInsert", "toolTip", "Insert"},
        {"ActionDelete", "toolTip", "Delete"},
        {"ActionFindReplace", "toolTip", "Find and replace"},
        {"ActionFont", "toolTip", "Font"},
        {"NewButton", "toolTip", "New file"},
        {"OpenButton", "toolTip", "Open"},
        {"SaveButton", "toolTip", "Save"},
        {"ReloadButton", "toolTip", "Reload"},
        {"InsertButton", "toolTip", "Insert"},
        {"DeleteButton", "toolTip", "Delete"},
        {"FindButton", "toolTip", "Find and replace"},
        {"FontButton", "toolTip", "Font"},
        {"CodePageSpinEdit", "toolTip", "Code page number"},
        {"CodePageComboBox", "toolTip", "Code page"},
        {"FileMenuItem", "title", "&File"},
        {"GameDirectoryMenuItem", "text", "Set &game directory"},
        {"NewMenuItem", "text", "&New"},
        {"OpenMenuItem", "text", "&Open"},
        {"SaveMenuItem", "text", "&Save"},
        {"SaveAsMenuItem", "text", "Save &As ..."},
        {"EditMenuItem", "title", "&Edit"},
        {"GoToItem", "text", "&Go to..."},
        {"InsertItem", "text", "&Insert"},
        {"DeleteItem", "text", "&Delete"},
        {"FontItem", "text", "&Font"},
        {"ReplaceMenuItem", "text", "Find and &replace"},
        {"LanguageMenu", "title", "&Language"},
        {"EnglishMenuItem", "text", "&English"},
        {"JapaneseMenuItem", "text", "日本語(&J)"},
        {"FrenchMenuItem", "text", "&Français"},
        {"AboutMenuItem", "text", "&About"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = form->findChildren<QObject *>(QLatin1String(c.name));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.at(0)->property(c.property).toString(), QString::fromUtf8(c.text));
    }
    for (const char *name : {"ToolBar", "StringGrid", "StatusBar1", "MainMenu"})
        EXPECT_EQ(form->findChildren<QWidget *>(QLatin1String(name)).size(), 1) << name;
    EXPECT_EQ(form->objectName(), QStringLiteral("StringsForm"));
    EXPECT_EQ(form->ui().GoToItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    for (QAction *item :
         {form->ui().EnglishMenuItem, form->ui().JapaneseMenuItem, form->ui().FrenchMenuItem})
        EXPECT_TRUE(item->isCheckable());
    QStringList items;
    for (int i = 0; i < form->ui().codePageComboBox->count(); ++i)
        items.append(form->ui().codePageComboBox->itemText(i));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Western European"), QStringLiteral("Japanese"),
                                  QStringLiteral("Chinese"), QStringLiteral("Swedish"),
                                  QStringLiteral("Central European"), QStringLiteral("Korean"),
                                  QStringLiteral("Russian"), QStringLiteral("Other")}));
}

TEST_F(MainWindowTest, StatusPanelsFollowTheWindowWidth)
{
    start();
    form->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ui().numberPanel->width(), 100);
    const int codePageWidth = form->ui().codePagePanel->width();
    EXPECT_GT(codePageWidth, 100);
    EXPECT_EQ(form->ui().filePanel->maximumWidth(), 900 - codePageWidth);
    // The file panel takes what the other panels leave, less the bar's small margins.
    EXPECT_GT(form->ui().filePanel->width(), 870 - codePageWidth - form->ui().checksPanel->width());
    EXPECT_LE(form->ui().filePanel->width(), 900 - codePageWidth);
    // A long path never holds the window wide.
    form->ui().filePanel->setText(QString(400, QLatin1Char('x')));
    form->resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->width(), 500);
    EXPECT_EQ(form->ui().numberPanel->width(), 100);
}

// The panel shows as much of the path as fits, always with its file name, and the whole path
// in its hint.
TEST_F(MainWindowTest, ALongPathIsShortenedInTheMiddle)
{
    start();
    const QString folder = QString(120, QLatin1Char('f'));
    ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
    const QString file =
        writeFile(folder + QStringLiteral("/gtext_eng.dat"), std::string("a\0", 2));
    dialogs->openAnswer = file;
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(form->currentFile(), file);
    ElidedLabel *panel = form->ui().filePanel;
    EXPECT_EQ(panel->toolTip(), file);
    for (int width : {760, 640}) {
        SCOPED_TRACE(width);
        form->resize(width, 400);
        QCoreApplication::processEvents();
        const QString shown = panel->displayedText();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("gtext_eng.dat"))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(dir.path().left(4))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026)));
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
    }
    EXPECT_EQ(form->currentFile(), file);
    // A short path is shown whole.
    const QString shortFile = writeFile(QStringLiteral("a.dat"), std::string("a\0", 2));
    form->resize(700, 400);
    ASSERT_TRUE(form->files().open(shortFile));
    QCoreApplication::processEvents();
    if (panel->fontMetrics().horizontalAdvance(shortFile) <= panel->contentsRect().width()) {
        EXPECT_EQ(panel->displayedText(), shortFile);
    }
}

// On a screen smaller than the designed window the whole frame, status bar included, stays
// on it; the offscreen screen is smaller than the design.
TEST_F(MainWindowTest, TheWholeFrameFitsTheScreen)
{
    start();
    const QRect available = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QRect statusBar(form->statusBar()->mapToGlobal(QPoint(0, 0)), form->statusBar()->size());
    EXPECT_TRUE(available.contains(statusBar));
    EXPECT_TRUE(form->statusBar()->isVisible());
}

// Qt adds the display name, where one is set, to the caption of every window, dialogs
// included, and to a translated main title.
TEST(ApplicationTest, CaptionsCarryNoProgramNameOfQts)
{
    const QString name = QCoreApplication::applicationName();
    setUpApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Murkhold String Editor"));
    // Without a display name of its own, the display name follows the application's name.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
}

// Every menu and entry has an access key of its own; the keys open the menus from the cell
// editor without typing into it, and after the command the grid has the keyboard again.
TEST_F(MainWindowTest, MenusOpenByTheirAccessKeysAndHandTheKeyboardBack)
{
    start();
    EXPECT_EQ(accessKeyProblems(*form).join(QLatin1Char('\n')).toStdString(), "");
    setTexts({"text", "x"});
    // Edit, Insert
    pickFromMenu(Qt::Key_E, Qt::Key_I);
    EXPECT_EQ(texts(), (std::vector<std::string>{"text", "", "x"}));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    EXPECT_EQ(currentRow(), 1); // the new string
    // Edit, Font: a dialog, answered at once.
    pickFromMenu(Qt::Key_E, Qt::Key_F);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    // Language, English; File, New.
    pickFromMenu(Qt::Key_L, Qt::Key_E);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    // The Insert made the table modified: New asks first, and the answer lets it go on.
    dialogs->answers = {QMessageBox::Discard};
    pickFromMenu(Qt::Key_F, Qt::Key_N);
    EXPECT_EQ(dialogs->questions.size(), 1);
    EXPECT_EQ(model().stringCount(), 886);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    EXPECT_EQ(texts()[0], "");
}

// Insert and Delete have chords that no editing key uses; the plain keys keep editing.
TEST_F(MainWindowTest, InsertAndDeleteHaveChordsThatDoNotType)
{
    start();
    setTexts({"ab", "c"});
    // The new string is current and takes the typing; deleting then takes it away again.
    press(Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(currentRow(), 1);
    type(QStringLiteral("new"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ab", "new", "c"}));
    form->goToString(1);
    press(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ab", "c"}));
    form->goToString(1);
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    press(Qt::Key_Insert);
    press(Qt::Key_Up);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ab", ""}));
    EXPECT_EQ(form->ui().InsertItem->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Insert));
    EXPECT_EQ(form->ui().DeleteItem->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Delete));
}

TEST_F(MainWindowTest, DroppedFilesOpenTheFirstThatLoads)
{
    start();
    form->setOpenDialogDirectory(QStringLiteral("/before"));
    const QString csv = writeFile(QStringLiteral("a.csv"), ",Text\r\n0,a\r\n");
    const QString dat = writeFile(QStringLiteral("b.dat"), TwoStrings);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(csv), QUrl::fromLocalFile(dat)});
    const QPoint centre = form->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    EXPECT_EQ(form->currentFile(), csv);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(form->openDialogDirectory(), QStringLiteral("/before"));

    // A drop of which nothing loads says so.
    const QString empty = writeFile(QStringLiteral("empty.dat"), "");
    data.setUrls({QUrl::fromLocalFile(empty)});
    QDragEnterEvent again(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &again);
    QDropEvent refused(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &refused);
    EXPECT_EQ(form->currentFile(), csv);
    EXPECT_EQ(dialogs->errors, QStringList());
    EXPECT_EQ(
        dialogs->messages,
        QStringList{QStringLiteral("\"%1\" holds no strings; nothing was opened.").arg(empty)});
}

TEST_F(MainWindowTest, CodePageControlsKeepInStep)
{
    start();
    QSpinBox *number = form->ui().codePageSpinEdit;
    QComboBox *names = form->ui().codePageComboBox;
    const auto pick = [&](int item) {
        names->setCurrentIndex(item);
        Q_EMIT names->activated(item);
    };
    pick(6); // Russian
    EXPECT_EQ(number->value(), -1);
    number->setValue(949);
    EXPECT_EQ(names->currentIndex(), 5);
    pick(7); // Other leaves the number
    EXPECT_EQ(number->value(), 949);
    EXPECT_EQ(names->currentIndex(), 7);

    struct Case
    {
        const char *typed;
        int item;
    } cases[] = {{"1252", 7}, {"865", 3}, {"932", 1}, {"850", 0}, {"-1", 6}, {"851", 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        number->selectAll();
        QTest::keyClicks(number, QString::fromUtf8(c.typed));
        EXPECT_EQ(number->value(), QString::fromUtf8(c.typed).toInt());
        EXPECT_EQ(names->currentIndex(), c.item);
    }
    // Stepping from 850 to 851 leaves the named items.
    number->setValue(850);
    number->stepUp();
    EXPECT_EQ(names->currentIndex(), 7);
}

TEST_F(MainWindowTest, UnsupportedCodePageIsShownAsSuch)
{
    start();
    QSpinBox *number = form->ui().codePageSpinEdit;
    const auto textColour = [&] {
        return number->findChild<QLineEdit *>()->palette().color(QPalette::Text);
    };
    const QColor normal = textColour();
    number->setValue(65535);
    EXPECT_EQ(number->toolTip(), QStringLiteral("Code page 65535 is not supported"));
    EXPECT_EQ(textColour(), QColor(Qt::red));
    number->setValue(3);
    EXPECT_EQ(number->toolTip(), QStringLiteral("Code page 3 is not supported"));
    number->setValue(1251);
    EXPECT_EQ(number->toolTip(), QStringLiteral("Code page number"));
    EXPECT_EQ(textColour(), normal);
    // A hint set by the interface language survives supported numbers and comes back.
    number->setToolTip(QStringLiteral("Numéro de page de code"));
    number->setValue(1252);
    number->setValue(65535);
    number->setValue(850);
    EXPECT_EQ(number->toolTip(), QStringLiteral("Numéro de page de code"));
}

} // namespace
} // namespace mhs::test
