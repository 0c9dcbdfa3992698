#pragma once

#include <QObject>
#include <QString>

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace mhs {

class StringTableModel;

// What a recovery copy holds: the table's strings and the file and code page they belong to.
struct RecoveredTable
{
    std::vector<std::string> texts;
    QString file;
    int codePage = 0;
};

// The copy of a modified table that a crash must not take with it: a strings data file in
// UTF-8 (the bytes as they are), recovery.dat, beside recovery.txt with the string count,
// the code page and the current file's name, in one directory. The table is read into the
// file's image a slice at a time from the event loop, so that the window never stops for
// long, and written on a worker thread; a change to the table while it is read starts the
// reading again.
class RecoveryCopy : public QObject
{
    Q_OBJECT

public:
    explicit RecoveryCopy(const StringTableModel &model, QObject *parent = nullptr);
    ~RecoveryCopy() override;

    void setDirectory(const QString &directory) { m_directory = directory; }
    const QString &directory() const { return m_directory; }

    // Starts a copy of the table as it is now; one already under way starts over.
    void save(const QString &file, int codePage);
    // True while a copy is being read or written.
    bool busy() const;
    // Waits until a copy under way is on disk (or failed).
    void waitUntilWritten();

    bool exists() const;
    std::optional<RecoveredTable> read() const;
    // Removes the copy; one under way is dropped first.
    void remove();

Q_SIGNALS:
    // A copy is on disk.
    void written();

private:
    QString dataPath() const;
    QString infoPath() const;
    void readSlice();
    void finishWriting();

    const StringTableModel &m_model;
    QString m_directory;
    // The copy being read from the table.
    bool m_reading = false;
    std::size_t m_next = 0;
    std::vector<std::string> m_pieces; // the file's image as read so far
    std::string m_info;
    quint64 m_changes = 0; // notices of change from the model
    quint64 m_changesAtStart = 0;
    std::future<void> m_writing;
};

} // namespace mhs
