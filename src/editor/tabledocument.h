#pragma once

#include "documentfiles.h"
#include "fileio.h"
#include "findreplace.h"
#include "recoverycopy.h"
#include "recoverystore.h"
#include "stringtable.h"
#include "translationimport.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace mhs {

class History;
class RecoveryCopy;
class StringTableModel;
class TranslatorView;

// The string table being edited, with all that belongs to it and none of the window: the
// model the grid shows, its history (every change is a step pushed there, typing included),
// the current file with its kind and the code page it was read with, the code page in force,
// the reference and the checks against it, and the recovery copy. Its commands return what
// they did or throw (FileError and the like) and never ask the user: the window asks first,
// then calls them, and shows what the signals say.
class TableDocument : public QObject
{
    Q_OBJECT

public:
    explicit TableDocument(QObject *parent = nullptr);
    ~TableDocument() override;

    StringTableModel *model() const { return m_model; }
    const StringTable &table() const;
    History *history() const { return m_history; }
    TranslatorView &translatorView() const { return *m_view; }
    RecoveryCopy &recoveryCopy() const { return *m_recoveryCopy; }

    // The current file, as an absolute path; empty for a table of no file (New, a template
    // export).
    const QString &filePath() const { return m_filePath; }
    FileKind fileKind() const;
    bool isModified() const;

    // The current file on disk against the state it had when it was last read or saved
    // (remembered then: device, inode, size, modification time); None without a file.
    FileChange diskChange() const;
    // The table stays as it is over a change on disk that fileChangedOnDisk told (Keep
    // mine): only a further change tells again. A save still asks, the file being another
    // than the one read.
    void keepOverDiskChange();
    // Looks at the current file now, as the watch on it does: fileChangedOnDisk when it is
    // not as last told. For file systems whose changes no watch sees.
    void checkDisk();

    // The code page in force: the table is read and saved with it. A number the user sets
    // forgets the file whose name set the one before.
    int codePage() const { return m_codePage; }
    void setCodePage(int number);
    // What the last read of the current file was made with: its code page, none for text and
    // CSV (UTF-8), and the earlier file whose name's language code set that code page, when
    // the file's own name has none. Nothing read: `read` is false.
    struct ReadWith
    {
        bool read = false;
        std::optional<int> codePage;
        QString setBy;
    };
    const ReadWith &readWith() const { return m_readWith; }

    // Files. open() reads a strings data, text or CSV file into the table (a strings data file
    // in `codePage` when given, else in the one its name gives, else in the one in force);
    // false when the file is of no such kind or holds no strings, the table then as it was.
    bool open(const QString &path, std::optional<int> codePage = std::nullopt,
              FileNotes *notes = nullptr);
    // The current file read again with the code page in force, whatever its name says.
    bool reload(FileNotes *notes = nullptr);
    // The default table of a new file, without a file.
    void newTable();
    // Writes the table under `path` in the format its extension names. A strings data, text
    // or CSV file becomes the current file and the saved state; a template (.pot, or .po for
    // a catalogue to start from) is an export, not the table's file: the table keeps its
    // file and its changes. Nothing written: the table stays as it was.
    SaveResult saveAs(const QString &path, Unencodables unencodables = Unencodables::Refuse);

    // The reference: the language the translation is made from, read in the code page its
    // name gives (a strings data file) or the one in force, and kept with the current file in
    // the settings file. restoreReference() opens the one kept with the current file, or
    // closes the one of another file.
    void openReference(const QString &path);
    void closeReference();
    void restoreReference();
    bool hasReference() const;
    const StringTable *reference() const;
    void setReferenceSettingsFile(const QString &path) { m_referenceSettingsFile = path; }
    QString referenceSettingsFile() const;

    // A new version of the source: the table, a translation of the reference (the old
    // source, with the same numbering), is carried over to the strings of the file `path`,
    // aligned with the old source string by string (SourceUpdate), and that file becomes the
    // reference; the strings whose source changed under a carried translation are marked.
    // One step of the history named `stepName`. The new source is read as openReference()
    // reads. Nothing read (no strings in the file): nothing, and all stays as it was. Throws
    // std::logic_error without a reference or with a table of another length than it.
    struct SourceUpdateCounts
    {
        std::size_t kept = 0;
        std::size_t moved = 0;
        std::size_t changed = 0;
        std::size_t added = 0;
        std::size_t removed = 0;
    };
    std::optional<SourceUpdateCounts> updateSource(const QString &path, const QString &stepName);

