#pragma once

#include "languageswitch.h"
#include "stringtable.h"
#include "texttable.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <cstddef>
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
class QTimer;
class QUndoStack;

namespace mhs {

class Dialogs;
class FindReplaceDialog;
class StringGrid;
class StringTable;
class StringTableModel;
class TranslatorView;
class AboutDialog;
class ElidedLabel;
class GoToDialog;
class RecentFiles;
class RecoveryCopy;
class TableCommand;
struct FileNotes;
struct UnencodableString;
struct StringChange;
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

    // Translations, in mainwindowtranslation.cpp.
    QAction *ImportTranslationMenuItem = nullptr;
    QAction *ExportTranslationMenuItem = nullptr;
    TranslationImportDialog *translationImportDialog = nullptr;
    // The translator's view, in mainwindowview.cpp.
    QMenu *ViewMenuItem = nullptr;
    QAction *OpenReferenceItem = nullptr;
    QAction *CloseReferenceItem = nullptr;
    QAction *ShowProblemsOnlyItem = nullptr; // checkable
    QAction *ByteBudgetItem = nullptr;       // checkable: texts at most twice the reference
    QAction *NextProblemItem = nullptr;      // F8, in the Edit menu
    QAction *PreviousProblemItem = nullptr;  // Shift+F8
    QLabel *checksPanel = nullptr;           // "N strings · M to check"

    FindReplaceDialog *findReplaceDialog = nullptr;
    GoToDialog *goToDialog = nullptr;
    AboutDialog *aboutDialog = nullptr;

    // Undo and recent files. The actions and the recent files' menu have no object names:
    // their captions (the step's name, the files) are set from the window's own texts, not by
    // object name.
    QAction *ActionUndo = nullptr; // Edit > Undo, Ctrl+Z
    QAction *ActionRedo = nullptr; // Edit > Redo, Ctrl+Shift+Z and Ctrl+Y
    QToolButton *UndoButton = nullptr;
    QToolButton *RedoButton = nullptr;
    QMenu *OpenRecentMenuItem = nullptr; // File > Open recent
    QAction *ClearRecentItem = nullptr;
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

    // Makes string `number` current (clamped to the table), scrolled into view.
    void JumpTo(int number);
    // The row numbers are derived from the rows, so this only repaints them.
    void RefreshIndices();
    // Follows the current cell: SearchRow and status panel 1.
    void StringGridSelection();

    // File commands; errors propagate to the caller's runGuarded.
    // A code page given (a recent file's) is used in place of the file name's.
    bool LoadFile(const QString &path, std::optional<int> givenCodePage = std::nullopt);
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
    // translation is made from, the reference when one is open. Without one the table shown
    // is its own source; with one the import starts from the table shown and only checks the
    // references against it, and the export writes the reference's texts as the msgids.
    const StringTable *translationSource() const;
    // The translator's view, defined in mainwindowview.cpp: the reference column, the byte
    // column and the checks.
    TranslatorView &translatorView() const { return *m_view; }
    // Opens `path` as the reference (a .dat one in the code page its name gives, else the one
    // in force) and keeps it with the current file; errors propagate.
    void OpenReference(const QString &path);
    void OpenReferenceItemClick();
    void CloseReferenceItemClick();
    void NextProblemItemClick();
    void PreviousProblemItemClick();
    void ShowProblemsOnlyItemClick();
    // The settings file that keeps each file's reference (the program's own by default).
    void setReferenceSettingsFile(const QString &path) { m_referenceSettingsFile = path; }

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

