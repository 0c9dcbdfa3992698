#include "mainwindow.h"

#include "aboutdialog.h"
#include "codepagecontrols.h"
#include "dialogs.h"
#include "diskchangebar.h"
#include "editcontroller.h"
#include "elidedlabel.h"
#include "filecontroller.h"
#include "fileio.h"
#include "findcontroller.h"
#include "findreplacedialog.h"
#include "gotodialog.h"
#include "history.h"
#include "languagesearch.h"
#include "qtdialogs.h"
#include "readingbar.h"
#include "readingcontroller.h"
#include "screenfit.h"
#include "settings.h"
#include "settingscontroller.h"
#include "startupfiles.h"
#include "stringgrid.h"
#include "stringtablemodel.h"
#include "tabledocument.h"
#include "translationcontroller.h"
#include "translationimportdialog.h"
#include "translatorview.h"
#include "windowtexts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <exception>

// The main window: its widgets, and what the document's signals show in them.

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

// A menu entry that runs an action: the entry has its own caption and takes over the
// action's shortcut. One key held by two actions is ambiguous to Qt whenever both are live
// (the menu bar holding the focus after Alt and Esc is enough), and then it does nothing.
QAction *menuEntryFor(QMenu *menu, const char *name, const QString &caption, QAction *action)
{
    QAction *entry = newAction(menu, name);
    entry->setText(caption);
    entry->setIcon(action->icon());
    entry->setShortcut(action->shortcut());
    entry->setShortcutContext(Qt::WindowShortcut);
    action->setShortcut(QKeySequence());
    QObject::connect(entry, &QAction::triggered, action, &QAction::trigger);
    menu->addAction(entry);
    return entry;
}

} // namespace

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
        std::function<void()> handler;
    };
    const ActionSetup setups[] = {
        {m_ui.ActionOpen, "ActionOpen", "Open", "document-open", "open",
         QKeySequence(Qt::CTRL | Qt::Key_O), [this] { m_files->openFile(); }},
        {m_ui.ActionNew, "ActionNew", "New file", "document-new", "new",
         QKeySequence(Qt::CTRL | Qt::Key_N), [this] { m_files->newFile(); }},
        {m_ui.ActionSave, "ActionSave", "Save", "document-save", "save",
         QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_files->save(); }},
        // Chords that no editing key uses: Ctrl+Insert copies and Shift+Delete cuts.
        {m_ui.ActionInsert, "ActionInsert", "Insert", "list-add", "insert",
         QKeySequence(Qt::ALT | Qt::Key_Insert), [this] { m_edits->insertString(); }},
        {m_ui.ActionDelete, "ActionDelete", "Delete", "list-remove", "delete",
         QKeySequence(Qt::ALT | Qt::Key_Delete), [this] { m_edits->deleteString(); }},
        {m_ui.ActionFindReplace, "ActionFindReplace", "Find and replace", "edit-find-replace",
         "find", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { m_finder->showDialog(); }},
        {m_ui.ActionFont, "ActionFont", "Font", "preferences-desktop-font", "font", QKeySequence(),
         [this] { m_settings->chooseFont(); }},
    };
    for (const ActionSetup &setup : setups) {
        QAction *action = newAction(this, setup.name);
        action->setToolTip(QLatin1String(setup.hint));
        action->setStatusTip(QString());
        action->setIcon(themedIcon(setup.themeIcon, setup.ownIcon));
        // Until its menu entry takes it over.
        action->setShortcut(setup.shortcut);
        connect(action, &QAction::triggered, this, setup.handler);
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
            [this] { m_settings->chooseGameDirectory(); });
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
    connect(m_ui.SaveAsMenuItem, &QAction::triggered, this, [this] { m_files->saveAs(); });
    m_ui.FileMenuItem->addAction(m_ui.SaveAsMenuItem);
    m_ui.RecoveryMenuItem = newAction(m_ui.FileMenuItem, "RecoveryMenuItem");
    m_ui.RecoveryMenuItem->setText(QStringLiteral("Restore &unsaved strings\u2026"));
    connect(m_ui.RecoveryMenuItem, &QAction::triggered, this,
            [this] { m_files->restoreUnsavedStrings(); });
    m_ui.FileMenuItem->addAction(m_ui.RecoveryMenuItem);
    // Translations: a gettext catalogue in and out.
    m_ui.FileMenuItem->addSeparator()->setObjectName(QStringLiteral("TranslationSeparator"));
    m_ui.ImportTranslationMenuItem = newAction(m_ui.FileMenuItem, "ImportTranslationMenuItem");
    m_ui.ImportTranslationMenuItem->setText(QStringLiteral("Import &translation (.po)\u2026"));
    connect(m_ui.ImportTranslationMenuItem, &QAction::triggered, this,
            [this] { m_translations->importTranslation(); });
    m_ui.FileMenuItem->addAction(m_ui.ImportTranslationMenuItem);
    m_ui.ExportTranslationMenuItem = newAction(m_ui.FileMenuItem, "ExportTranslationMenuItem");
    m_ui.ExportTranslationMenuItem->setText(QStringLiteral("&Export translation (.po)\u2026"));
    connect(m_ui.ExportTranslationMenuItem, &QAction::triggered, this,
            [this] { m_translations->exportTranslation(); });
    m_ui.FileMenuItem->addAction(m_ui.ExportTranslationMenuItem);
    m_ui.UpdateSourceMenuItem = newAction(m_ui.FileMenuItem, "UpdateSourceMenuItem");
    m_ui.UpdateSourceMenuItem->setText(QStringLiteral("Update to a new source &version\u2026"));
    connect(m_ui.UpdateSourceMenuItem, &QAction::triggered, this,
            [this] { m_translations->updateSource(); });
    m_ui.FileMenuItem->addAction(m_ui.UpdateSourceMenuItem);

    m_ui.EditMenuItem = bar->addMenu(QStringLiteral("&Edit"));
    m_ui.EditMenuItem->setObjectName(QStringLiteral("EditMenuItem"));
    m_ui.GoToItem = newAction(m_ui.EditMenuItem, "GoToItem");
    m_ui.GoToItem->setText(QStringLiteral("&Go to..."));
    m_ui.GoToItem->setIcon(themedIcon("go-jump", "goto"));
    m_ui.GoToItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_ui.GoToItem, &QAction::triggered, this, [this] { m_finder->goTo(); });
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
    } languages[] = {
        // In the order of interfaceLanguageCodes().
        {m_ui.EnglishMenuItem, "EnglishMenuItem", "&English"},
        {m_ui.JapaneseMenuItem, "JapaneseMenuItem", "日本語(&J)"},
        {m_ui.FrenchMenuItem, "FrenchMenuItem", "&Français"},
    };
    const QStringList &codes = interfaceLanguageCodes();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const auto &language = languages[i];
        QAction *item = newAction(m_ui.LanguageMenu, language.name);
        item->setText(QString::fromUtf8(language.caption));
        item->setData(codes.at(i)); // the language the item switches to
        // No icon: a checked entry would show its icon in place of the check mark.
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] {
            runGuarded([this, item] {
                const QString code = item->data().toString();
                switchLanguage(code);
                // The next start speaks it too, unless the command line names another.
                Settings(settingsFilePath()).writeString(QStringLiteral("Language"), code);
            });
        });
        m_ui.LanguageMenu->addAction(item);
        language.item = item;
    }

    m_ui.AboutMenuItem = newAction(bar, "AboutMenuItem");
    m_ui.AboutMenuItem->setText(QStringLiteral("&About"));
    connect(m_ui.AboutMenuItem, &QAction::triggered, this, [this] { m_ui.aboutDialog->exec(); });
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
    connect(reload, &QAction::triggered, this, [this] { m_files->reload(); });
    m_ui.ReloadAction = reload;
    m_ui.ReloadButton = button("ReloadButton", reload);
    divider("ToolButton5");
    m_ui.InsertButton = button("InsertButton", m_ui.ActionInsert);
    m_ui.DeleteButton = button("DeleteButton", m_ui.ActionDelete);
    divider("ToolButton3");
    m_ui.FindButton = button("FindButton", m_ui.ActionFindReplace);
    m_ui.FontButton = button("FontButton", m_ui.ActionFont);
    divider("ToolButton2");

    m_codePages = new CodePageControls(m_ui.ToolBar);
    m_ui.codePageSpinEdit = m_codePages->numberBox();
    m_ui.codePageComboBox = m_codePages->nameBox();
    connect(m_codePages, &CodePageControls::codePageChosen, m_document,
            &TableDocument::setCodePage);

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

