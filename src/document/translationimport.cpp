#include "translationimport.h"

#include "codepage.h"
#include "fileio.h"
#include "parallel.h"
#include "potformat.h"
#include "russian.h"
#include "stringcodec.h"
#include "translationchecks.h"
#include "utf8.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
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
        std::size_t capacity = 16;
        while (capacity < 2 * m_groups.firsts.size())
            capacity *= 2;
        m_mask = capacity - 1;
        m_slots.assign(capacity, NoNextString);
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
    const StringTable &m_texts;
    StringGroups m_groups;
    std::vector<std::size_t> m_slots;
    std::size_t m_mask = 0;
    std::hash<std::string_view> m_hash;
};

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
// the string's own context, which comes first. The first entry of each kind wins.
struct Given
{
    // Claimed by an entry with its context: an empty text keeps the string as it is.
    static inline const std::string Kept;

    std::vector<const std::string *> plain;
    std::vector<const std::string *> own;
    std::vector<bool> conflicting;
    std::vector<std::size_t> conflicts;

    explicit Given(std::size_t count)
        : plain(count, nullptr), own(count, nullptr), conflicting(count)
    {
    }
    void give(std::vector<const std::string *> &kind, std::size_t target, const std::string &text)
    {
        if (!kind[target]) {
            kind[target] = &text;
        } else if (*kind[target] != text && !conflicting[target]) {
            conflicting[target] = true;
            conflicts.push_back(target);
        }
    }
    // The translation of string i, or nothing.
    const std::string *of(std::size_t i) const
    {
        if (own[i])
            return own[i] == &Kept ? nullptr : own[i];
        return plain[i];
    }
};

} // namespace

TranslationImport applyTranslation(const StringTable &source, const std::vector<PoEntry> &entries,
                                   const TranslationImportOptions &options, const StringTable *onto)
{
    TranslationImport result;
    TranslationImportCounts &counts = result.counts;
    // Under the Russian encoding the source is compared as the game draws it, with its
    // look-alike letters as the Latin letters they save as, and so is each msgid.
    const bool lookAlikes = options.sourceCodePage == RussianCodePage;
    StringTable drawn;
    if (lookAlikes) {
        drawn.reserve(source.size(), 0);
        for (std::size_t i = 0; i < source.size(); ++i)
            drawn.append(russianLookAlikesAsAscii(source[i]));
    }
    const StringTable &compared = lookAlikes ? drawn : source;
    const TextIndex index(compared);
    Given given(source.size());
    std::vector<std::size_t> targets;
    std::string drawnMsgid;

    for (const PoEntry &entry : entries) {
        if (entry.isHeader())
            continue;
        // A context "guitext:N" names its string wherever the entry is: msgmerge makes such
        // entries obsolete (no template has their context), and a tool may drop references.
        const std::optional<std::size_t> named = contextString(entry.context);
        if (entry.obsolete && !named)
            continue;
        if (entry.plural) {
            ++counts.plural;
            continue;
        }
        // The empty text has nothing to translate: whatever an entry says of it (msgmerge
        // may have matched the header to it) is passed over.
        if (entry.msgid.empty()) {
            if (!entry.msgstr.empty())
                ++counts.emptySource;
            continue;
        }
        const bool translated = !entry.msgstr.empty();
        if (translated && entry.fuzzy)
            ++counts.fuzzy;
        const bool applies = translated && (!entry.fuzzy || options.applyFuzzy);
        // An entry without a translation changes nothing, except that one with a string's
        // own context keeps that string from the plain entry, as gettext would.
        if (!applies && !named)
            continue;

        targets.clear();
        if (lookAlikes)
            drawnMsgid = russianLookAlikesAsAscii(entry.msgid);
        const std::string &msgid = lookAlikes ? drawnMsgid : entry.msgid;
        const bool referencesHold =
            !entry.references.empty() &&
            std::all_of(entry.references.begin(), entry.references.end(),
                        [&](std::size_t number) { return holdsText(compared, number, msgid); });
        if (named) {
            // Its own string and those of its references while they hold its text; never
            // found by the text alone, which would spread a one-off translation.
            if (holdsText(compared, *named, msgid))
                targets.push_back(*named);
            if (referencesHold)
                targets.insert(targets.end(), entry.references.begin(), entry.references.end());
            if (targets.empty()) {
                ++counts.stale;
                continue;
            }
        } else if (referencesHold) {
            targets = entry.references;
        } else {
            // The source changed since the template: the text, wherever it is now.
            for (std::size_t i = index.find(msgid); i != NoNextString; i = index.next(i))
                targets.push_back(i);
            if (targets.empty()) {
                ++counts.stale;
                continue;
            }
            ++counts.moved;
        }
        for (const std::size_t target : targets) {
            if (named)
                given.give(given.own, target, applies ? entry.msgstr : Given::Kept);
            else
                given.give(given.plain, target, entry.msgstr);
        }
    }
    result.conflictStrings = std::move(given.conflicts);
    std::sort(result.conflictStrings.begin(), result.conflictStrings.end());
    counts.conflicts = result.conflictStrings.size();

    // Each string is copied once: its translation, else the text it starts from.
    const StringTable &base = onto ? *onto : source;
    result.texts.reserve(std::max(base.size(), source.size()), 0);
    for (std::size_t i = 0; i < std::max(base.size(), source.size()); ++i) {
        const std::string *translation = i < source.size() ? given.of(i) : nullptr;
        if (translation)
            result.texts.append(*translation);
        else
            result.texts.append(i < base.size() ? base[i] : source[i]);
    }
    std::optional<StringCodec> codec;
    if (options.codePage && !isUtf8CodePage(*options.codePage))
        codec.emplace(*options.codePage);
    TranslationCheckOptions checkOptions;
    checkOptions.textCodePage = options.codePage.value_or(0);
    const TranslationChecks checks(checkOptions);
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!given.of(i))
            continue;
        ++counts.translated;
        // What the code page cannot hold does not come back from it unchanged, or as the
        // game draws it (a Latin letter typed for a Russian look-alike comes back as that).
        const std::string_view text = result.texts[i];
        if (codec && !codec->sameToGame(codec->decode(codec->encode(text)), text))
            result.unencodableStrings.push_back(i);
        // The editor's own placeholder check: a wrong printf directive can crash the game.
        if (checks.check(result.texts[i], source[i]).has(TranslationProblem::Placeholders))
            result.placeholderStrings.push_back(i);
    }
    counts.untranslated = source.size() - counts.translated;
    counts.unencodable = result.unencodableStrings.size();
    counts.placeholders = result.placeholderStrings.size();
    return result;
}

TranslationImport importTranslationFile(const StringTable &source, const std::string &poPath,
                                        const TranslationImportOptions &options,
                                        const StringTable *onto)
{
    if (options.codePage && !isCodePageSupported(*options.codePage))
        throw UnsupportedCodePageError(*options.codePage);
    return applyTranslation(source, readPoFile(poPath), options, onto);
}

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
