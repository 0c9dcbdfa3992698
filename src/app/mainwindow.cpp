#include "mainwindow.h"

#include "codepage.h"
#include "dialogs.h"
#include "elidedlabel.h"
#include "languagesearch.h"
#include "qtdialogs.h"
#include "recentfiles.h"
#include "stringgrid.h"
#include "stringtablemodel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

// Construction of the main window: actions, menus, tool bar, grid and status bar.

// The icons live in the static app library; this keeps the linker from dropping them.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace mhs {

namespace {

// The desktop theme's icon where it has one, else the project's own drawing.
QIcon themedIcon(const char *themeName, const char *ownName)
{
    return QIcon::fromTheme(
        QLatin1String(themeName),
        QIcon(QStringLiteral(":/icons/") + QLatin1String(ownName) + QStringLiteral(".png")));
}

QAction *newAction(QObject *parent, const char *name)
{
    auto *action = new QAction(parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

// A menu entry that runs an action: the entry has its own caption and shows the action's
// shortcut, which only the action itself takes (the entry's shortcut works only while its
// menu is open, so the two never compete).
QAction *menuEntryFor(QMenu *menu, const char *name, const QString &caption, QAction *action)
{
    QAction *entry = newAction(menu, name);
    entry->setText(caption);
    entry->setIcon(action->icon());
    entry->setShortcut(action->shortcut());
    entry->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(entry, &QAction::triggered, action, &QAction::trigger);
    menu->addAction(entry);
    return entry;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_dialogs(std::make_unique<QtDialogs>()),
      m_arguments(QCoreApplication::arguments().mid(1))
{
    initIconResources();
    setObjectName(QStringLiteral("StringsForm"));
    setWindowTitle(QStringLiteral("Murkhold String Editor"));
    setAcceptDrops(true);

    createActions();
    createMenus();
    createToolBar();
    createGrid();
    createStatusBar();
    createUndo();
    createRecentFiles();
    createTranslatorView();

    // Designed for a client area of 800 by 620 below the menu bar; wider when the tool bar
    // needs it (Undo and Redo came after the design), so that the code page controls show.
    resize(std::max(800, m_ui.ToolBar->sizeHint().width()), 620 + menuBar()->sizeHint().height());
    placeOnScreen();
    m_fontDialogFont = m_ui.grid->font();
    m_ui.grid->setCurrentIndex(m_model->index(0, 0));

    createFindDialogs();
    createSettingsDialogs();
    createTranslationDialogs();
    createFindRepeat();
    focusGridAfterMenus();
}

MainWindow::~MainWindow()
{
    // The grid outlives this part of the window: an editor it closes while being destroyed
    // must not call back into handlers of a half-destroyed window.
    disconnect(m_ui.grid, nullptr, this, nullptr);
    // The history empties itself on its way out, which is no return to the saved state: the
    // recovery copy of a window that did not close stays.
    m_undoStack->disconnect(this);
}

void MainWindow::placeOnScreen()
{
    move(456, 232); // the designed place
    fitFrameOnScreen();
}

QRect MainWindow::keptOn(const QRect &available, QRect rect)
{
    rect.moveRight(std::min(rect.right(), available.right()));
    rect.moveBottom(std::min(rect.bottom(), available.bottom()));
    rect.moveLeft(std::max(rect.left(), available.left()));
    rect.moveTop(std::max(rect.top(), available.top()));
    return rect;
}

void MainWindow::fitFrameOnScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window manager's frame is known only once it has framed the window; until then it
    // counts as none, and the fit is made again when it is known.
    const QRect client = geometry();
    const QRect frame = frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // Shrunk where the screen is smaller than the window, then moved up and left as far as
    // needed to bring the whole frame onto the screen.
    const QSize size =
        client.size().boundedTo(available.size().shrunkBy(margins)).expandedTo(minimumSize());
    if (size != client.size())
        resize(size);
    const QRect fitted = keptOn(available, QRect(frame.topLeft(), size.grownBy(margins)));
    if (fitted.topLeft() != frame.topLeft())
        move(fitted.topLeft());
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    fitOnceFramed();
}

void MainWindow::fitOnceFramed()
{
    // The first move or resize after the window manager framed the window tells the frame.
    if (m_frameFitted || !isVisible() || frameGeometry() == geometry())
        return;
    m_frameFitted = true;
    fitFrameOnScreen();
}

void MainWindow::focusGridAfterMenus()
{
    // A menu takes the keyboard, and a command picked from it may close the cell editor or
    // open a dialog; afterwards typing goes on in the current string. Queued, so that it
    // comes after the command.
    const auto giveBack = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QLineEdit *editor = m_ui.grid->cellEditor()) {
                    editor->setFocus();
                    return;
                }
                m_ui.grid->setFocus();
                m_ui.grid->openCurrentEditor();
            },
            Qt::QueuedConnection);
    };
    // A closed menu hands it back too, whether or not an entry was picked.
    for (QMenu *menu : {m_ui.FileMenuItem, m_ui.EditMenuItem, m_ui.LanguageMenu})
        connect(menu, &QMenu::aboutToHide, this, giveBack);
    connect(m_ui.AboutMenuItem, &QAction::triggered, this, giveBack);
}

