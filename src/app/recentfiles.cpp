/*
 * Keeps a short list of files with their code pages and turns it to and from a single settings
 * string. Entries are written in list order and read back in that order, so newest first survives
 * a restart.
 */
#include "recentfiles.h"

#include <QStringList>
#include <QUrl>

namespace mhs {

RecentFiles::RecentFiles(const QString &setting)
{
    for (const QString &entry : setting.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Without a colon the index is -1 and left() gives the whole entry; the `colon > 0` test
        // below then rejects it.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        QString number = entry.left(colon);
        const bool chosen = number.endsWith(QLatin1Char('!'));
        if (chosen)
            number.chop(1);
        bool isNumber = false;
        const int codePage = number.toInt(&isNumber);
        const QString path = QUrl::fromPercentEncoding(entry.mid(colon + 1).toUtf8());
        // A damaged entry is passed over; the others still count.
        if (colon > 0 && isNumber && !path.isEmpty() && m_files.size() < Capacity)
            m_files.append({path, codePage, chosen});
    }
}

void RecentFiles::add(const QString &path, int codePage, bool chosen)
{
    // Must come before remove(), which drops the entry that remembers the choice. A file chosen as
    // 1251 and added again as 1251 stays chosen; added as 850 it does not.
    chosen = chosen || chosenCodePage(path) == codePage;
    remove(path);
    m_files.prepend({path, codePage, chosen});
    while (m_files.size() > Capacity)
        m_files.removeLast();
}

void RecentFiles::remove(const QString &path)
{
    m_files.removeIf([&](const RecentFile &file) { return file.path == path; });
}

std::optional<int> RecentFiles::chosenCodePage(const QString &path) const
{
    for (const RecentFile &file : m_files) {
        if (file.path == path && file.chosen)
            return file.codePage;
    }
    return std::nullopt;
}

QString RecentFiles::toSetting() const
{
    QStringList entries;
    // For example, C:\a|b.txt chosen as 1251 becomes 1251!:C%3A\a%7Cb.txt.
    for (const RecentFile &file : m_files)
        entries.append(QString::number(file.codePage) +
                       (file.chosen ? QStringLiteral("!:") : QStringLiteral(":")) +
                       QString::fromLatin1(QUrl::toPercentEncoding(file.path, "/\\ ._-~()")));
    return entries.join(QLatin1Char('|'));
}

} // namespace mhs
