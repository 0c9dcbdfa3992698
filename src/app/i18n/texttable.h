#pragma once

#include "languageswitch.h"
#include "pluralrule.h"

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
        // A message with a count: its English plural ("%1 strings"), english the singular.
        const char *plural = nullptr;
    };

    explicit TextTable(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    // Hands every text to a language switch, in the table's order; `changed` runs after each
    // translation is taken, so that what shows the text can show it anew.
    void appendTo(QList<TranslatableText> &texts, const std::function<void()> &changed);
    // The text in the interface language; the identifier itself for one not in the table.
    QString text(const char *identifier) const;
    // A message with a count in the form the language gives `n`, %1 not yet replaced.
    QString plural(const char *identifier, unsigned long long n) const;

private:
    const Entry *entry(const char *identifier) const;

    std::vector<Entry> m_entries;
    QHash<QString, QString> m_translated;
    QHash<QString, QStringList> m_translatedForms;
    PluralRule m_rule;
};

} // namespace mhs