void MainWindow::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

const StringTable &MainWindow::table() const
{
    return m_model->table();
}

void MainWindow::createActions()
{
    struct ActionSetup
    {
        QAction *&action;
        const char *name;
        const char *hint;
        const char *themeIcon;
        const char *ownIcon;
        QKeySequence shortcut;
        void (MainWindow::*handler)();
    };
    const ActionSetup setups[] = {
        {m_ui.ActionOpen, "ActionOpen", "Open", "document-open", "open",
         QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::ActionOpenExecute},
        {m_ui.ActionNew, "ActionNew", "New file", "document-new", "new",
         QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::ActionNewExecute},
        {m_ui.ActionSave, "ActionSave", "Save", "document-save", "save",
         QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::ActionSaveExecute},
        // Chords that no editing key uses: Ctrl+Insert copies and Shift+Delete cuts.
        {m_ui.ActionInsert, "ActionInsert", "Insert", "list-add", "insert",
         QKeySequence(Qt::ALT | Qt::Key_Insert), &MainWindow::ActionInsertExecute},
        {m_ui.ActionDelete, "ActionDelete", "Delete", "list-remove", "delete",
         QKeySequence(Qt::ALT | Qt::Key_Delete), &MainWindow::ActionDeleteExecute},
        {m_ui.ActionFindReplace, "ActionFindReplace", "Find and replace", "edit-find-replace",
         "find", QKeySequence(Qt::CTRL | Qt::Key_F), &MainWindow::ActionFindReplaceExecute},
        {m_ui.ActionFont, "ActionFont", "Font", "preferences-desktop-font", "font", QKeySequence(),
         &MainWindow::ActionFontExecute},
    };
    for (const ActionSetup &setup : setups) {
        QAction *action = newAction(this, setup.name);
        action->setToolTip(QLatin1String(setup.hint));
        action->setStatusTip(QString());
        action->setIcon(themedIcon(setup.themeIcon, setup.ownIcon));
        action->setShortcut(setup.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        const auto handler = setup.handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        // Added to the window so that the shortcut works wherever the focus is in it.
        addAction(action);
        setup.action = action;
    }
}

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    m_ui.FileMenuItem = bar->addMenu(QStringLiteral("&File"));
    m_ui.FileMenuItem->setObjectName(QStringLiteral("FileMenuItem"));
    m_ui.GameDirectoryMenuItem = newAction(m_ui.FileMenuItem, "GameDirectoryMenuItem");
    m_ui.GameDirectoryMenuItem->setText(QStringLiteral("Set &game directory"));
    m_ui.GameDirectoryMenuItem->setIcon(themedIcon("folder", "directory"));
    connect(m_ui.GameDirectoryMenuItem, &QAction::triggered, this,
            &MainWindow::GameDirectoryMenuItemClick);
    m_ui.FileMenuItem->addAction(m_ui.GameDirectoryMenuItem);
    m_ui.FileMenuItem->addSeparator()->setObjectName(QStringLiteral("Separator1"));
    m_ui.NewMenuItem =
        menuEntryFor(m_ui.FileMenuItem, "NewMenuItem", QStringLiteral("&New"), m_ui.ActionNew);
    m_ui.OpenMenuItem =
        menuEntryFor(m_ui.FileMenuItem, "OpenMenuItem", QStringLiteral("&Open"), m_ui.ActionOpen);
    m_ui.SaveMenuItem =
        menuEntryFor(m_ui.FileMenuItem, "SaveMenuItem", QStringLiteral("&Save"), m_ui.ActionSave);
    m_ui.SaveAsMenuItem = newAction(m_ui.FileMenuItem, "SaveAsMenuItem");
    m_ui.SaveAsMenuItem->setText(QStringLiteral("Save &As ..."));
    m_ui.SaveAsMenuItem->setIcon(themedIcon("document-save-as", "saveas"));
    connect(m_ui.SaveAsMenuItem, &QAction::triggered, this, &MainWindow::SaveAsMenuItemClick);
    m_ui.FileMenuItem->addAction(m_ui.SaveAsMenuItem);
    // Translations: a gettext catalogue in and out.
    m_ui.FileMenuItem->addSeparator()->setObjectName(QStringLiteral("TranslationSeparator"));
    m_ui.ImportTranslationMenuItem = newAction(m_ui.FileMenuItem, "ImportTranslationMenuItem");
    m_ui.ImportTranslationMenuItem->setText(QStringLiteral("Import &translation (.po)\u2026"));
    connect(m_ui.ImportTranslationMenuItem, &QAction::triggered, this,
            &MainWindow::ImportTranslationMenuItemClick);
    m_ui.FileMenuItem->addAction(m_ui.ImportTranslationMenuItem);
    m_ui.ExportTranslationMenuItem = newAction(m_ui.FileMenuItem, "ExportTranslationMenuItem");
    m_ui.ExportTranslationMenuItem->setText(QStringLiteral("&Export translation (.po)\u2026"));
    connect(m_ui.ExportTranslationMenuItem, &QAction::triggered, this,
            &MainWindow::ExportTranslationMenuItemClick);
    m_ui.FileMenuItem->addAction(m_ui.ExportTranslationMenuItem);

    m_ui.EditMenuItem = bar->addMenu(QStringLiteral("&Edit"));
    m_ui.EditMenuItem->setObjectName(QStringLiteral("EditMenuItem"));
    m_ui.GoToItem = newAction(m_ui.EditMenuItem, "GoToItem");
    m_ui.GoToItem->setText(QStringLiteral("&Go to..."));
    m_ui.GoToItem->setIcon(themedIcon("go-jump", "goto"));
    m_ui.GoToItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_ui.GoToItem, &QAction::triggered, this, &MainWindow::GoToItemClick);
    m_ui.EditMenuItem->addAction(m_ui.GoToItem);
    m_ui.InsertItem =
        menuEntryFor(m_ui.EditMenuItem, "InsertItem", QStringLiteral("&Insert"), m_ui.ActionInsert);
    m_ui.DeleteItem =
        menuEntryFor(m_ui.EditMenuItem, "DeleteItem", QStringLiteral("&Delete"), m_ui.ActionDelete);
    m_ui.FontItem =
        menuEntryFor(m_ui.EditMenuItem, "FontItem", QStringLiteral("&Font"), m_ui.ActionFont);
    m_ui.ReplaceMenuItem =
        menuEntryFor(m_ui.EditMenuItem, "ReplaceMenuItem", QStringLiteral("Find and &replace"),
                     m_ui.ActionFindReplace);

    m_ui.LanguageMenu = bar->addMenu(QStringLiteral("&Language"));
    m_ui.LanguageMenu->setObjectName(QStringLiteral("LanguageMenu"));
    const struct
    {
        QAction *&item;
        const char *name;
        const char *caption; // UTF-8, in the language itself
        void (MainWindow::*handler)();
    } languages[] = {
        // In the order of interfaceLanguageCodes().
        {m_ui.EnglishMenuItem, "EnglishMenuItem", "&English", &MainWindow::EnglishMenuItemClick},
        {m_ui.JapaneseMenuItem, "JapaneseMenuItem", "日本語(&J)",
         &MainWindow::JapaneseMenuItemClick},
        {m_ui.FrenchMenuItem, "FrenchMenuItem", "&Français", &MainWindow::FrenchMenuItemClick},
    };
    const QStringList &codes = interfaceLanguageCodes();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const auto &language = languages[i];
        QAction *item = newAction(m_ui.LanguageMenu, language.name);
        item->setText(QString::fromUtf8(language.caption));
        item->setData(codes.at(i)); // the language the item switches to
        // No icon: a checked entry would show its icon in place of the check mark.
        item->setCheckable(true);
        const auto handler = language.handler;
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        m_ui.LanguageMenu->addAction(item);
        language.item = item;
    }

    m_ui.AboutMenuItem = newAction(bar, "AboutMenuItem");
    m_ui.AboutMenuItem->setText(QStringLiteral("&About"));
    connect(m_ui.AboutMenuItem, &QAction::triggered, this, &MainWindow::AboutMenuItemClick);
    bar->addAction(m_ui.AboutMenuItem);
}

