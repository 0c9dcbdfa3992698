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

bool isValidUtf8(std::string_view text)
{
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += length) {
        if (codePointAt(text, pos, length) < 0)
            return false;
    }
    return true;
}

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
        if (entry.msgstr.empty())
            continue;
        if (entry.fuzzy) {
            ++counts.fuzzy;
            if (!options.applyFuzzy)
                continue;
        }
        targets.clear();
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
        for (const std::size_t target : targets) {
            if (!given[target]) {
                given[target] = &entry.msgstr;
            } else if (*given[target] != entry.msgstr && !conflicting[target]) {
                conflicting[target] = true;
                result.conflictStrings.push_back(target);
            }
        }
    }
    std::sort(result.conflictStrings.begin(), result.conflictStrings.end());
    counts.conflicts = result.conflictStrings.size();

    // Each string is copied once: its translation, else the text it starts from.
    const StringTable &base = onto ? *onto : source;
    result.texts.reserve(std::max(base.size(), source.size()), 0);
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
    if (options.codePage && !isCodePageSupported(*options.codePage))
        throw UnsupportedCodePageError(*options.codePage);
    return applyTranslation(source, readPoFile(poPath), options, onto);
}

TranslationExport writeTranslation(const StringTable &source, const StringTable &translation,
                                   std::string_view creationDate, std::string_view language,
                                   const std::function<void(std::string_view)> &sink)
{
    // A string that the translation holds as the source does is written untranslated: an
    // import keeps the source's text where the catalogue has none, so after a round trip the
    // untranslated strings hold the source's texts, and the translator's tool must show them
    // as untranslated again. The import gives such a string back unchanged.
    const auto translated = [&](std::size_t i) -> std::string_view {
        return i < translation.size() && translation[i] != source[i] ? translation[i]
                                                                     : std::string_view();
    };
    // The hashes of every source text and of every pair of texts, made on several threads.
    const std::size_t count = source.size();
    std::vector<std::size_t> sourceHashes(count);
    std::vector<std::size_t> pairHashes(count);
    const std::size_t parts = std::max(std::size_t(1), partsFor(count, 100000));
    const std::size_t partSize = (count + parts - 1) / parts;
    std::vector<std::vector<std::size_t>> partInvalid(parts);
    runPartsInto(partInvalid, [&](std::size_t part, std::vector<std::size_t> &invalid) {
        const std::hash<std::string_view> hashOf;
        const std::size_t last = std::min(count, (part + 1) * partSize);
        for (std::size_t i = std::min(count, part * partSize); i < last; ++i) {
            const std::size_t h = hashOf(source[i]);
            sourceHashes[i] = h;
            pairHashes[i] = h ^ (hashOf(translated(i)) + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2));
            if (!isValidUtf8(source[i]) || !isValidUtf8(translated(i)))
                invalid.push_back(i);
        }
    });
    // The strings grouped by both texts, and by the source text alone, on two threads. For
    // every string, the first string with its source text: the first group of a text takes
    // the template's empty context, each further one its own.
    StringGroups groups;
    StringGroups bySource;
    runParts(2, [&](std::size_t part) {
        if (part == 0) {
            groups = groupStrings(
                count, [&](std::size_t i) { return pairHashes[i]; },
                [&](std::size_t i, std::size_t j) {
                    return source[i] == source[j] && translated(i) == translated(j);
                });
        } else {
            bySource = groupStrings(
                count, [&](std::size_t i) { return sourceHashes[i]; },
                [&](std::size_t i, std::size_t j) { return source[i] == source[j]; });
        }
    });
    std::vector<std::size_t>().swap(pairHashes);
    std::vector<std::size_t>().swap(sourceHashes);
    std::vector<std::size_t> firstOfText(count);
    for (const std::size_t first : bySource.firsts) {
        for (std::size_t i = first; i != NoNextString; i = bySource.next[i])
            firstOfText[i] = first;
    }
    std::vector<bool> textWritten(count, false);

    TranslationExport result;
    result.translationOnly = translation.size() > count ? translation.size() - count : 0;
    std::string header;
    appendPoHeader(header, creationDate, language);
    sink(header);
    // Whether each entry of a batch takes a context of its own, decided in order.
    std::vector<bool> ownContext;
    std::size_t batchStart = 0;
    writePoEntries(
        groups.firsts.size(),
        [&](std::size_t begin, std::size_t end) {
            ownContext.clear();
            batchStart = begin;
            for (std::size_t j = begin; j < end; ++j) {
                const std::size_t first = groups.firsts[j];
                ownContext.push_back(textWritten[firstOfText[first]]);
                textWritten[firstOfText[first]] = true;

                const std::string_view msgid = source[first];
                const std::string_view msgstr = translated(first);
                const auto breakAt = [](std::string_view text, bool front) {
                    return !text.empty() && (front ? text.front() : text.back()) == '\n';
                };
                if (!msgstr.empty() && (breakAt(msgid, true) != breakAt(msgstr, true) ||
                                        breakAt(msgid, false) != breakAt(msgstr, false))) {
                    for (std::size_t i = first; i != NoNextString; i = groups.next[i])
                        result.lineBreakMismatches.push_back(i);
                }
            }
        },
        [&](std::size_t j, std::string &out) {
            const std::size_t first = groups.firsts[j];
            const std::string context =
                ownContext[j - batchStart] ? "guitext:" + std::to_string(first) : std::string();
            appendPoEntry(out, groups.next, first, context, source[first], translated(first));
        },
        sink);
    result.entries = groups.firsts.size();
    std::sort(result.lineBreakMismatches.begin(), result.lineBreakMismatches.end());
    for (const std::vector<std::size_t> &invalid : partInvalid)
        result.invalidUtf8.insert(result.invalidUtf8.end(), invalid.begin(), invalid.end());
    return result;
}

TranslationExport writeTranslation(const StringTable &source, const StringTable &translation,
                                   std::string_view creationDate, std::string_view language)
{
    std::string bytes;
    bytes.reserve(poSizeEstimate(source) + poSizeEstimate(translation) + creationDate.size());
    TranslationExport result =
        writeTranslation(source, translation, creationDate, language,
                         [&bytes](std::string_view piece) { bytes += piece; });
    result.bytes = std::move(bytes);
    return result;
}

TranslationExport exportTranslationFile(const std::string &path, const StringTable &source,
                                        const StringTable &translation, std::string_view language)
{
    AtomicFile file(path);
    TranslationExport result = writeTranslation(
        source, translation, potCreationDate(QDateTime::currentDateTime(), QLocale::system()),
        language, [&file](std::string_view piece) { file.write(piece); });
    file.commit();
    return result;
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
    // ll, lll, ll_CC, ll@variant: the shapes of gettext's language codes.
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::size_t at = 0;
    while (at < name.size() && lower(name[at]))
        ++at;
    if (at < 2 || at > 3)
        return {};
    if (at < name.size() && name[at] == '_') {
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
    return at == name.size() ? std::string(name) : std::string();
}

} // namespace mhs