    // Changes of the table, each one step of the history.
    // An empty string inserted with number `row`.
    void insertString(int row);
    void deleteString(int row);
    // False when either is no string of the table.
    bool moveString(int from, int to);
    // A key typed into string `row` in the grid's edit `edit`: the steps of one edit merge
    // into one. `length` (the table's length with the text) only when the edit goes back to
    // where it began.
    void typeText(int row, std::string text, quint64 edit, int length = -1);
    // The edit has ended: the ligatures typed as pairs are split, as part of its step.
    void finishTyping(int row, quint64 edit);
    // New texts for some strings (ascending), one step named `stepName`; with `length` above
    // the table's, the step lengthens the table to it first.
    void changeTexts(std::vector<StringChange> changes, const QString &stepName, int length = -1);
    struct Replaced
    {
        std::size_t occurrences = 0;
        std::size_t strings = 0;
    };
    Replaced replace(int row, const std::string &findText, const std::string &replacement,
                     bool matchCase);
    Replaced replaceAll(const std::string &findText, const std::string &replacement,
                        bool matchCase);
    // The steps of the history; the string to show after the step, -1 when there was none.
    int undo();
    int redo();

    // The next string holding `findText` after string `from` (before it, backwards; from the
    // start or the end without one), in the texts, in the reference or in both.
    std::optional<std::size_t> find(std::optional<std::size_t> from, bool forward,
                                    const std::string &findText, bool matchCase, bool inTexts,
                                    bool inReference) const;

    // Translations. The table whose texts a catalogue's msgids are checked against: the
    // reference when one is open, else the table itself.
    const StringTable &translationSource() const;
    struct TranslationPreview
    {
        TranslationImportCounts counts;
        std::vector<StringChange> changes;
        // Translations whose printf directives differ from their source's, ascending.
        std::vector<std::size_t> placeholderStrings;
    };
    // What applying `entries` would change, the table as it is.
    TranslationPreview previewTranslation(const std::vector<PoEntry> &entries,
                                          bool applyFuzzy) const;
    // The changes of a preview, one step of the history named `stepName`. Without a
    // reference the table was its own source and is now its translation into `language`: it
    // leaves the source's file, so that no Save writes it over the source, and the name of
    // the translation is proposed instead (proposedPath()).
    void importTranslation(std::vector<StringChange> changes, const QString &stepName,
                           const QString &language = QString());
    // Where a table of no file is proposed to be saved: an import's translation beside its
    // source; empty otherwise.
    const QString &proposedPath() const { return m_proposedPath; }
    // A catalogue written from `source` and the table.
    TranslationExport exportTranslation(const QString &path, const StringTable &source) const;

    // The recovery copy, this document's own among those of other windows: written every few
    // minutes while the table is modified, removed once it is saved or its changes are let
    // go, and offered at the next start after a crash.
    void setRecoveryDirectory(const QString &directory);
    void saveRecoveryCopy();
    // Writes the copy before it returns, for a program about to end; throws FileError.
    void saveRecoveryCopyNow();
    bool hasRecoveryCopy() const;
    // The copies of windows that ended without removing theirs, claimed for this one to
    // offer; throws FileError when the folder of copies is unsafe to read.
    std::vector<RecoveryStore::DeadCopy> deadRecoveryCopies() const;
    // Puts the copy's table in place of this one, still to be saved, and makes the copy this
    // document's own. The table has no file until saved under a name the user gives; the
    // copy's file is restoredFrom(). Throws FileError when the copy cannot be read.
    void restoreRecoveryCopy(RecoveryStore::DeadCopy copy);
    // The file a restored table was a copy of, until the table is saved or another is read.
    const QString &restoredFrom() const { return m_restoredFrom; }
    void discardRecoveryCopy();
    // The periodic copies stop (the window closes).
    void stopRecoveryCopies();

Q_SIGNALS:
    void fileChanged(const QString &path);
    void modifiedChanged(bool modified);
    void codePageChanged(int number);
    // The reference came or went.
    void referenceChanged(bool open);
    // The current file was changed or deleted on disk (diskChange() says which), or is back
    // as it was read (None).
    void fileChangedOnDisk();
    // A recovery copy could not be written: the error's text.
    void recoveryCopyFailed(const QString &message);

private:
    void replaceTable(StringTable table);
    // A reference file read as openReference() reads it, with the code page it was read in.
    std::optional<std::pair<StringTable, int>> readReference(const QString &path) const;
    void setFile(const QString &path);
    void applyCodePage(int number);
    void rememberRead(const QString &path);
    void rememberDiskState(const FileIdentity &identity);
    RecoveryCopy::Origin recoveryOrigin() const;
    void push(class TableCommand *step);
    Matching matchingFor(bool matchCase) const;

    StringTableModel *m_model = nullptr;
    History *m_history = nullptr;
    TranslatorView *m_view = nullptr;
    RecoveryCopy *m_recoveryCopy = nullptr;
    QTimer *m_recoveryTimer = nullptr;
    QString m_filePath;
    QString m_proposedPath;
    int m_codePage;
    // The file whose name's language code set the code page in force, until the user sets
    // another.
    QString m_codePageSetBy;
    ReadWith m_readWith;
    QString m_restoredFrom;
    // The current file as read or saved last, and as last told.
    FileIdentity m_readIdentity;
    FileIdentity m_toldIdentity;
    QFileSystemWatcher *m_watcher = nullptr;
    QString m_referenceSettingsFile;
};

} // namespace mhs
