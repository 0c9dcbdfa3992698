/*
 * Keeps the translations of table texts apart from their English, so a switch overwrites one entry
 * per identifier and a lookup tries the translation first, then the table.
 */
#include "texttable.h"

#include <cstring>

namespace mhs {

void TextTable::appendTo(QList<TranslatableText> &texts, const std::function<void()> &changed)
{
    for (const Entry &entry : m_entries) {
        const QString identifier = QLatin1String(entry.identifier);
        // The closure holds this table's address, so the table must stay in place for as long as
        // the texts list is used.
        texts.append({{identifier, QString::fromUtf8(entry.english)},
                      [this, identifier, changed](const QString &translated) {
                          m_translated.insert(identifier, translated);
                          if (changed)
                              changed();
                      }});
    }
}

QString TextTable::text(const char *identifier) const
{
    const QString key = QLatin1String(identifier);
    if (const auto found = m_translated.constFind(key); found != m_translated.constEnd())
        return *found;
    for (const Entry &entry : m_entries) {
        if (std::strcmp(entry.identifier, identifier) == 0)
            return QString::fromUtf8(entry.english);
    }
    return key;
}

} // namespace mhs
