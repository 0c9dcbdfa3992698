#include "mainwindow.h"

#include "codepage.h"
#include "dialogs.h"
#include "qtdialogs.h"
#include "stringgrid.h"
#include "stringtablemodel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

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

    // Designed for a client area of 800 by 620 below the menu bar.
    resize(800, 620 + menuBar()->sizeHint().height());
    placeOnScreen();
    m_fontDialogFont = m_grid->font();
    m_grid->setCurrentIndex(m_model->index(0, 0));

    createFindDialogs();
    createSettingsDialogs();
}

MainWindow::~MainWindow()
{
    // The grid outlives this part of the window: an editor it closes while being destroyed
    // must not call back into handlers of a half-destroyed window.
    disconnect(m_grid, nullptr, this, nullptr);
}

void MainWindow::placeOnScreen()
{
    // The designed place, moved up and left where a smaller screen would cut the window off.
    QRect frame(QPoint(456, 232), size());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    }
    move(frame.topLeft());
}

void MainWindow::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

const StringTable &MainWindow::table() const
{
    return m_model->table();
}

QTableView *MainWindow::grid() const
{
    return m_grid;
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
        {ActionOpen, "ActionOpen", "Open", "document-open", "open",
         QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::ActionOpenExecute},
        {ActionNew, "ActionNew", "New file", "document-new", "new",
         QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::ActionNewExecute},
        {ActionSave, "ActionSave", "Save", "document-save", "save",
         QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::ActionSaveExecute},
        {ActionInsert, "ActionInsert", "Insert", "list-add", "insert", QKeySequence(),
         &MainWindow::ActionInsertExecute},
        {ActionDelete, "ActionDelete", "Delete", "list-remove", "delete", QKeySequence(),
         &MainWindow::ActionDeleteExecute},
        {ActionFindReplace, "ActionFindReplace", "Find and replace", "edit-find-replace", "find",
         QKeySequence(Qt::CTRL | Qt::Key_F), &MainWindow::ActionFindReplaceExecute},
        {ActionFont, "ActionFont", "Font", "preferences-desktop-font", "font", QKeySequence(),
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

    FileMenuItem = bar->addMenu(QStringLiteral("File"));
    FileMenuItem->setObjectName(QStringLiteral("FileMenuItem"));
    GameDirectoryMenuItem = newAction(FileMenuItem, "GameDirectoryMenuItem");
    GameDirectoryMenuItem->setText(QStringLiteral("Set game directory"));
    GameDirectoryMenuItem->setIcon(themedIcon("folder", "directory"));
    connect(GameDirectoryMenuItem, &QAction::triggered, this,
            &MainWindow::GameDirectoryMenuItemClick);
    FileMenuItem->addAction(GameDirectoryMenuItem);
    FileMenuItem->addSeparator()->setObjectName(QStringLiteral("Separator1"));
    NewMenuItem = menuEntryFor(FileMenuItem, "NewMenuItem", QStringLiteral("New"), ActionNew);
    OpenMenuItem = menuEntryFor(FileMenuItem, "OpenMenuItem", QStringLiteral("Open"), ActionOpen);
    SaveMenuItem = menuEntryFor(FileMenuItem, "SaveMenuItem", QStringLiteral("Save"), ActionSave);
    SaveAsMenuItem = newAction(FileMenuItem, "SaveAsMenuItem");
    SaveAsMenuItem->setText(QStringLiteral("Save As ..."));
    SaveAsMenuItem->setIcon(themedIcon("document-save-as", "saveas"));
    connect(SaveAsMenuItem, &QAction::triggered, this, &MainWindow::SaveAsMenuItemClick);
    FileMenuItem->addAction(SaveAsMenuItem);

    EditMenuItem = bar->addMenu(QStringLiteral("Edit"));
    EditMenuItem->setObjectName(QStringLiteral("EditMenuItem"));
    GoToItem = newAction(EditMenuItem, "GoToItem");
    GoToItem->setText(QStringLiteral("Go to..."));
    GoToItem->setIcon(themedIcon("go-jump", "goto"));
    GoToItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(GoToItem, &QAction::triggered, this, &MainWindow::GoToItemClick);
    EditMenuItem->addAction(GoToItem);
    InsertItem = menuEntryFor(EditMenuItem, "InsertItem", QStringLiteral("Insert"), ActionInsert);
    DeleteItem = menuEntryFor(EditMenuItem, "DeleteItem", QStringLiteral("Delete"), ActionDelete);
    FontItem = menuEntryFor(EditMenuItem, "FontItem", QStringLiteral("Font"), ActionFont);
    ReplaceMenuItem = menuEntryFor(EditMenuItem, "ReplaceMenuItem",
                                   QStringLiteral("Find and replace"), ActionFindReplace);

    LanguageMenu = bar->addMenu(QStringLiteral("Language"));
    LanguageMenu->setObjectName(QStringLiteral("LanguageMenu"));
    const struct
    {
        QAction *&item;
        const char *name;
        const char *caption;
        void (MainWindow::*handler)();
    } languages[] = {
        {EnglishMenuItem, "EnglishMenuItem", "English", &MainWindow::EnglishMenuItemClick},
        {JapaneseMenuItem, "JapaneseMenuItem", "Japanese", &MainWindow::JapaneseMenuItemClick},
        {FrenchMenuItem, "FrenchMenuItem", "French", &MainWindow::FrenchMenuItemClick},
    };
    for (const auto &language : languages) {
        QAction *item = newAction(LanguageMenu, language.name);
        item->setText(QLatin1String(language.caption));
        item->setCheckable(true);
        item->setIcon(themedIcon("preferences-desktop-locale", "language"));
        const auto handler = language.handler;
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        LanguageMenu->addAction(item);
        language.item = item;
    }

    AboutMenuItem = newAction(bar, "AboutMenuItem");
    AboutMenuItem->setText(QStringLiteral("About"));
    connect(AboutMenuItem, &QAction::triggered, this, &MainWindow::AboutMenuItemClick);
    bar->addAction(AboutMenuItem);
}

void MainWindow::createToolBar()
{
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(44, 44));
    ToolBar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    setContextMenuPolicy(Qt::NoContextMenu);

    const auto button = [this](const char *name, QAction *action) {
        auto *b = new QToolButton(ToolBar);
        b->setObjectName(QLatin1String(name));
        b->setDefaultAction(action);
        b->setAutoRaise(true);
        b->setFixedSize(48, 48);
        b->setIconSize(QSize(44, 44));
        ToolBar->addWidget(b);
        return b;
    };
    const auto divider = [this](const char *name) {
        ToolBar->addSeparator()->setObjectName(QLatin1String(name));
    };

    divider("ToolButton4");
    NewButton = button("NewButton", ActionNew);
    OpenButton = button("OpenButton", ActionOpen);
    SaveButton = button("SaveButton", ActionSave);
    // Reload has no action of its own; the button carries its hint and handler.
    auto *reload = newAction(this, "ReloadButtonAction");
    reload->setToolTip(QStringLiteral("Reload"));
    reload->setIcon(themedIcon("view-refresh", "reload"));
    connect(reload, &QAction::triggered, this, &MainWindow::ReloadButtonClick);
    ReloadButton = button("ReloadButton", reload);
    divider("ToolButton5");
    InsertButton = button("InsertButton", ActionInsert);
    DeleteButton = button("DeleteButton", ActionDelete);
    divider("ToolButton3");
    FindButton = button("FindButton", ActionFindReplace);
    FontButton = button("FontButton", ActionFont);
    divider("ToolButton2");

    QFont controlFont(QStringLiteral("Segoe UI"));
    m_codePageSpinEdit = new QSpinBox(ToolBar);
    m_codePageSpinEdit->setObjectName(QStringLiteral("CodePageSpinEdit"));
    m_codePageSpinEdit->setRange(MinCodePage, MaxCodePage);
    m_codePageSpinEdit->setValue(InitialCodePage);
    m_codePageSpinEdit->setToolTip(QStringLiteral("Code page number"));
    controlFont.setPixelSize(29);
    m_codePageSpinEdit->setFont(controlFont);
    m_codePageSpinEdit->setFixedWidth(151);
    connect(m_codePageSpinEdit, &QSpinBox::valueChanged, this, &MainWindow::CodePageSpinEditChange);

    m_codePageComboBox = new QComboBox(ToolBar);
    m_codePageComboBox->setObjectName(QStringLiteral("CodePageComboBox"));
    m_codePageComboBox->setToolTip(QStringLiteral("Code page"));
    for (const CodePageName &name : CodePageNames)
        m_codePageComboBox->addItem(QString::fromUtf8(name.caption));
    m_codePageComboBox->setCurrentIndex(0);
    m_codePageComboBox->setMaxVisibleItems(static_cast<int>(CodePageNames.size()));
    controlFont.setPixelSize(16);
    m_codePageComboBox->setFont(controlFont);
    m_codePageComboBox->setFixedWidth(197);
    // Only the user's pick sets the number; the program's changes of the item do not.
    connect(m_codePageComboBox, &QComboBox::activated, this, &MainWindow::CodePageComboBoxSelect);

    // A little air between the two code page controls.
    const auto gap = [this] {
        auto *space = new QWidget(ToolBar);
        space->setFixedWidth(6);
        ToolBar->addWidget(space);
    };
    ToolBar->addWidget(m_codePageSpinEdit);
    gap();
    ToolBar->addWidget(m_codePageComboBox);
}