void MainWindow::createStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    setStatusBar(bar);

    // Panel 0 never holds the window wider than it is, however long the path: it shows the
    // path's start and its file name, and the whole path in its hint.
    m_ui.filePanel = new ElidedLabel(Qt::ElideMiddle, bar);
    m_ui.filePanel->setObjectName(QStringLiteral("FilePanel"));
    m_ui.filePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_ui.filePanel, 1);

    m_ui.codePagePanel = new ElidedLabel(Qt::ElideRight, bar);
    m_ui.codePagePanel->setObjectName(QStringLiteral("CodePagePanel"));
    m_ui.codePagePanel->setFixedWidth(260);
    // The code page's name in the interface language, composed in showReadCodePage().
    m_ui.codePagePanel->setProperty("mhs_ownText", true);
    bar->addPermanentWidget(m_ui.codePagePanel);

    m_ui.numberPanel = new QLabel(bar);
    m_ui.numberPanel->setObjectName(QStringLiteral("NumberPanel"));
    m_ui.numberPanel->setTextFormat(Qt::PlainText);
    m_ui.numberPanel->setProperty("mhs_ownText",
                                  true); // "String 16", composed in showStringNumber()
    m_ui.numberPanel->setFixedWidth(100);
    bar->addPermanentWidget(m_ui.numberPanel);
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

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_dialogs(std::make_unique<QtDialogs>()),
      m_document(new TableDocument(this)), m_arguments(QCoreApplication::arguments().mid(1)),
      m_ownTexts(windowTexts())
{
    initIconResources();
    setObjectName(QStringLiteral("StringsForm"));
    setWindowTitle(QStringLiteral("Murkhold String Editor"));
    setAcceptDrops(true);
    m_files = new FileController(*this);
    m_edits = new EditController(*this);
    m_finder = new FindController(*this);
    m_translations = new TranslationController(*this);
    m_readings = new ReadingController(*this);

    createActions();
    createMenus();
    createToolBar();
    createGrid();
    createStatusBar();
    createUndo();
    createRecentMenu();
    createViewMenu();

    // Designed for a client area of 800 by 620 below the menu bar; wider when the tool bar
    // needs it (Undo and Redo came after the design), so that the code page controls show.
    resize(std::max(800, m_ui.ToolBar->sizeHint().width()), 620 + menuBar()->sizeHint().height());
    move(456, 232); // the designed place
    (new ScreenFit(this))->fit();
    m_settings = new SettingsController(*this);
    m_ui.grid->setCurrentIndex(model()->index(0, 0));

    createDialogs();
    connectDocument();
    focusGridAfterMenus();
    nameControls();
    // The keyboard's round: the tool bar, the notices above the table when they show, the
    // table. Undo and Redo were made after the table and would follow it.
    const QList<QWidget *> order = {m_ui.NewButton,
                                    m_ui.OpenButton,
                                    m_ui.SaveButton,
                                    m_ui.ReloadButton,
                                    m_ui.InsertButton,
                                    m_ui.DeleteButton,
                                    m_ui.UndoButton,
                                    m_ui.RedoButton,
                                    m_ui.FindButton,
                                    m_ui.FontButton,
                                    m_ui.codePageSpinEdit,
                                    m_ui.codePageComboBox,
                                    m_ui.diskChangeBar->reloadButton(),
                                    m_ui.diskChangeBar->keepMineButton(),
                                    m_ui.readingBar->readAsButton(),
                                    m_ui.readingBar->keepButton(),
                                    m_ui.readingBar->compareButton(),
                                    m_ui.grid};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void MainWindow::nameControls()
{
    for (QToolButton *button : m_ui.ToolBar->findChildren<QToolButton *>()) {
        const QAction *action = button->defaultAction();
        if (action && action->text().isEmpty())
            button->setAccessibleName(action->toolTip());
    }
    m_codePages->nameControls();
}

MainWindow::~MainWindow()
{
    // The grid and the document outlive this part of the window: an editor the grid closes
    // and a history the document clears while being destroyed must not call back into the
    // handlers of a half-destroyed window or of its controllers.
    const QObject *const receivers[] = {this,       m_files,     m_edits,       m_finder,
                                        m_settings, m_codePages, m_translations};
    for (const QObject *receiver : receivers) {
        disconnect(m_ui.grid, nullptr, receiver, nullptr);
        m_document->disconnect(receiver);
        m_document->history()->disconnect(receiver);
        m_document->model()->disconnect(receiver);
        m_document->translatorView().disconnect(receiver);
    }
}

void MainWindow::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

StringTableModel *MainWindow::model() const
{
    return m_document->model();
}

QString MainWindow::currentFile() const
{
    return m_document->filePath();
}

int MainWindow::codePage() const
{
    return m_document->codePage();
}

QString MainWindow::ownText(const char *identifier) const
{
    return m_ownTexts.text(identifier);
}

QString MainWindow::ownPlural(const char *identifier, unsigned long long n) const
{
    return m_ownTexts.plural(identifier, n);
}

void MainWindow::runGuarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &error) {
        if (!m_dialogs->showError(this, QString::fromUtf8(error.what()),
                                  ownText("tstringsform.rserrorcontinue"),
                                  ownText("tstringsform.rserrorquit")))
            endProgram();
    }
}

