#pragma once

#include "recoverystore.h"

#include <QObject>
#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mhs {

class StringTableModel;

// The window's copy of a modified table that a crash must not take with it, one per window
// in the folder of copies (see RecoveryStore). The table is read into the copy's image a
// slice at a time from the event loop, so that the window never stops for long, and written
// on a worker thread; a change to the table while it is read starts the reading again.
class RecoveryCopy : public QObject
{
    Q_OBJECT

public:
    explicit RecoveryCopy(const StringTableModel &model, QObject *parent = nullptr);
    ~RecoveryCopy() override;

    // The folder of copies; a copy written in the folder before stays there.
    void setDirectory(const QString &directory);
    QString directory() const;

    // What the copy says of the table: its file (or, for a table not yet saved, the one it
    // was restored from), its code page and its reference.
    struct Origin
    {
        QString file;
        int codePage = 0;
        QString reference;
    };
    // Starts a copy of the table as it is now; one already under way starts over.
    void save(const Origin &origin);
    // Writes the copy of the table as it is now before it returns; throws FileError.
    void saveNow(const Origin &origin);
    // True while a copy is being read or written.
    bool busy() const;
    // Waits until a copy under way is on disk (or failed).
    void waitUntilWritten();

    bool exists() const;
    // The copy's file; empty before the first copy.
    QString path() const;
    std::optional<RecoveredTable> read() const;
    // Removes this window's copy; one under way is dropped first.
    void remove();

    // The copies of windows that ended without removing theirs, claimed for this window to
    // offer; a copy taken with adopt() becomes this window's own.
    std::vector<RecoveryStore::DeadCopy> claimDeadCopies() const;
    void adopt(RecoveryStore::DeadCopy copy);

Q_SIGNALS:
    // A copy is on disk.
    void written();
    // A copy could not be written: the error's text.
    void failed(const QString &message);

private:
    void readSlice();
    void finishWriting();
    std::vector<std::string> wholeImage() const;

    const StringTableModel &m_model;
    std::unique_ptr<RecoveryStore> m_store;
    // The copy being read from the table.
    bool m_reading = false;
    std::size_t m_next = 0;
    std::vector<std::string> m_pieces; // the copy's image as read so far
    RecoveryInfo m_info;
    quint64 m_changes = 0; // notices of change from the model
    quint64 m_changesAtStart = 0;
    std::future<void> m_writing;
};

} // namespace mhs
