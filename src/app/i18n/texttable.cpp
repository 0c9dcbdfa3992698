/*
 * Keeps the translations of a fixed list of texts and falls back to their English. appendTo()
 * supplies callbacks through which a language switch stores its results here; text() and plural()
 * then read them by identifier. Messages with a count keep a list of forms, and one plural rule
 * serves them all.
 */
#include "texttable.h"

#include <cstring>

namespace mhs {

void TextTable::appendTo(QList<TranslatableText> &texts, const std::function<void()> &changed)
{
    for (const Entry &entry : m_entries) {
        const QString identifier = QLatin1String(entry.identifier);
        if (entry.plural) {
            TranslatableText text{
                {identifier, QString::fromUtf8(entry.english), QString::fromUtf8(entry.plural)},
                {}};
            // The callbacks hold this table's address, so it must neither move nor be destroyed
            // while they can still run.
            text.applyPlural = [this, identifier, changed](const QStringList &forms,
                                                           const QString &pluralForms) {
                // An empty list replaces earlier forms too, which returns plural() to English.
                m_translatedForms.insert(identifier, forms);
                m_rule = PluralRule(pluralForms);
                // Runs once per entry, so entries later in the table still hold their previous
                // texts at this point.
                if (changed)
                    changed();
            };
            texts.append(text);
            continue;
        }
        texts.append({{identifier, QString::fromUtf8(entry.english)},
                      [this, identifier, changed](const QString &translated) {
                          m_translated.insert(identifier, translated);
                          if (changed)
                              changed();
                      }});
    }
}

const TextTable::Entry *TextTable::entry(const char *identifier) const
{
    for (const Entry &entry : m_entries) {
        if (std::strcmp(entry.identifier, identifier) == 0)
            return &entry;
    }
    return nullptr;
}

QString TextTable::plural(const char *identifier, unsigned long long n) const
{
    const QStringList forms = m_translatedForms.value(QLatin1String(identifier));
    if (!forms.isEmpty()) {
        const int index = m_rule.index(n);
        // The list may be shorter than the rule's count: index 2 with two forms gives the first.
        return forms.at(index < forms.size() ? index : 0);
    }
    // English: the singular for one, else the plural.
    const Entry *found = entry(identifier);
    if (!found)
        return QLatin1String(identifier);
    return QString::fromUtf8(n == 1 || !found->plural ? found->english : found->plural);
}

QString TextTable::text(const char *identifier) const
{
    const QString key = QLatin1String(identifier);
    // Finding the key, rather than testing for empty text, lets a stored empty string count as the
    // text.
    if (const auto found = m_translated.constFind(key); found != m_translated.constEnd())
        return *found;
    const Entry *found = entry(identifier);
    return found ? QString::fromUtf8(found->english) : key;
}

} // namespace mhs