void MainWindow::endProgram()
{
    // The user chose to end after an error: the unsaved changes are kept (or the user said
    // what becomes of them) before the window closes without a question.
    if (!m_files->keepChangesBeforeEnding())
        return;
    m_ending = true;
    close();
    Q_EMIT quitRequested(EXIT_FAILURE);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Panel 0 takes the width left of panel 1's 100 pixels and the code page panel.
    m_ui.filePanel->setMaximumWidth(std::max(0, width() - 100 - m_ui.codePagePanel->width()));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Run from the event loop, so that ending the program from an error box works.
    QMetaObject::invokeMethod(this, &MainWindow::startUp, Qt::QueuedConnection);
}

void MainWindow::startUp()
{
    runGuarded([this] {
        bool loaded = false;
        // -l or --lang wins over the language last chosen in the menu, which wins over the
        // environment's.
        QString language;
        if (!splitLanguageOptions(m_arguments).code) {
            try {
                language = Settings(settingsFilePath()).readString(QStringLiteral("Language"), {});
            } catch (const FileError &) {
                // The settings file's fault is told where the other settings are read.
            }
        }
        switchLanguage(language);
        for (const QString &parameter : startupFileCandidates(m_arguments)) {
            if (!QFileInfo(parameter).isFile())
                continue;
            loaded = m_files->open(parameter);
            if (loaded) {
                setOpenDialogDirectory(directoryPart(parameter));
                break;
            }
        }
        m_settings->readStartupSettings();
        if (const QString reference = startupReference(m_arguments); !reference.isEmpty())
            m_document->openReference(reference);
        if (!loaded)
            model()->refreshNumbers();
        m_files->offerRecoveryCopies();
        activateWindow();
        m_ui.grid->setFocus();
    });
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    m_files->openFiles(paths);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_ending && !m_files->mayDiscardChanges()) {
        event->ignore();
        return;
    }
    m_document->stopRecoveryCopies();
    QMainWindow::closeEvent(event);
}

