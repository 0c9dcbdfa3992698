#include "translationimport.h"

#include "codepage.h"
#include "fileio.h"
#include "parallel.h"
#include "pathparts.h"
#include "potformat.h"
#include "russian.h"
#include "stringcodec.h"
#include "translationchecks.h"
#include "utf8.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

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

// The string that a "guitext:N" context names, or nothing for any other context.
std::optional<std::size_t> contextString(const std::optional<std::string> &context)
{
    constexpr std::string_view prefix = "guitext:";
    if (!context || context->size() <= prefix.size() ||
        std::string_view(*context).substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::size_t number = 0;
    const char *begin = context->data() + prefix.size();
    const char *end = context->data() + context->size();
    const auto [ptr, ec] = std::from_chars(begin, end, number);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return number;
}

// What the entries give each string: a plain entry's translation, and one of an entry with
// the string's own context, which comes first. The first entry of each kind wins. The texts
// given are kept here, once each, so that the entries need not be.
struct Given
{
    // Claimed by an entry with its context: an empty text keeps the string as it is.
    static constexpr std::uint32_t Kept = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t None = 0;

    StringTable texts; // text k is given as k + 1
    std::vector<std::uint32_t> plain;
    std::vector<std::uint32_t> own;
    std::vector<bool> conflicting;
    std::vector<std::size_t> conflicts;
    std::uint32_t current = None; // the text of the entry being applied, once kept

    explicit Given(std::size_t count) : plain(count, None), own(count, None), conflicting(count) {}
    std::string_view text(std::uint32_t given) const
    {
        return given == Kept ? std::string_view() : texts[given - 1];
    }
    void give(std::vector<std::uint32_t> &kind, std::size_t target, std::string_view text,
              bool kept)
    {
        if (kind[target] == None) {
            if (kept) {
                kind[target] = Kept;
                return;
            }
            if (current == None) {
                texts.append(text);
                current = static_cast<std::uint32_t>(texts.size());
            }
            kind[target] = current;
        } else if (this->text(kind[target]) != text && !conflicting[target]) {
            conflicting[target] = true;
            conflicts.push_back(target);
        }
    }
    // The translation of string i, or nothing.
    std::optional<std::string_view> of(std::size_t i) const
    {
        if (own[i] != None) {
            if (own[i] == Kept)
                return std::nullopt;
            return text(own[i]);
        }
        if (plain[i] != None)
            return text(plain[i]);
        return std::nullopt;
    }
};

// The import, an entry at a time, so that a catalogue read a piece at a time is never kept
// whole.
class Importer
{
public:
    Importer(const StringTable &source, const TranslationImportOptions &options)
        : m_source(source), m_options(options),
          m_lookAlikes(options.sourceCodePage == RussianCodePage),
          m_drawn(m_lookAlikes ? drawnTexts(source) : StringTable()),
          m_compared(m_lookAlikes ? m_drawn : source), m_given(source.size())
    {
    }

    void add(const PoEntry &entry)
    {
        TranslationImportCounts &counts = m_result.counts;
        if (entry.isHeader())
            return;
        // A context "guitext:N" names its string wherever the entry is: msgmerge makes such
        // entries obsolete (no template has their context), and a tool may drop references.
        const std::optional<std::size_t> named = contextString(entry.context);
        if (entry.obsolete && !named)
            return;
        if (entry.plural) {
            ++counts.plural;
            return;
        }
        // The empty text has nothing to translate: whatever an entry says of it (msgmerge
        // may have matched the header to it) is passed over.
        if (entry.msgid.empty()) {
            if (!entry.msgstr.empty())
                ++counts.emptySource;
            return;
        }
        const bool translated = !entry.msgstr.empty();
        if (translated && entry.fuzzy)
            ++counts.fuzzy;
        const bool applies = translated && (!entry.fuzzy || m_options.applyFuzzy);
        // An entry without a translation changes nothing, except that one with a string's
        // own context keeps that string from the plain entry, as gettext would.
        if (!applies && !named)
            return;

        std::vector<std::size_t> &targets = m_targets;
        targets.clear();
        if (m_lookAlikes)
            m_drawnMsgid = russianLookAlikesAsAscii(entry.msgid);
        const std::string &msgid = m_lookAlikes ? m_drawnMsgid : entry.msgid;
        const bool referencesHold =
            !entry.references.empty() &&
            std::all_of(entry.references.begin(), entry.references.end(),
                        [&](std::size_t number) { return holdsText(m_compared, number, msgid); });
        if (named) {
            // Its own string and those of its references while they hold its text; never
            // found by the text alone, which would spread a one-off translation.
            if (holdsText(m_compared, *named, msgid))
                targets.push_back(*named);
            if (referencesHold)
                targets.insert(targets.end(), entry.references.begin(), entry.references.end());
            if (targets.empty()) {
                ++counts.stale;
                return;
            }
        } else if (referencesHold) {
            targets = entry.references;
        } else {
            // The source changed since the template: the text, wherever it is now.
            // Built at the first such entry: a catalogue made from this source never needs it.
            if (!m_index)
                m_index.emplace(m_compared);
            for (std::size_t i = m_index->find(msgid); i != NoNextString; i = m_index->next(i))
                targets.push_back(i);
            if (targets.empty()) {
                ++counts.stale;
                return;
            }
            ++counts.moved;
        }
        m_given.current = Given::None;
        for (const std::size_t target : targets) {
            if (named)
                m_given.give(m_given.own, target, applies ? entry.msgstr : std::string(), !applies);
            else
                m_given.give(m_given.plain, target, entry.msgstr, false);
        }
    }

    TranslationImport finish(const StringTable *onto)
    {
        TranslationImport result = std::move(m_result);
        TranslationImportCounts &counts = result.counts;
        const StringTable &source = m_source;
        const Given &given = m_given;
        result.conflictStrings = std::move(m_given.conflicts);
        std::sort(result.conflictStrings.begin(), result.conflictStrings.end());
        counts.conflicts = result.conflictStrings.size();

        // Each string is copied once: its translation, else the text it starts from.
        const StringTable &base = onto ? *onto : source;
        result.texts.reserve(std::max(base.size(), source.size()), 0);
        for (std::size_t i = 0; i < std::max(base.size(), source.size()); ++i) {
            const std::optional<std::string_view> translation =
                i < source.size() ? given.of(i) : std::nullopt;
            if (translation)
                result.texts.append(*translation);
            else
                result.texts.append(i < base.size() ? base[i] : source[i]);
        }
        // The checks of the translated strings, in parts on their own threads, each with a
        // converter and checks of its own; the lists are joined in string order.
        constexpr std::size_t StringsPerPart = 65536;
        struct PartFindings
        {
            std::size_t translated = 0;
            std::vector<std::size_t> unencodable;
            std::vector<std::size_t> placeholders;
        };
        const std::size_t parts = std::max(std::size_t(1), partsFor(source.size(), StringsPerPart));
        const std::size_t perPart = (source.size() + parts - 1) / parts;
        std::vector<PartFindings> findings(parts);
        runPartsInto(findings, [&](std::size_t part, PartFindings &found) {
            std::optional<StringCodec> codec;
            if (m_options.codePage && !isUtf8CodePage(*m_options.codePage))
                codec.emplace(*m_options.codePage);
            TranslationCheckOptions checkOptions;
            checkOptions.textCodePage = m_options.codePage.value_or(0);
            const TranslationChecks checks(checkOptions);
            const std::size_t last = std::min(source.size(), (part + 1) * perPart);
            for (std::size_t i = part * perPart; i < last; ++i) {
                if (!given.of(i))
                    continue;
                ++found.translated;
                // What the code page cannot hold does not come back from it unchanged, or as
                // the game draws it (a Latin letter typed for a Russian look-alike comes back
                // as that).
                const std::string_view text = result.texts[i];
                if (codec && !codec->sameToGame(codec->decode(codec->encode(text)), text))
                    found.unencodable.push_back(i);
                // The editor's own placeholder check: a wrong printf directive can crash the
                // game.
                if (checks.check(text, source[i]).has(TranslationProblem::Placeholders))
                    found.placeholders.push_back(i);
            }
        });
        for (const PartFindings &found : findings) {
            counts.translated += found.translated;
            result.unencodableStrings.insert(result.unencodableStrings.end(),
                                             found.unencodable.begin(), found.unencodable.end());
            result.placeholderStrings.insert(result.placeholderStrings.end(),
                                             found.placeholders.begin(), found.placeholders.end());
        }
        counts.untranslated = source.size() - counts.translated;
        counts.unencodable = result.unencodableStrings.size();
        counts.placeholders = result.placeholderStrings.size();
        return result;
    }

private:
    // Under the Russian encoding the source is compared as the game draws it, with its
    // look-alike letters as the Latin letters they save as, and so is each msgid.
    static StringTable drawnTexts(const StringTable &source)
    {
        StringTable drawn;
        drawn.reserve(source.size(), 0);
        for (std::size_t i = 0; i < source.size(); ++i)
            drawn.append(russianLookAlikesAsAscii(source[i]));
        return drawn;
    }

    const StringTable &m_source;
    const TranslationImportOptions &m_options;
    const bool m_lookAlikes;
    const StringTable m_drawn;
    const StringTable &m_compared;
    std::optional<TextIndex> m_index;
    std::string m_drawnMsgid;
    Given m_given;
    TranslationImport m_result;
    std::vector<std::size_t> m_targets;
};

} // namespace

