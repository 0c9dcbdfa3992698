#pragma once

#include "languageswitch.h"
#include "mainwindowmessages.h"

#include <QFont>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace mhs {

class Dialogs;
class FindReplaceDialog;
class StringGrid;
class StringTable;
class StringTableModel;
class AboutDialog;
class ElidedLabel;
class GoToDialog;

// The main window's widgets and dialogs, made once at construction. The members are named
// after the widgets' object names; the grid, the code page controls and the status panels
// after their roles.
struct MainWindowUi
{
    QAction *ActionOpen = nullptr;
    QAction *ActionNew = nullptr;
    QAction *ActionSave = nullptr;
    QAction *ActionInsert = nullptr;
    QAction *ActionDelete = nullptr;
    QAction *ActionFindReplace = nullptr;
    QAction *ActionFont = nullptr;
    QMenu *FileMenuItem = nullptr;
    QAction *GameDirectoryMenuItem = nullptr;
    QAction *NewMenuItem = nullptr;
    QAction *OpenMenuItem = nullptr;
    QAction *SaveMenuItem = nullptr;
    QAction *SaveAsMenuItem = nullptr;
    QMenu *EditMenuItem = nullptr;
    QAction *GoToItem = nullptr;
    QAction *InsertItem = nullptr;
    QAction *DeleteItem = nullptr;
    QAction *FontItem = nullptr;
    QAction *ReplaceMenuItem = nullptr;
    QAction *FindNextItem = nullptr;     // F3, the last find forward
    QAction *FindPreviousItem = nullptr; // Shift+F3, backward
    QMenu *LanguageMenu = nullptr;
    QAction *EnglishMenuItem = nullptr; // checkable
    QAction *JapaneseMenuItem = nullptr;
    QAction *FrenchMenuItem = nullptr;
    QAction *AboutMenuItem = nullptr;
    QToolBar *ToolBar = nullptr;
    QToolButton *NewButton = nullptr;
    QToolButton *OpenButton = nullptr;
    QToolButton *SaveButton = nullptr;
    QToolButton *ReloadButton = nullptr;
    QToolButton *InsertButton = nullptr;
    QToolButton *DeleteButton = nullptr;
    QToolButton *FindButton = nullptr;
    QToolButton *FontButton = nullptr;

    QSpinBox *codePageSpinEdit = nullptr;  // CodePageSpinEdit
    QComboBox *codePageComboBox = nullptr; // CodePageComboBox
    StringGrid *grid = nullptr;            // StringGrid
    ElidedLabel *filePanel = nullptr;      // FilePanel, status panel 0
    QLabel *numberPanel = nullptr;         // NumberPanel, status panel 1
    ElidedLabel *codePagePanel = nullptr;  // CodePagePanel: the code page of the last read

    FindReplaceDialog *findReplaceDialog = nullptr;
    GoToDialog *goToDialog = nullptr;
    AboutDialog *aboutDialog = nullptr;
};