void MainWindow::createGrid()
{
    m_ui.grid = new StringGrid(this);
    m_ui.grid->setObjectName(QStringLiteral("StringGrid"));
    m_ui.grid->setDocument(m_document);
    m_ui.grid->setStringCaption(
        [this](int row) { return ownText("tstringsform.rsstringnumber").arg(row); });
    // The column title keeps its own font when the grid's font changes.
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(19);
    m_ui.grid->horizontalHeader()->setFont(titleFont);
    m_ui.grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The notices above the grid, hidden until there is one: a change on disk, then the
    // offer of another reading of the file. When both show, they stack in that order.
    auto *centre = new QWidget(this);
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_ui.diskChangeBar = new DiskChangeBar(centre);
    column->addWidget(m_ui.diskChangeBar);
    m_ui.readingBar = new ReadingBar(centre);
    column->addWidget(m_ui.readingBar);
    column->addWidget(m_ui.grid, 1);
    setCentralWidget(centre);
    m_files->connectDiskChangeBar(*m_ui.diskChangeBar);
    m_readings->connectBar();

    connect(m_ui.grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::onCurrentChanged);
    // Typing into a row past the table's end makes it a string while it stays current.
    connect(model(), &QAbstractItemModel::dataChanged, m_edits, &EditController::updateRowCommands);
    connect(m_ui.grid, &StringGrid::rowDragged, this, [this](int from, int to) {
        runGuarded([this, from, to] { m_document->moveString(from, to); });
        model()->refreshNumbers();
        // The current string may have moved with the dragged row.
        onCurrentChanged();
    });
    connect(m_ui.grid, &StringGrid::cellDoubleClicked, this,
            [this] { runGuarded([this] { m_ui.grid->editInDialog(); }); });
    connect(m_ui.grid, &StringGrid::editingDone, this, [this](int row, quint64 edit) {
        runGuarded([this, row, edit] { m_document->finishTyping(row, edit); });
    });
}