QToolButton *MainWindow::toolButton(const char *name, QAction *action)
{
    auto *b = new QToolButton(m_ui.ToolBar);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setFixedSize(48, 48);
    b->setIconSize(QSize(44, 44));
    return b;
}

void MainWindow::createToolBar()
{
    m_ui.ToolBar = new QToolBar(this);
    m_ui.ToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_ui.ToolBar->setMovable(false);
    m_ui.ToolBar->setFloatable(false);
    m_ui.ToolBar->setIconSize(QSize(44, 44));
    m_ui.ToolBar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, m_ui.ToolBar);
    setContextMenuPolicy(Qt::NoContextMenu);

    const auto button = [this](const char *name, QAction *action) {
        QToolButton *b = toolButton(name, action);
        m_ui.ToolBar->addWidget(b);
        return b;
    };
    const auto divider = [this](const char *name) {
        m_ui.ToolBar->addSeparator()->setObjectName(QLatin1String(name));
    };

    divider("ToolButton4");
    m_ui.NewButton = button("NewButton", m_ui.ActionNew);
    m_ui.OpenButton = button("OpenButton", m_ui.ActionOpen);
    m_ui.SaveButton = button("SaveButton", m_ui.ActionSave);
    // Reload has no action of its own; the button carries its hint and handler.
    auto *reload = newAction(this, "ReloadButtonAction");
    reload->setToolTip(QStringLiteral("Reload"));
    reload->setIcon(themedIcon("view-refresh", "reload"));
    connect(reload, &QAction::triggered, this, &MainWindow::ReloadButtonClick);
    m_ui.ReloadButton = button("ReloadButton", reload);
    divider("ToolButton5");
    m_ui.InsertButton = button("InsertButton", m_ui.ActionInsert);
    m_ui.DeleteButton = button("DeleteButton", m_ui.ActionDelete);
    divider("ToolButton3");
    m_ui.FindButton = button("FindButton", m_ui.ActionFindReplace);
    m_ui.FontButton = button("FontButton", m_ui.ActionFont);
    divider("ToolButton2");

    QFont controlFont(QStringLiteral("Segoe UI"));
    m_ui.codePageSpinEdit = new QSpinBox(m_ui.ToolBar);
    m_ui.codePageSpinEdit->setObjectName(QStringLiteral("CodePageSpinEdit"));
    m_ui.codePageSpinEdit->setRange(MinCodePage, MaxCodePage);
    m_ui.codePageSpinEdit->setValue(InitialCodePage);
    m_ui.codePageSpinEdit->setToolTip(QStringLiteral("Code page number"));
    controlFont.setPixelSize(29);
    m_ui.codePageSpinEdit->setFont(controlFont);
    m_ui.codePageSpinEdit->setFixedWidth(151);
    connect(m_ui.codePageSpinEdit, &QSpinBox::valueChanged, this,
            &MainWindow::CodePageSpinEditChange);

    m_ui.codePageComboBox = new QComboBox(m_ui.ToolBar);
    m_ui.codePageComboBox->setObjectName(QStringLiteral("CodePageComboBox"));
    m_ui.codePageComboBox->setToolTip(QStringLiteral("Code page"));
    for (const CodePageName &name : CodePageNames)
        m_ui.codePageComboBox->addItem(QString::fromUtf8(name.caption));
    m_ui.codePageComboBox->setCurrentIndex(0);
    m_ui.codePageComboBox->setMaxVisibleItems(static_cast<int>(CodePageNames.size()));
    controlFont.setPixelSize(16);
    m_ui.codePageComboBox->setFont(controlFont);
    m_ui.codePageComboBox->setFixedWidth(197);
    // Only the user's pick sets the number; the program's changes of the item do not.
    connect(m_ui.codePageComboBox, &QComboBox::activated, this,
            &MainWindow::CodePageComboBoxSelect);

    // A little air between the two code page controls.
    const auto gap = [this] {
        auto *space = new QWidget(m_ui.ToolBar);
        space->setFixedWidth(6);
        m_ui.ToolBar->addWidget(space);
    };
    m_ui.ToolBar->addWidget(m_ui.codePageSpinEdit);
    gap();
    m_ui.ToolBar->addWidget(m_ui.codePageComboBox);
}