TranslationImport applyTranslation(const StringTable &source, const std::vector<PoEntry> &entries,
                                   const TranslationImportOptions &options, const StringTable *onto)
{
    Importer importer(source, options);
    for (const PoEntry &entry : entries)
        importer.add(entry);
    return importer.finish(onto);
}

TranslationImport importTranslationFile(const StringTable &source, const std::string &poPath,
                                        const TranslationImportOptions &options,
                                        const StringTable *onto)
{
    if (options.codePage && !isCodePageSupported(*options.codePage))
        throw UnsupportedCodePageError(*options.codePage);
    // The catalogue is read a piece at a time and applied an entry at a time; a refusal
    // met on the way leaves nothing applied.
    Importer importer(source, options);
    PoEntry entry;
    readUtf8PoMessages(poPath, [&](const PoMessage &message) {
        setPoEntry(entry, message);
        importer.add(entry);
    });
    return importer.finish(onto);
}

std::string languageForPoPath(std::string_view path)
{
    std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    name = name.substr(0, dot);
    // "mhstrings.fr" names its language after the last dot.
    if (const std::size_t inner = name.rfind('.'); inner != std::string_view::npos)
        name = name.substr(inner + 1);
    return isLanguageCode(name) ? std::string(name) : std::string();
}

std::string catalogueLanguage(const std::vector<PoEntry> &entries, std::string_view path)
{
    for (const PoEntry &entry : entries) {
        if (!entry.isHeader() || entry.obsolete)
            continue;
        constexpr std::string_view field = "Language:";
        const std::string_view header = entry.msgstr;
        for (std::size_t line = 0; line < header.size();) {
            const std::size_t end = std::min(header.find('\n', line), header.size());
            std::string_view value = header.substr(line, end - line);
            line = end + 1;
            if (value.substr(0, field.size()) != field)
                continue;
            value.remove_prefix(field.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() &&
                   (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.remove_suffix(1);
            if (isLanguageCode(value))
                return std::string(value);
        }
        break;
    }
    return languageForPoPath(path);
}

bool isLanguageCode(std::string_view name)
{
    // ll, lll, ll_CC, ll@variant: the shapes of gettext's language codes.
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::size_t at = 0;
    while (at < name.size() && lower(name[at]))
        ++at;
    if (at < 2 || at > 3)
        return false;
    if (at < name.size() && name[at] == '_') {
        if (name.size() < at + 3 || !upper(name[at + 1]) || !upper(name[at + 2]))
            return false;
        at += 3;
    }
    if (at < name.size() && name[at] == '@') {
        ++at;
        const std::size_t start = at;
        while (at < name.size() && lower(name[at]))
            ++at;
        if (at == start)
            return false;
    }
    return at == name.size();
}

} // namespace mhs