void MainWindow::createUndo()
{
    const auto undoIcon = [](const char *themeName, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QLatin1String(themeName),
                                QApplication::style()->standardIcon(fallback));
    };
    m_ui.ActionUndo = new QAction(this);
    m_ui.ActionUndo->setIcon(undoIcon("edit-undo", QStyle::SP_ArrowBack));
    m_ui.ActionUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_ui.ActionRedo = new QAction(this);
    m_ui.ActionRedo->setIcon(undoIcon("edit-redo", QStyle::SP_ArrowForward));
    m_ui.ActionRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {m_ui.ActionUndo, m_ui.ActionRedo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(m_ui.ActionUndo, &QAction::triggered, m_edits, &EditController::undo);
    connect(m_ui.ActionRedo, &QAction::triggered, m_edits, &EditController::redo);

    // Edit > Undo and Redo come first, as in every editor.
    QAction *first = m_ui.EditMenuItem->actions().value(0);
    m_ui.EditMenuItem->insertAction(first, m_ui.ActionUndo);
    m_ui.EditMenuItem->insertAction(first, m_ui.ActionRedo);
    m_ui.EditMenuItem->insertSeparator(first)->setObjectName(QStringLiteral("UndoSeparator"));

    // On the tool bar after Insert and Delete, the other commands that change the table.
    QAction *before = m_ui.ToolBar->findChild<QAction *>(QStringLiteral("ToolButton3"));
    const auto button = [this, before](const char *name, QAction *action) {
        QToolButton *b = toolButton(name, action);
        m_ui.ToolBar->insertWidget(before, b);
        return b;
    };
    m_ui.ToolBar->insertSeparator(before)->setObjectName(QStringLiteral("UndoButtonSeparator"));
    m_ui.UndoButton = button("UndoButton", m_ui.ActionUndo);
    m_ui.RedoButton = button("RedoButton", m_ui.ActionRedo);
    m_edits->updateUndoActions();
}

void MainWindow::createRecentMenu()
{
    // Right after Open, which it is a quicker way to. The captions come from the window's own
    // texts (see appendOwnTexts), under the identifiers their object names would give, so
    // neither has an object name.
    m_ui.OpenRecentMenuItem =
        new QMenu(ownText("tstringsform.openrecentmenuitem.caption"), m_ui.FileMenuItem);
    m_ui.OpenRecentMenuItem->setIcon(QIcon::fromTheme(QStringLiteral("document-open-recent")));
    m_ui.FileMenuItem->insertMenu(m_ui.SaveMenuItem, m_ui.OpenRecentMenuItem);
    m_ui.ClearRecentItem =
        new QAction(ownText("tstringsform.clearrecentitem.caption"), m_ui.OpenRecentMenuItem);
    m_files->connectRecentMenu();
}