    // undo, the modified mark, the questions before losing work, the recovery copy and the
    // recent files, defined in mainwindowundo.cpp and mainwindowrecent.cpp
    QUndoStack *undoStack() const { return m_undoStack; }
    void ActionUndoExecute();
    void ActionRedoExecute();
    // New texts for some strings (ascending), one step named `stepName` (an imported
    // translation).
    // With `length` above the table's, the step lengthens the table to it first.
    void changeTexts(std::vector<StringChange> changes, const QString &stepName, int length = -1);
    // The caption the interface language gives one of the window's own texts.
    QString ownText(const char *identifier) const;
    // The most the history keeps, in bytes; the oldest steps go first.
    static constexpr std::size_t DefaultHistoryBudget = std::size_t(100) << 20;
    void setHistoryBudget(std::size_t bytes) { m_historyBudget = bytes; }
    // True when the table may be replaced or the window closed: it is not modified, or the
    // user saved it or let the changes go. Asks Save, Discard or Cancel when it is modified.
    bool mayDiscardChanges();
    // Saves as Ctrl+S does; true when the table was saved.
    bool saveTable();
    // Where the recovery copy lives (the user's data directory unless a test sets another).
    void setRecoveryDirectory(const QString &directory);
    RecoveryCopy &recoveryCopy() const { return *m_recoveryCopy; }
    // Writes a recovery copy when the table is modified; the timer calls it every few minutes.
    void RecoveryTimerTimer();
    // The settings file that keeps the recent files.
    void setRecentFilesSettings(const QString &path);
    const RecentFiles &recentFiles() const { return *m_recentFiles; }
    void OpenRecentItemClick(int index);
    void ClearRecentItemClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Construction, by concern.
    void createActions();
    void createMenus();
    void createToolBar();
    // A tool bar button of the window's kind for `action`, not yet placed.
    QToolButton *toolButton(const char *name, QAction *action);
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
    void createUndo();            // in mainwindowundo.cpp
    void createRecentFiles();     // in mainwindowrecent.cpp

    // A change made through the history; its first redo makes it, unless it is made already.
    void pushStep(TableCommand *step);
    // Loading, Reload and New: the table has no history and is not modified.
    void startNewHistory();
    void showStep(int index);
    bool canUndoNow() const;
    void updateUndoActions();
    void updateTitle();
    void rememberFile(const QString &path);
    void fillRecentMenu();
    void offerRecoveryCopy();
    void appendOwnTexts(InterfaceTexts &interface);
    void createTranslatorView(); // in mainwindowview.cpp

    void FormShow();
    void FormResize();
    // Insert and Delete, which serve the table's strings only.
    void updateRowCommands();
    void StringGridColRowMoved(int from, int to);
    void StringGridDblClick();
    void StringGridEditingDone(int row, const std::string &before, int lengthBefore);
    void ReplaceDialogFind();
    void ReplaceDialogReplace();
    void findFrom(bool forward);
    void placeFindDialog();
    void keepFoundStringInSight();
    // Gives the keyboard back to the grid once a menu command has run.
    void focusGridAfterMenus();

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
    // The translator's view's parts of other commands, in mainwindowview.cpp.
    std::optional<std::size_t> findInColumns(std::optional<std::size_t> from, bool forward,
                                             const std::string &findText, bool matchCase) const;
    // The question before writing the strings that hold characters the code page cannot
    // hold as "?"; false: do not save.
    bool confirmLossySave(const std::vector<UnencodableString> &unencodable);
    void restoreReference(const QString &file);
    void keepReferenceWith(const QString &file); // a file saved under a new name
    void showChecks();
    void applyProblemsFilter();
    QString referenceSettingsFile() const;
    void LoadCsvFile(const QString &path);
    // The note for a file that Open or a drop could not load.
    QString notLoadedMessage(const QString &path) const;
    // Where the dialogs that ask for a name to save under start.
    QString saveDialogDirectory() const;
    // String numbers for a note: the first few, then an ellipsis.
    static QString numberList(const std::vector<std::size_t> &numbers);
    // Says in the status bar what a read or a save of `path` lost or how it read the file.
    void showFileNotes(const FileNotes &notes, const QString &path);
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

    MainWindowUi m_ui;
    StringTableModel *m_model = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QFont m_fontDialogFont;
    int SearchRow = 1;

    QUndoStack *m_undoStack = nullptr;
    std::size_t m_historyBudget = DefaultHistoryBudget;
    RecoveryCopy *m_recoveryCopy = nullptr;
    QTimer *m_recoveryTimer = nullptr;
    bool m_ending = false; // the user chose to end the program from an error box
    std::unique_ptr<RecentFiles> m_recentFiles;
    QString m_recentFilesSettings;
    // Texts the interface language sets: the program's name, the menu's step templates and
    // names, the questions.
    static std::vector<TextTable::Entry> ownTextEntries();
    TextTable m_ownTexts{ownTextEntries()};
    TranslatorView *m_view = nullptr;
    QString m_referenceSettingsFile;
    bool m_filterWaits = false; // the filter is on and waits for a pass of the checks
};

} // namespace mhs
