#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace mhs {

// A file opened or saved, with the code page it was read or written with, and whether the
// user chose that code page for it when detection offered another reading.
struct RecentFile
{
    QString path;
    int codePage = 0;
    bool chosen = false;

    bool operator==(const RecentFile &other) const
    {
        return path == other.path && codePage == other.codePage && chosen == other.chosen;
    }
};

// The last files opened or saved, newest first, each once. Kept in the settings file as one
// value: "codepage:path" entries joined by "|", the paths percent-encoded so that neither
// mark can occur in them; a chosen code page is marked "codepage!:path".
class RecentFiles
{
public:
    static constexpr qsizetype Capacity = 8;

    RecentFiles() = default;
    explicit RecentFiles(const QString &setting);

    const QList<RecentFile> &files() const { return m_files; }
    bool isEmpty() const { return m_files.isEmpty(); }
    // Puts the file first, dropping its older entry and the oldest beyond the capacity. The
    // entry stays chosen while its code page stays the same; `chosen` makes it so.
    void add(const QString &path, int codePage, bool chosen = false);
    // The code page chosen for the file, if any.
    std::optional<int> chosenCodePage(const QString &path) const;
    void remove(const QString &path);
    void clear() { m_files.clear(); }

    QString toSetting() const;

    // The settings key.
    static QString key() { return QStringLiteral("RecentFiles"); }

private:
    QList<RecentFile> m_files;
};

} // namespace mhs