void MainWindow::createViewMenu()
{
    const auto viewAction = [](QMenu *menu, const char *name, const QString &caption) {
        auto *action = new QAction(caption, menu);
        action->setObjectName(QLatin1String(name));
        // The tool tip Qt would derive, without the ellipsis, so that it is no text of its own.
        action->setToolTip(
            QString(caption).remove(QLatin1Char('&')).remove(QChar(0x2026)).trimmed());
        menu->addAction(action);
        return action;
    };
    m_document->translatorView().setMark(style()->standardIcon(QStyle::SP_MessageBoxWarning));

    // The reference shows left of the text; moving its section keeps the text's index.
    QHeaderView *titles = m_ui.grid->horizontalHeader();
    titles->moveSection(titles->visualIndex(StringTableModel::ReferenceColumn), 0);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(StringTableModel::TextColumn, QHeaderView::Stretch);
    titles->setSectionResizeMode(StringTableModel::BytesColumn, QHeaderView::Fixed);
    titles->resizeSection(StringTableModel::BytesColumn, BytesColumnWidth);
    titles->resizeSection(StringTableModel::ReferenceColumn, 300);
    m_ui.grid->setColumnHidden(StringTableModel::ReferenceColumn, true);

    m_ui.ViewMenuItem = new QMenu(QStringLiteral("&View"), menuBar());
    m_ui.ViewMenuItem->setObjectName(QStringLiteral("ViewMenuItem"));
    menuBar()->insertMenu(m_ui.LanguageMenu->menuAction(), m_ui.ViewMenuItem);
    m_ui.OpenReferenceItem =
        viewAction(m_ui.ViewMenuItem, "OpenReferenceItem", QStringLiteral("Open &reference…"));
    m_ui.CloseReferenceItem =
        viewAction(m_ui.ViewMenuItem, "CloseReferenceItem", QStringLiteral("&Close reference"));
    m_ui.CloseReferenceItem->setEnabled(false);
    m_ui.ViewMenuItem->addSeparator();
    m_ui.ShowProblemsOnlyItem = viewAction(m_ui.ViewMenuItem, "ShowProblemsOnlyItem",
                                           QStringLiteral("Show &only strings to check"));
    m_ui.ShowProblemsOnlyItem->setCheckable(true);
    m_ui.ByteBudgetItem =
        viewAction(m_ui.ViewMenuItem, "ByteBudgetItem", QStringLiteral("Check the &byte budget"));
    m_ui.ByteBudgetItem->setCheckable(true);

    m_ui.EditMenuItem->addSeparator();
    m_ui.NextProblemItem =
        viewAction(m_ui.EditMenuItem, "NextProblemItem", QStringLiteral("Ne&xt problem"));
    m_ui.NextProblemItem->setShortcut(QKeySequence(Qt::Key_F8));
    m_ui.PreviousProblemItem =
        viewAction(m_ui.EditMenuItem, "PreviousProblemItem", QStringLiteral("Previous pro&blem"));
    m_ui.PreviousProblemItem->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));

    // Without an object name: its text is counts, never a text of the interface language.
    m_ui.checksPanel = new QLabel(statusBar());
    m_ui.checksPanel->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(m_ui.checksPanel);
    m_translations->connectView();
}

void MainWindow::createDialogs()
{
    m_ui.findReplaceDialog = new FindReplaceDialog(this);
    m_ui.goToDialog = new GoToDialog(*this, this);
    const auto findAgain = [this](const QKeySequence &shortcut, const char *caption) {
        // Of the window and of the find dialog, so that the keys work in the cell editor and
        // in the dialog too; the captions come from the window's messages.
        auto *action = new QAction(ownText(caption), this);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_ui.findReplaceDialog->addAction(action);
        m_ui.EditMenuItem->addAction(action);
        return action;
    };
    m_ui.FindNextItem = findAgain(QKeySequence(Qt::Key_F3), "tstringsform.findnextitem.caption");
    m_ui.FindPreviousItem =
        findAgain(QKeySequence(Qt::SHIFT | Qt::Key_F3), "tstringsform.findpreviousitem.caption");
    m_finder->createDialogs();
    createSettingsDialogs();
    m_ui.translationImportDialog = new TranslationImportDialog(this);
}

void MainWindow::connectDocument()
{
    connect(m_document, &TableDocument::fileChanged, this, &MainWindow::showFile);
    connect(m_document, &TableDocument::modifiedChanged, this, &MainWindow::setWindowModified);
    connect(m_document, &TableDocument::codePageChanged, m_codePages,
            &CodePageControls::showCodePage);
    connect(m_document, &TableDocument::referenceChanged, this, &MainWindow::showReference);
    connect(m_document, &TableDocument::recoveryCopyFailed, this, [this](const QString &message) {
        showStatus(ownText("tstringsform.rsrecoveryfailed").arg(message));
    });
    connect(m_document->history(), &QUndoStack::indexChanged, m_edits,
            &EditController::updateUndoActions);
    updateTitle();
}

