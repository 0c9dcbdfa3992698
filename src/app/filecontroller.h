#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace mhs {

class DiskChangeBar;
class MainWindow;
class RecentFiles;
class TableDocument;
struct FileNotes;
struct SaveResult;

// The window's file commands: New, Open, Save, Save as, Reload, dropped files, File > Open
// recent, the question before unsaved changes are lost, the offer of recovery copies, the
// notice of a change on disk and the question before a save over one. Each asks what it must
// (through the window's dialogs), then calls the document and shows what the file's read or
// save said.
class FileController : public QObject
{
    Q_OBJECT

public:
    explicit FileController(MainWindow &window);
    ~FileController() override;

    void newFile();
    void openFile();
    void save();
    void saveAs();
    void reload();
    // Files dropped on the window: the first that opens.
    void openFiles(const QStringList &paths);
    // Opens `path` (a recent file's code page given in place of the file name's) and shows
    // it; false when it is of no kind that opens or holds no strings. Errors propagate.
    bool open(const QString &path, std::optional<int> codePage = std::nullopt);
    // Saves under `path`, asking first when the code page cannot hold every character, and
    // when `path` is the current file and it changed or went on disk since it was read.
    void saveTo(const QString &path);
    // The answers to the offer of another reading, kept with the file's recent entry so that
    // it opens so from then on. readAgainIn() reads the current file again in `codePage`,
    // once unsaved changes are saved or let go; false when the user kept them or nothing
    // was read.
    bool readAgainIn(int codePage);
    void keepCodePage();

    // True when the table may be replaced or the window closed: it is not modified, or the
    // user saved it or let the changes go. Asks Save, Discard or Cancel when it is modified.
    bool mayDiscardChanges();
    // Saves as Ctrl+S does; true when the table was saved.
    bool saveTable();
    // The copies of unsaved tables that windows which did not close left behind, listed to
    // restore one into this window (asking first when its table is modified), discard some
    // or keep them for later; false when there are none.
    bool offerRecoveryCopies();
    // File > Restore unsaved strings: the same list, or a note that it is empty.
    void restoreUnsavedStrings();
    // Before the program ends on an error: the unsaved changes go into the recovery copy
    // (and the user hears where), or, where it cannot be written, the user is asked as on
    // closing. False when the user chose to go on.
    bool keepChangesBeforeEnding();
    // The bar that tells of a change on disk, shown and answered here.
    void connectDiskChangeBar(DiskChangeBar &bar);

    // File > Open recent, kept in the settings file `path` (the program's own at first).
    void connectRecentMenu();
    void setRecentFilesSettings(const QString &path);
    const RecentFiles &recentFiles() const { return *m_recentFiles; }
    void openRecentFile(int index);
    void clearRecentFiles();

    // Where the dialogs that ask for a name to save under start.
    QString saveDialogDirectory() const;
    // String numbers for a note: the first few, then an ellipsis.
    static QString numberList(const std::vector<std::size_t> &numbers);

private:
    // Says in the status bar what a read or a save of `path` lost or how it read the file.
    // `done`, when given, comes first: what the command did.
    void showFileNotes(const FileNotes &notes, const QString &path, const QString &done = {});
    QString notLoadedMessage(const QString &path) const;
    // The question before a save that loses what `message` says: true to save anyway; Show
    // the first makes `firstString` current and saves nothing.
    bool confirmLoss(const QString &message, std::size_t firstString);
    // Before a save over the current file: true to write it; false when the user chose
    // another name (and saved there or not) or nothing.
    bool confirmSaveOverDiskChange();
    void showDiskChange();
    // Save, Discard or Cancel for a modified table; true when it was saved or let go.
    bool askSaveOrDiscard(const QString &question);
    void rememberFile(const QString &path, bool chosen = false);
    // The bar's offer for the file just read, unless its code page is the one chosen for it.
    void offerReading(const QString &path);
    void fillRecentMenu();
    void writeRecentFiles();

    MainWindow &m_window;
    TableDocument &m_document;
    std::unique_ptr<RecentFiles> m_recentFiles;
    QString m_recentFilesSettings;
    DiskChangeBar *m_diskChangeBar = nullptr;
};

} // namespace mhs