void MainWindow::createGrid()
{
    m_model = new StringTableModel(this);
    m_ui.grid = new StringGrid(this);
    m_ui.grid->setObjectName(QStringLiteral("StringGrid"));
    m_ui.grid->setStringModel(m_model);
    // The column title keeps its own font when the grid's font changes.
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(19);
    m_ui.grid->horizontalHeader()->setFont(titleFont);
    m_ui.grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setCentralWidget(m_ui.grid);

    connect(m_ui.grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { StringGridSelection(); });
    // Typing into a row past the table's end makes it a string while it stays current.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &MainWindow::updateRowCommands);
    connect(m_ui.grid, &StringGrid::rowDragged, this,
            [this](int from, int to) { StringGridColRowMoved(from, to); });
    connect(m_ui.grid, &StringGrid::cellDoubleClicked, this, [this] { StringGridDblClick(); });
    connect(m_ui.grid, &StringGrid::editingDone, this,
            [this](int row, const std::string &before, int lengthBefore) {
                StringGridEditingDone(row, before, lengthBefore);
            });
}

void MainWindow::createStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    setStatusBar(m_statusBar);

    // Panel 0 never holds the window wider than it is, however long the path: it shows the
    // path's start and its file name, and the whole path in its hint.
    m_ui.filePanel = new ElidedLabel(Qt::ElideMiddle, m_statusBar);
    m_ui.filePanel->setObjectName(QStringLiteral("FilePanel"));
    m_ui.filePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusBar->addWidget(m_ui.filePanel, 1);

    m_ui.codePagePanel = new ElidedLabel(Qt::ElideRight, m_statusBar);
    m_ui.codePagePanel->setObjectName(QStringLiteral("CodePagePanel"));
    m_ui.codePagePanel->setFixedWidth(260);
    m_statusBar->addPermanentWidget(m_ui.codePagePanel);

    m_ui.numberPanel = new QLabel(m_statusBar);
    m_ui.numberPanel->setObjectName(QStringLiteral("NumberPanel"));
    m_ui.numberPanel->setTextFormat(Qt::PlainText);
    m_ui.numberPanel->setFixedWidth(100);
    m_statusBar->addPermanentWidget(m_ui.numberPanel);
}

} // namespace mhs