void MainWindow::createGrid()
{
    m_model = new StringTableModel(this);
    m_grid = new StringGrid(this);
    m_grid->setObjectName(QStringLiteral("StringGrid"));
    m_grid->setStringModel(m_model);
    // The column title keeps its own font when the grid's font changes.
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(19);
    m_grid->horizontalHeader()->setFont(titleFont);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setCentralWidget(m_grid);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { StringGridSelection(); });
    connect(m_grid, &StringGrid::rowDragged, this, [this] { StringGridColRowMoved(); });
    connect(m_grid, &StringGrid::cellDoubleClicked, this, [this] { StringGridDblClick(); });
    connect(m_grid, &StringGrid::editingDone, this,
            [this](int row) { StringGridEditingDone(row); });
}

void MainWindow::createStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    setStatusBar(m_statusBar);

    m_filePanel = new QLabel(m_statusBar);
    m_filePanel->setObjectName(QStringLiteral("FilePanel"));
    // Panel 0 never holds the window wider than it is, however long the path.
    m_filePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_filePanel->setTextFormat(Qt::PlainText);
    m_statusBar->addWidget(m_filePanel, 1);

    m_numberPanel = new QLabel(m_statusBar);
    m_numberPanel->setObjectName(QStringLiteral("NumberPanel"));
    m_numberPanel->setTextFormat(Qt::PlainText);
    m_numberPanel->setFixedWidth(100);
    m_statusBar->addPermanentWidget(m_numberPanel);
}

} // namespace mhs
