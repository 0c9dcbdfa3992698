#pragma once

#include "languageswitch.h"
#include "stringtable.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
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
class GoToDialog;
class TranslationImportDialog;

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
    QLabel *filePanel = nullptr;           // FilePanel, status panel 0
    QLabel *numberPanel = nullptr;         // NumberPanel, status panel 1

    // Translations, in mainwindowtranslation.cpp.
    QAction *ImportTranslationMenuItem = nullptr;
    QAction *ExportTranslationMenuItem = nullptr;
    TranslationImportDialog *translationImportDialog = nullptr;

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

    // Makes string `number` current (clamped to the table), scrolled into view.
    void JumpTo(int number);
    // The row numbers are derived from the rows, so this only repaints them.
    void RefreshIndices();
    // Follows the current cell: SearchRow and status panel 1.
    void StringGridSelection();

    // File commands; errors propagate to the caller's runGuarded.
    bool LoadFile(const QString &path);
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

    // Translations, defined in mainwindowtranslation.cpp: a gettext catalogue applied to the
    // table shown, and one written from a source file and the table shown.
    void ImportTranslationMenuItemClick();
    void ExportTranslationMenuItemClick();
    // The table whose texts a catalogue's msgids are checked against: the language the
    // translation is made from. Without one the table shown is its own source; with one the
    // import starts from the table shown and only checks the references against it.
    const StringTable *translationSource() const;
    void setTranslationSource(std::optional<StringTable> source);

    // Ends the program after the user chose so in the error message box.
    void endProgram();

    // find and go-to, defined in mainwindowfind.cpp
    void ActionFindReplaceExecute(); // ActionFindReplace (Ctrl+F), FindButton, ReplaceMenuItem
    void GoToItemClick();            // GoToItem (Ctrl+G)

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
    void createFindDialogs();     // in mainwindowfind.cpp
    void createSettingsDialogs(); // in mainwindowsettings.cpp

    void FormShow();
    void FormResize();
    void StringGridColRowMoved();
    void StringGridDblClick();
    void StringGridEditingDone(int row);
    void ReplaceDialogFind();
    void ReplaceDialogReplace();

    // Puts a whole new set of texts into the table (one model reset), with string 0 current
    // and the view at the top.
    void showLoadedTable(StringTable table);
    void setCurrentFile(const QString &path);
    void showCodePageSupport(int number);
    // Translations, in mainwindowtranslation.cpp. The one place where an import changes the
    // table: the changed strings, ascending.
    void applyImportedTexts(std::vector<StringChange> changes);
    void createTranslationDialogs();
    void addTranslationTexts(InterfaceTexts &interface);
    QString translationMessage(const char *identifier) const;

    std::unique_ptr<Dialogs> m_dialogs;
    QStringList m_arguments;
    QString m_openDialogDirectory;
    bool m_codePageUnsupported = false;
    QString m_codePageHint;
    bool m_shown = false;

    MainWindowUi m_ui;
    StringTableModel *m_model = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QFont m_fontDialogFont;
    int SearchRow = 1;
    std::optional<StringTable> m_translationSource;
    QHash<QString, QString> m_translationMessages; // by identifier, in the interface language
};

} // namespace mhs
