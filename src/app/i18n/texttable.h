#pragma once

#include "languageswitch.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace mhs {

// Texts that no widget holds (messages, step names, tooltips), by catalogue identifier:
// their English until the interface language gives a translation.
class TextTable
{
public:
    struct Entry
    {
        const char *identifier;
        const char *english;
    };

    explicit TextTable(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    // Hands every text to a language switch, in the table's order; `changed` runs after each
    // translation is taken, so that what shows the text can show it anew.
    void appendTo(QList<TranslatableText> &texts, const std::function<void()> &changed);
    // The text in the interface language; the identifier itself for one not in the table.
    QString text(const char *identifier) const;

private:
    std::vector<Entry> m_entries;
    QHash<QString, QString> m_translated;
};

} // namespace mhs
