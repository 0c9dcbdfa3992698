/*
 * Turns the list of recent files into one settings value and back, and keeps it free of duplicates
 * and within its capacity.
 */
#include "recentfiles.h"

#include <QStringList>
#include <QUrl>

namespace mhs {

RecentFiles::RecentFiles(const QString &setting)
{
    for (const QString &entry : setting.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        bool isNumber = false;
        // Without a colon the index is -1, so left() gives the whole entry; the test for colon > 0
        // below rejects it.
        const int codePage = entry.left(colon).toInt(&isNumber);
        const QString path = QUrl::fromPercentEncoding(entry.mid(colon + 1).toUtf8());
        // A damaged entry is passed over; the others still count.
        if (colon > 0 && isNumber && !path.isEmpty() && m_files.size() < Capacity)
            m_files.append({path, codePage});
    }
}

void RecentFiles::add(const QString &path, int codePage)
{
    remove(path);
    m_files.prepend({path, codePage});
    while (m_files.size() > Capacity)
        m_files.removeLast();
}

void RecentFiles::remove(const QString &path)
{
    // Paths are compared exactly, letter case included.
    m_files.removeIf([&](const RecentFile &file) { return file.path == path; });
}

QString RecentFiles::toSetting() const
{
    QStringList entries;
    // With code page 1252, C:\a|b.dat becomes 1252:C%3A\a%7Cb.dat, so splitting at the first colon
    // and at each bar stays unambiguous.
    for (const RecentFile &file : m_files)
        entries.append(QString::number(file.codePage) + QLatin1Char(':') +
                       QString::fromLatin1(QUrl::toPercentEncoding(file.path, "/\\ ._-~()")));
    return entries.join(QLatin1Char('|'));
}

} // namespace mhs