void MainWindow::showStatus(const QString &message, int timeout)
{
    if (message.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(message, timeout);
}

void MainWindow::showNewTable()
{
    if (model()->stringCount() > 0)
        m_ui.grid->setCurrentIndex(model()->index(0, 0));
    m_ui.grid->scrollToTop();
    model()->refreshNumbers();
    onCurrentChanged();
}

void MainWindow::showFile()
{
    // A restored table has no file until it is saved; the one it was a copy of is named.
    const QString path = m_document->filePath();
    const QString restored = m_document->restoredFrom();
    const QString shown = path.isEmpty() && !restored.isEmpty()
                              ? ownText("tstringsform.rsrestoredfrom").arg(restored)
                              : path;
    m_ui.filePanel->setText(shown);
    m_ui.filePanel->setToolTip(shown);
    updateTitle();
    showReadCodePage();
}

void MainWindow::updateTitle()
{
    // The name only: the status bar shows the whole path.
    QString name = QFileInfo(currentFile()).fileName();
    if (name.isEmpty() && !m_document->restoredFrom().isEmpty())
        name = ownText("tstringsform.rsrestoredtitle")
                   .arg(QFileInfo(m_document->restoredFrom()).fileName());
    if (name.isEmpty())
        name = ownText("tstringsform.rsuntitled");
    setWindowTitle(name + QStringLiteral("[*] \u2014 ") + ownText("tstringsform.caption"));
    setWindowModified(m_document->isModified());
}

void MainWindow::showReadCodePage()
{
    const TableDocument::ReadWith &read = m_document->readWith();
    QString shown;
    if (read.read && !read.codePage) {
        shown = QStringLiteral("UTF-8");
    } else if (read.read) {
        shown = m_codePages->caption(*read.codePage);
        if (!read.setBy.isEmpty())
            shown = ownText("tstringsform.rscodepagesetby").arg(shown, read.setBy);
    }
    m_ui.codePagePanel->setText(shown);
    showCodePagePanelHint();
}

void MainWindow::showCodePagePanelHint()
{
    // The whole text too, as the panel may have to cut a long note.
    const QString shown = m_ui.codePagePanel->text();
    m_ui.codePagePanel->setToolTip(shown.isEmpty() ? QString()
                                                   : ownText("tstringsform.codepagepanel.hint") +
                                                         QStringLiteral(":\n") + shown);
}

void MainWindow::showReference(bool open)
{
    m_ui.grid->setColumnHidden(StringTableModel::ReferenceColumn, !open);
    m_ui.CloseReferenceItem->setEnabled(open);
}

void MainWindow::goToString(int number)
{
    if (model()->rowCount() == 0)
        return;
    const QModelIndex target = model()->index(std::clamp(number, 0, model()->rowCount() - 1), 0);
    m_ui.grid->setCurrentIndex(target);
    m_ui.grid->scrollTo(target, QAbstractItemView::EnsureVisible);
    m_ui.grid->setFocus();
    m_ui.grid->openCurrentEditor();
}

void MainWindow::onCurrentChanged()
{
    const QModelIndex current = m_ui.grid->currentIndex();
    m_finder->setSearchRow(current.isValid() ? current.row() + 1 : 0);
    showStringNumber();
    m_edits->updateRowCommands();
}

void MainWindow::fitColumnsToTitles()
{
    // A column of fixed width is as wide as its title in the language in force ("バイト数").
    QHeaderView *titles = m_ui.grid->horizontalHeader();
    titles->resizeSection(
        StringTableModel::BytesColumn,
        std::max(BytesColumnWidth, titles->sectionSizeHint(StringTableModel::BytesColumn)));
}

void MainWindow::showStringNumber()
{
    const QModelIndex current = m_ui.grid->currentIndex();
    m_ui.numberPanel->setText(
        current.isValid() ? ownText("tstringsform.rsstringnumber").arg(current.row()) : QString());
}

} // namespace mhs
