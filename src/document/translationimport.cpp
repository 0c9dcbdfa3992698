/*
 * Turns the entries of a gettext catalogue into a translated string table, and reads a language
 * code from a catalogue's file name. Each usable entry is first resolved to string numbers,
 * through its references while these still fit the source, otherwise through a hash index of the
 * source texts. The translations chosen are only pointed at until all entries have been seen; then
 * the result table is built in one pass in string order. Counting and the code page check come
 * last, since they read that finished table.
 */
#include "translationimport.h"

#include "codepage.h"
#include "fileio.h"
#include "parallel.h"
#include "potformat.h"
#include "stringcodec.h"
#include "utf8.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace mhs {

namespace {

// The strings of a table found by their text: one hash lookup, then the group of equal
// texts. Built once per import.
class TextIndex
{
public:
    explicit TextIndex(const StringTable &texts) : m_texts(texts), m_groups(groupEqualTexts(texts))
    {
        // A power of two, so that a mask can replace the modulo, and at least twice the number of
        // distinct texts, so that every probe meets a free slot and ends. 100 distinct texts give
        // 256 slots.
        std::size_t capacity = 16;
        while (capacity < 2 * m_groups.firsts.size())
            capacity *= 2;
        m_mask = capacity - 1;
        m_slots.assign(capacity, NoNextString);
        // Only the first string of each group takes a slot. These texts all differ, so inserting
        // needs no comparison.
        for (const std::size_t first : m_groups.firsts) {
            std::size_t at = m_hash(texts[first]) & m_mask;
            while (m_slots[at] != NoNextString)
                at = (at + 1) & m_mask;
            m_slots[at] = first;
        }
    }

    // The first string with this text, or NoNextString.
    std::size_t find(std::string_view text) const
    {
        for (std::size_t at = m_hash(text) & m_mask; m_slots[at] != NoNextString;
             at = (at + 1) & m_mask) {
            if (m_texts[m_slots[at]] == text)
                return m_slots[at];
        }
        return NoNextString;
    }
    std::size_t next(std::size_t string) const { return m_groups.next[string]; }

private:
    // Held by reference: the table must outlive the index and stay unchanged.
    const StringTable &m_texts;
    StringGroups m_groups;
    std::vector<std::size_t> m_slots;
    std::size_t m_mask = 0;
    std::hash<std::string_view> m_hash;
};

// The bounds are tested first, as a reference from a catalogue may lie past the end of the table.
bool holdsText(const StringTable &source, std::size_t number, const std::string &text)
{
    return number < source.size() && source[number] == text;
}

} // namespace

TranslationImport applyTranslation(const StringTable &source, const std::vector<PoEntry> &entries,
                                   const TranslationImportOptions &options, const StringTable *onto)
{
    TranslationImport result;
    TranslationImportCounts &counts = result.counts;
    const TextIndex index(source);
    // The translation each string got first; later different ones are conflicts.
    std::vector<const std::string *> given(source.size(), nullptr);
    std::vector<bool> conflicting(source.size(), false);
    std::vector<std::size_t> targets;

    for (const PoEntry &entry : entries) {
        if (entry.isHeader() || entry.obsolete)
            continue;
        if (entry.plural) {
            ++counts.plural;
            continue;
        }
        // Tested before the fuzzy flag, so that a fuzzy entry without a translation isn't counted
        // as fuzzy.
        if (entry.msgstr.empty())
            continue;
        if (entry.fuzzy) {
            ++counts.fuzzy;
            if (!options.applyFuzzy)
                continue;
        }
        targets.clear();
        // One reference that no longer holds the msgid discards them all. An entry without
        // references also goes by its text, and counts as moved if that is found.
        const bool referencesHold =
            !entry.references.empty() &&
            std::all_of(entry.references.begin(), entry.references.end(),
                        [&](std::size_t number) { return holdsText(source, number, entry.msgid); });
        if (referencesHold) {
            targets = entry.references;
        } else {
            // The source changed since the template: the text, wherever it is now.
            for (std::size_t i = index.find(entry.msgid); i != NoNextString; i = index.next(i))
                targets.push_back(i);
            if (targets.empty()) {
                ++counts.stale;
                continue;
            }
            ++counts.moved;
        }
        // The first translation in catalogue order wins. The flag lists a string once, however
        // many later entries disagree.
        for (const std::size_t target : targets) {
            if (!given[target]) {
                given[target] = &entry.msgstr;
            } else if (*given[target] != entry.msgstr && !conflicting[target]) {
                conflicting[target] = true;
                result.conflictStrings.push_back(target);
            }
        }
    }
    // Conflicts were found in entry order, not by string number.
    std::sort(result.conflictStrings.begin(), result.conflictStrings.end());
    counts.conflicts = result.conflictStrings.size();

    // Each string is copied once: its translation, else the text it starts from.
    const StringTable &base = onto ? *onto : source;
    result.texts.reserve(std::max(base.size(), source.size()), 0);
    // Runs over the longer table: with 3 source strings and 5 in the base, strings 3 and 4 are
    // copied from the base. One append per number keeps the numbering, which the check below
    // relies on.
    for (std::size_t i = 0; i < std::max(base.size(), source.size()); ++i) {
        if (i < source.size() && given[i])
            result.texts.append(*given[i]);
        else
            result.texts.append(i < base.size() ? base[i] : source[i]);
    }
    std::optional<StringCodec> codec;
    if (options.codePage && !isUtf8CodePage(*options.codePage))
        codec.emplace(*options.codePage);
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!given[i])
            continue;
        ++counts.translated;
        // What the code page cannot hold does not come back from it unchanged.
        if (codec && codec->decode(codec->encode(result.texts[i])) != result.texts[i])
            result.unencodableStrings.push_back(i);
    }
    counts.untranslated = source.size() - counts.translated;
    counts.unencodable = result.unencodableStrings.size();
    return result;
}

TranslationImport importTranslationFile(const StringTable &source, const std::string &poPath,
                                        const TranslationImportOptions &options,
                                        const StringTable *onto)
{
    // Checked before the catalogue is read, so an unsupported code page is reported first.
    if (options.codePage && !isCodePageSupported(*options.codePage))
        throw UnsupportedCodePageError(*options.codePage);
    return applyTranslation(source, readPoFile(poPath), options, onto);
}

// "po/mhstrings.pt_BR.po" is cut to "pt_BR"; two small letters, then "_" and two capitals, reach
// its end, so it is returned.
std::string languageForPoPath(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    name = name.substr(0, dot);
    // "mhstrings.fr" names its language after the last dot.
    if (const std::size_t inner = name.rfind('.'); inner != std::string_view::npos)
        name = name.substr(inner + 1);
    // ll, lll, ll_CC, ll@variant: the shapes of gettext's language codes.
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::size_t at = 0;
    while (at < name.size() && lower(name[at]))
        ++at;
    if (at < 2 || at > 3)
        return {};
    if (at < name.size() && name[at] == '_') {
        // The length test comes first and keeps both reads inside the name: "pt_B" has 4
        // characters where 5 are needed.
        if (name.size() < at + 3 || !upper(name[at + 1]) || !upper(name[at + 2]))
            return {};
        at += 3;
    }
    if (at < name.size() && name[at] == '@') {
        ++at;
        const std::size_t start = at;
        while (at < name.size() && lower(name[at]))
            ++at;
        if (at == start)
            return {};
    }
    // Anything left over rejects the whole name: "fr-old" stops at 2 of 6.
    return at == name.size() ? std::string(name) : std::string();
}

} // namespace mhs