// The editor's main window: the string grid over the one document, the tool bar with the
// file commands and the code page controls, the menus and the status bar. The handlers keep
// the names of the events they serve; each runs its body through runGuarded so that an error
// is shown instead of crossing the event loop.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The dialogs that the window asks; tests install their own.
    Dialogs &dialogs() const { return *m_dialogs; }
    void setDialogs(std::unique_ptr<Dialogs> dialogs);

    // The command-line parameters after the program's name; the start-up sequence tries them
    // as files, passing over the interface language options. Taken from the application at
    // construction.
    QStringList arguments() const { return m_arguments; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }

    // Runs a handler's body; an error it raises is shown in the general error message box,
    // which lets the user go on or end the program.
    void runGuarded(const std::function<void()> &body);

    // The window's widgets and dialogs, read-only to the outside.
    const MainWindowUi &ui() const { return m_ui; }
    StringTableModel *model() const { return m_model; }
    const StringTable &table() const;

    // The current file: the text of status panel 0, empty when the table has none.
    QString currentFile() const;
    int codePage() const;

    // The open dialog's initial directory.
    QString openDialogDirectory() const { return m_openDialogDirectory; }
    void setOpenDialogDirectory(const QString &directory) { m_openDialogDirectory = directory; }

    // The grid row (string number + 1) from which the next find continues.
    int searchRow() const { return SearchRow; }

    // The notes and messages in the interface language.
    const MainWindowMessages &messages() const { return m_messages; }

    // Makes string `number` current (clamped to the table), scrolled into view.
    void JumpTo(int number);
    // The row numbers are derived from the rows, so this only repaints them.
    void RefreshIndices();
    // Follows the current cell: SearchRow and status panel 1.
    void StringGridSelection();

    // File commands; errors propagate to the caller's runGuarded.
    bool LoadFile(const QString &path);
    bool LoadDatFile(const QString &path);
    bool LoadTextFile(const QString &path);
    void SaveFile(const QString &path);

    // Command handlers, public so that other windows and tests can run them.
    void ActionNewExecute();
    void ActionOpenExecute();
    void ActionSaveExecute();
    void SaveAsMenuItemClick();
    void ReloadButtonClick();
    void ActionInsertExecute();
    void ActionDeleteExecute();
    void FormDropFiles(const QStringList &paths);
    void CodePageComboBoxSelect(int item);
    void CodePageSpinEditChange(int number);

    // Ends the program after the user chose so in the error message box.
    void endProgram();

    // find and go-to, defined in mainwindowfind.cpp
    void ActionFindReplaceExecute();      // ActionFindReplace (Ctrl+F), FindButton, ReplaceMenuItem
    void GoToItemClick();                 // GoToItem (Ctrl+G)
    void FindNextItemClick(bool forward); // F3 and Shift+F3

    // settings, language and About, defined in mainwindowsettings.cpp
    void SwitchLanguage(const QString &code); // FormShow step 2 with an empty code
    // The window and its dialogs as the language switch translates them.
    InterfaceTexts interfaceTexts();
    void ReadStartupSettings(); // initial directory, vxdata rule, grid font, font dialog copy
    void GameDirectoryMenuItemClick();
    void ActionFontExecute(); // ActionFont, FontButton, FontItem
    void FontDialogApplyClicked(const QFont &font);
    void EnglishMenuItemClick();
    void JapaneseMenuItemClick();
    void FrenchMenuItemClick();
    void AboutMenuItemClick();
    // The font the font dialog opens on.
    const QFont &fontDialogFont() const { return m_fontDialogFont; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Construction, by concern.
    void createActions();
    void createMenus();
    void createToolBar();
    void createGrid();
    void createStatusBar();
    void placeOnScreen();
    void fitFrameOnScreen();
    // The rectangle moved as little as needed to lie on the screen's available area.
    static QRect keptOn(const QRect &available, QRect rect);
    void fitOnceFramed();
    void createFindDialogs();     // in mainwindowfind.cpp
    void createFindRepeat();      // in mainwindowfind.cpp
    void createSettingsDialogs(); // in mainwindowsettings.cpp
    void appendMessageTexts(InterfaceTexts &interface);

    void FormShow();
    void FormResize();
    void StringGridColRowMoved();
    void StringGridDblClick();
    void StringGridEditingDone(int row);
    void ReplaceDialogFind();
    void ReplaceDialogReplace();
    void findFrom(bool forward);
    void placeFindDialog();
    void keepFoundStringInSight();
    // Gives the keyboard back to the grid once a menu command has run.
    void focusGridAfterMenus();

    // Puts a whole new set of texts into the table (one model reset), with string 0 current
    // and the view at the top.
    void showLoadedTexts(std::vector<std::string> texts);
    void showLoadedTable(StringTable table);
    void setCurrentFile(const QString &path);
    void showCodePageSupport(int number);
    void LoadCsvFile(const QString &path);
    // The note for a file that Open or a drop could not load.
    QString notLoadedMessage(const QString &path) const;
    // What status panel 2 says after a read: the code page, or UTF-8 for text and CSV.
    void showReadCodePage(const QString &path);
    void showCodePagePanelHint();

    std::unique_ptr<Dialogs> m_dialogs;
    QStringList m_arguments;
    QString m_openDialogDirectory;
    bool m_codePageUnsupported = false;
    QString m_codePageHint;
    bool m_shown = false;
    bool m_frameFitted = false;
    bool m_findDialogPlaced = false;
    // The file whose name's language code set the code page in force, until the user sets
    // another.
    QString m_codePageSetBy;
    bool m_settingCodePageFromName = false;
    MainWindowMessages m_messages;

    MainWindowUi m_ui;
    StringTableModel *m_model = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QFont m_fontDialogFont;
    int SearchRow = 1;
};

} // namespace mhs
