#pragma once

#include "languageswitch.h"
#include "texttable.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace mhs {

class AboutDialog;
class CodePageControls;
class Dialogs;
class DiskChangeBar;
class EditController;
class ElidedLabel;
class FileController;
class FindController;
class FindReplaceDialog;
class GoToDialog;
class ReadingBar;
class ReadingController;
class SettingsController;
class StringGrid;
class StringTableModel;
class TableDocument;
class TranslationController;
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
    QAction *RecoveryMenuItem = nullptr; // the recovery copies left for later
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

    QSpinBox *codePageSpinEdit = nullptr;   // CodePageSpinEdit
    QComboBox *codePageComboBox = nullptr;  // CodePageComboBox
    StringGrid *grid = nullptr;             // StringGrid
    DiskChangeBar *diskChangeBar = nullptr; // above the grid: the file changed on disk
    ReadingBar *readingBar = nullptr;       // under it: another reading of the file
    ElidedLabel *filePanel = nullptr;       // FilePanel, status panel 0
    QLabel *numberPanel = nullptr;          // NumberPanel, status panel 1
    ElidedLabel *codePagePanel = nullptr;   // CodePagePanel: the code page of the last read

    // Translations.
    QAction *ImportTranslationMenuItem = nullptr;
    QAction *ExportTranslationMenuItem = nullptr;
    QAction *UpdateSourceMenuItem = nullptr; // the table carried over to a new source version
    TranslationImportDialog *translationImportDialog = nullptr;
    // The translator's view.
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
    QAction *ReloadAction = nullptr; // the Reload button's
};

// The editor's main window over one document: the string grid, the tool bar with the file
// commands and the code page controls, the menus and the status bar. It builds the widgets,
// connects the actions to the document (through the file, find and translation controllers
// where a dialog asks first) and shows what the document signals.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    TableDocument &document() const { return *m_document; }
    FileController &files() const { return *m_files; }
    EditController &edits() const { return *m_edits; }
    FindController &finder() const { return *m_finder; }
    TranslationController &translations() const { return *m_translations; }
    SettingsController &settings() const { return *m_settings; }
    ReadingController &readings() const { return *m_readings; }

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
    StringTableModel *model() const;
    // The current file, empty when the table has none.
    QString currentFile() const;
    int codePage() const;

    // The open dialog's initial directory.
    QString openDialogDirectory() const { return m_openDialogDirectory; }
    void setOpenDialogDirectory(const QString &directory) { m_openDialogDirectory = directory; }

    // Makes string `number` current (clamped to the table), scrolled into view, the editor
    // open on it.
    void goToString(int number);
    // Follows the current cell: the find's start, status panel 1, Insert and Delete.
    void onCurrentChanged();
    // A whole new table is shown from its first string, at the top.
    void showNewTable();
    // Says in the status bar for a while.
    void showStatus(const QString &message, int timeout = 0);

    // The caption the interface language gives one of the window's own texts.
    QString ownText(const char *identifier) const;
    // One with a count, in the form the language gives `n` (%1 still to replace).
    QString ownPlural(const char *identifier, unsigned long long n) const;
    // The interface language: the code, or the one the settings and arguments choose.
    void switchLanguage(const QString &code);
    // The window and its dialogs as the language switch translates them.
    InterfaceTexts interfaceTexts();

Q_SIGNALS:
    // The user chose to end the program from an error box; main ends it with `code`.
    void quitRequested(int code);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Status panel 1: "String 16", in the interface language.
    void showStringNumber();
    // The tool bar's buttons that show only an icon, and the code page controls, named for
    // a screen reader after their hints.
    void nameControls();
    void fitColumnsToTitles();
    static constexpr int BytesColumnWidth = 72;
    // Construction, by concern.
    void createActions();
    void createMenus();
    void createToolBar();
    // A tool bar button of the window's kind for `action`, not yet placed.
    QToolButton *toolButton(const char *name, QAction *action);
    void createGrid();
    void createStatusBar();
    void createUndo();
    void createRecentMenu();
    void createSettingsDialogs();
    void appendOwnTexts(InterfaceTexts &interface);
    void createViewMenu();
    void createDialogs();
    void connectDocument();
    // Gives the keyboard back to the grid once a menu command has run.
    void focusGridAfterMenus();

    void startUp();
    void endProgram();
    void showFile();
    void showReadCodePage();
    void showCodePagePanelHint();
    void showReference(bool open);
    void updateTitle();

    std::unique_ptr<Dialogs> m_dialogs;
    TableDocument *m_document = nullptr;
    FileController *m_files = nullptr;
    EditController *m_edits = nullptr;
    FindController *m_finder = nullptr;
    TranslationController *m_translations = nullptr;
    SettingsController *m_settings = nullptr;
    CodePageControls *m_codePages = nullptr;
    ReadingController *m_readings = nullptr;
    QStringList m_arguments;
    QString m_openDialogDirectory;
    bool m_shown = false;
    bool m_ending = false; // the user chose to end the program from an error box

    MainWindowUi m_ui;
    // Texts the interface language sets: the program's name, the menu's step templates and
    // names, the questions.
    TextTable m_ownTexts;
};

} // namespace mhs
