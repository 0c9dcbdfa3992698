#include "translationimport.h"

#include "directconversion.h"
#include "fileio.h"
#include "parallel.h"
#include "potformat.h"
#include "russian.h"
#include "stringcodec.h"
#include "textgroups.h"
#include "utf8.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace mhs {

namespace {

// A string of the source with what the catalogue gives it: its translation, or nothing where
// the translation is empty or holds the source's text.
struct TextPair
{
    std::string_view source;
    std::string_view translation;
    // For a translation to review: the source text it was made for (see writeTranslation).
    std::string_view previous;
};
// A string that the translation holds as the source does is written untranslated: an import
// keeps the source's text where the catalogue has none, so after a round trip the
// untranslated strings hold the source's texts, and the translator's tool must show them as
// untranslated again. The import gives such a string back unchanged. Under the Russian
// encoding, the source's Latin word loads with Cyrillic look-alikes in it, and is the same.
TextPair pairOf(std::string_view source, std::string_view translation, bool lookAlikes,
                std::string_view previous = {})
{
    const bool same = lookAlikes ? russianSameToGame(translation, source) : translation == source;
    if (same || translation.empty())
        return {source, {}, {}}; // nothing to review either
    return {source, translation, previous};
}

// The translation export, a run of strings at a time: each distinct pair of texts is kept
// once with its first and last string and how many strings it has, and every string links to
// the next of its pair (4 bytes each). The pairs are kept in eight tables by the hash of their
// source text, so that all pairs of one source text share a table: the thread that places a
// new pair also finds the first pair of its source text. At the end the pair of each source
// text with the most strings (the first on a tie) is the plain entry; the others get a context
// of their own. The most frequent, not the first: the plain entry is the one that msgmerge
// keeps and that applies to every string of the text without a context of its own.
class TranslationWriter
{
public:
    void pairs(const std::vector<TextPair> &run)
    {
        if (run.size() >= NoLink - m_next.size())
            throw std::length_error("A catalogue holds at most 4294967294 strings");
        const auto first = static_cast<Link>(m_next.size());
        m_next.resize(m_next.size() + run.size(), NoLink);
        // The hashes first, on several threads: each string's are its own.
        m_hashes.resize(run.size());
        const std::size_t parts = std::max(std::size_t(1), partsFor(run.size(), 20000));
        const std::size_t partSize = (run.size() + parts - 1) / parts;
        m_threads.run(parts, [&](std::size_t part) {
            const std::hash<std::string_view> hashOf;
            const std::size_t last = std::min(run.size(), (part + 1) * partSize);
            for (std::size_t i = part * partSize; i < last; ++i) {
                const std::size_t h = hashOf(run[i].source);
                std::size_t pair =
                    h ^ (hashOf(run[i].translation) + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2));
                if (!run[i].previous.empty())
                    pair ^= hashOf(run[i].previous) * 0x9e3779b97f4a7c15u;
                m_hashes[i] = {static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(pair)};
            }
        });
        placeInTables(
            m_threads, m_runs, run.size(), [&](std::size_t i) { return m_hashes[i].source >> 29; },
            [&](std::size_t t, std::size_t i) {
                return m_tables[t].place(run[i], m_hashes[i], first + static_cast<Link>(i), m_next);
            },
            [&](std::size_t t, std::size_t i) { m_tables[t].prefetch(m_hashes[i]); }, m_order);
    }

    // The header and the entries, handed to `sink` a batch at a time.
    TranslationExport finish(std::string_view creationDate, std::string_view language,
                             const std::function<void(std::string_view)> &sink)
    {
        for (Table &table : m_tables)
            table.choosePlainEntries();
        std::string header;
        appendPoHeader(header, creationDate, language);
        sink(header);
        writeGroupEntries(
            m_order,
            [&](std::size_t t, std::size_t k, std::string &out) {
                const Table &table = m_tables[t];
                // The empty text has nothing to translate, and msgmerge would take its entry
                // for the header.
                if (table.flags[k] & EmptySource)
                    return;
                const Link first = table.firsts[k];
                const std::string context = table.flags[k] & OwnContext
                                                ? "guitext:" + std::to_string(first)
                                                : std::string();
                appendPoEntry(out, m_next, first, context, table.arena.text(table.sources[k]),
                              table.arena.text(table.translations[k]), table.previous(k));
            },
            sink);

        TranslationExport result;
        for (const Table &table : m_tables) {
            for (std::size_t k = 0; k < table.firsts.size(); ++k) {
                const std::uint8_t flags = table.flags[k];
                if (!(flags & EmptySource))
                    ++result.entries;
                if (!(flags & (LineBreakMismatch | InvalidUtf8)))
                    continue;
                for (Link i = table.firsts[k]; i != NoLink; i = m_next[i]) {
                    if (flags & LineBreakMismatch)
                        result.lineBreakMismatches.push_back(i);
                    if (flags & InvalidUtf8)
                        result.invalidUtf8.push_back(i);
                }
            }
        }
        std::sort(result.lineBreakMismatches.begin(), result.lineBreakMismatches.end());
        std::sort(result.invalidUtf8.begin(), result.invalidUtf8.end());
        return result;
    }

private:
    using Link = std::uint32_t;
    static constexpr Link NoLink = 0xFFFFFFFF;
    struct Hashes
    {
        std::uint32_t source;
        std::uint32_t pair;
    };
    // What a pair is, decided once when it first comes.
    enum : std::uint8_t {
        OwnContext = 1,        // another pair of its source text is the plain entry
        LineBreakMismatch = 2, // msgfmt --check-format refuses it
        InvalidUtf8 = 4,       // gettext's tools (and the import) refuse it
        EmptySource = 8,       // not written
        Review = 16,           // fuzzy, with the source text it was translated from
    };
    static std::uint8_t checks(const TextPair &pair)
    {
        const auto breakAt = [](std::string_view text, bool front) {
            return !text.empty() && (front ? text.front() : text.back()) == '\n';
        };
        std::uint8_t flags = 0;
        if (!pair.translation.empty() &&
            (breakAt(pair.source, true) != breakAt(pair.translation, true) ||
             breakAt(pair.source, false) != breakAt(pair.translation, false)))
            flags |= LineBreakMismatch;
        if (!isValidUtf8(pair.source) || !isValidUtf8(pair.translation))
            flags |= InvalidUtf8;
        if (pair.source.empty())
            flags = EmptySource;
        return flags;
    }

    // The pairs whose source text's hash falls to one table, and those source texts. Tables
    // side by side, each filled by its own thread, would share cache lines.
    struct alignas(64) Table
    {
        // Adds string `row` to the group of its pair; true when the pair is new.
        bool place(const TextPair &pair, Hashes hash, Link row, std::vector<Link> &next)
        {
            if (2 * (firsts.size() + 1) > slots.size())
                growSlots(slots, pairHashes);
            std::size_t mask = slots.size() - 1;
            std::size_t at = hash.pair & mask;
            for (; slots[at] != EmptySlot; at = (at + 1) & mask) {
                const std::uint32_t k = slots[at];
                if (pairHashes[k] == hash.pair && arena.text(sources[k]) == pair.source &&
                    arena.text(translations[k]) == pair.translation &&
                    previous(k) == pair.previous) {
                    next[lasts[k]] = row;
                    lasts[k] = row;
                    ++counts[k];
                    return false;
                }
            }
            const auto k = static_cast<std::uint32_t>(firsts.size());
            slots[at] = k;
            firsts.push_back(row);
            lasts.push_back(row);
            pairHashes.push_back(hash.pair);
            sourceHashes.push_back(hash.source);
            sources.push_back(arena.add(pair.source));
            translations.push_back(arena.add(pair.translation));
            counts.push_back(1);
            std::uint8_t flags = checks(pair);
            if (!pair.previous.empty()) {
                flags |= Review;
                reviews.emplace_back(k, arena.add(pair.previous));
            }
            // The source texts, each found by its first pair.
            if (2 * (sourceCount + 1) > sourceSlots.size())
                growSources();
            mask = sourceSlots.size() - 1;
            at = hash.source & mask;
            for (; sourceSlots[at] != EmptySlot; at = (at + 1) & mask) {
                const std::uint32_t earlier = sourceSlots[at];
                if (sourceHashes[earlier] == hash.source &&
                    arena.text(sources[earlier]) == pair.source)
                    break;
            }
            if (sourceSlots[at] == EmptySlot) {
                sourceSlots[at] = k;
                ++sourceCount;
            }
            sourceFirsts.push_back(sourceSlots[at]);
            this->flags.push_back(flags);
            return true;
        }
        // Marks every pair but the most frequent of its source text (the first on a tie:
        // the pairs are in the order of their first strings) as one with a context.
        void choosePlainEntries()
        {
            // By the first pair of each source text: its most frequent pair so far.
            std::vector<std::uint32_t> plain(firsts.size());
            for (std::size_t k = 0; k < firsts.size(); ++k) {
                const std::uint32_t first = sourceFirsts[k];
                if (first == k || counts[k] > counts[plain[first]])
                    plain[first] = static_cast<std::uint32_t>(k);
            }
            for (std::size_t k = 0; k < firsts.size(); ++k) {
                flags[k] = static_cast<std::uint8_t>(flags[k] & ~OwnContext);
                if (plain[sourceFirsts[k]] != k)
                    flags[k] |= OwnContext;
            }
        }
        // The source text that pair k's translation was made for, when it is to review.
        std::string_view previous(std::uint32_t k) const
        {
            if (!(flags[k] & Review))
                return {};
            const auto at = std::lower_bound(reviews.begin(), reviews.end(), k,
                                             [](const std::pair<std::uint32_t, std::uint64_t> &r,
                                                std::uint32_t key) { return r.first < key; });
            return arena.text(at->second);
        }
        void prefetch(Hashes hash) const
        {
            if (!slots.empty())
                __builtin_prefetch(&slots[hash.pair & (slots.size() - 1)]);
            if (!sourceSlots.empty())
                __builtin_prefetch(&sourceSlots[hash.source & (sourceSlots.size() - 1)]);
        }
        // Twice the source slots. They hold the first pair of each source text only, so they
        // are placed again slot by slot.
        void growSources()
        {
            std::vector<std::uint32_t> more(std::max(std::size_t(256), sourceSlots.size() * 2),
                                            EmptySlot);
            const std::size_t mask = more.size() - 1;
            for (const std::uint32_t k : sourceSlots) {
                if (k == EmptySlot)
                    continue;
                std::size_t at = sourceHashes[k] & mask;
                while (more[at] != EmptySlot)
                    at = (at + 1) & mask;
                more[at] = k;
            }
            sourceSlots = std::move(more);
        }

        // Pair numbers, at most half of the slots full: a slot is 4 bytes, where the pair's
        // hash beside its number would double them for a few percent of the time.
        std::vector<std::uint32_t> slots;       // by the hash of both texts
        std::vector<std::uint32_t> sourceSlots; // the first pair of each source text
        std::size_t sourceCount = 0;
        // By pair: its first and last string, how many strings it has, the first pair of its
        // source text, its hashes, where its texts are and its flags.
        BlockVector<Link> firsts;
        BlockVector<Link> lasts;
        BlockVector<std::uint32_t> counts;
        BlockVector<std::uint32_t> sourceFirsts;
        BlockVector<std::uint32_t> pairHashes;
        BlockVector<std::uint32_t> sourceHashes;
        BlockVector<std::uint64_t> sources;
        BlockVector<std::uint64_t> translations;
        BlockVector<std::uint8_t> flags;
        // The pairs to review, ascending, with where their previous source text is: few, so
        // kept apart from the other pairs.
        std::vector<std::pair<std::uint32_t, std::uint64_t>> reviews;
        TextArena arena;
    };

    std::array<Table, TableCount> m_tables;
    std::vector<Link> m_next;          // by string: the next string of its pair
    std::vector<std::uint8_t> m_order; // by pair, in order: its table
    std::vector<Hashes> m_hashes;      // of the run being placed
    std::array<TableRun, TableCount> m_runs;
    PartThreads m_threads;
};

// Strings data is decoded on several threads, a megabyte or more each: pieces of 4 MB, two
// files at a time.
constexpr std::size_t PieceSize = std::size_t(4) << 20;

// The strings of a table file as its conversion hands them on, kept until the other file's
// strings of the same numbers have come. The two files' streams are filled on two threads at
// once: each on cache lines of its own.
class alignas(64) TableStream
{
public:
    explicit TableStream(const TableFile &file) : m_file(file), m_kind(fileKindForPath(file.path))
    {
        if (m_kind == FileKind::StringsData)
            m_codec.emplace(file.codePage);
        m_conversion = std::make_unique<PieceConversion>(m_kind, FileKind::Unknown,
                                                         m_codec ? &*m_codec : nullptr, nullptr,
                                                         [](std::string_view) {});
        m_conversion->setStringSink([this](std::string_view text) {
            m_texts += text;
            m_ends.push_back(m_texts.size());
            ++m_strings;
        });
        m_pieces = std::make_unique<FilePieces>(
            m_file.path, m_kind == FileKind::StringsData ? PieceSize : DefaultPieceSize);
    }
    // The conversion hands its strings to this object.
    TableStream(const TableStream &) = delete;
    TableStream &operator=(const TableStream &) = delete;

    bool ended() const { return m_ended; }
    // The strings read so far.
    std::size_t strings() const { return m_strings; }
    const std::string &path() const { return m_file.path; }
    // Reads a piece, or at the end of the file finishes the conversion.
    void read()
    {
        const std::string_view piece = m_pieces->next();
        if (!piece.empty()) {
            m_conversion->feed(piece);
            return;
        }
        m_ended = true;
        m_conversion->finish();
        if (!m_conversion->hadStrings())
            throw FileError("\"" + m_file.path + "\" holds no strings");
    }

    std::size_t pending() const { return m_ends.size() - m_taken; }
    std::size_t pendingBytes() const
    {
        return m_texts.size() - (m_taken == 0 ? 0 : m_ends[m_taken - 1]);
    }
    std::string_view text(std::size_t n) const
    {
        const std::size_t begin = m_taken + n == 0 ? 0 : m_ends[m_taken + n - 1];
        return std::string_view(m_texts).substr(begin, m_ends[m_taken + n] - begin);
    }
    // The first `count` pending strings are done with.
    void take(std::size_t count)
    {
        m_taken += count;
        if (m_taken == m_ends.size()) {
            drop();
            return;
        }
        // What is left moves to the front once it is less than what is done with.
        if (m_taken > m_ends.size() / 2) {
            const std::size_t done = m_ends[m_taken - 1];
            m_texts.erase(0, done);
            m_ends.erase(m_ends.begin(), m_ends.begin() + static_cast<std::ptrdiff_t>(m_taken));
            for (std::size_t &end : m_ends)
                end -= done;
            m_taken = 0;
        }
    }
    void drop()
    {
        m_texts.clear();
        m_ends.clear();
        m_taken = 0;
    }

private:
    TableFile m_file;
    FileKind m_kind;
    std::optional<StringCodec> m_codec;
    std::unique_ptr<PieceConversion> m_conversion;
    std::unique_ptr<FilePieces> m_pieces;
    bool m_ended = false;
    // The pending strings, one after another, and where each ends.
    std::string m_texts;
    std::vector<std::size_t> m_ends;
    std::size_t m_taken = 0;
    std::size_t m_strings = 0;
};

} // namespace

void checkSameLength(const std::string &sourcePath, std::size_t sourceStrings,
                     const std::string &otherPath, std::size_t otherStrings)
{
    if (sourceStrings == otherStrings)
        return;
    throw TableLengthError(
        "\"" + sourcePath + "\" holds " + std::to_string(sourceStrings) + " strings and \"" +
        otherPath + "\" " + std::to_string(otherStrings) +
        ": tables are paired by number, so nothing was written (after a game update, "
        "mhstrings-cli update OLD_SOURCE TRANSLATION NEW_SOURCE OUTPUT carries a translation "
        "over to the new source string by string)");
}

TranslationExport writeTranslation(const StringTable &source, const StringTable &translation,
                                   std::string_view creationDate, std::string_view language,
                                   const std::function<void(std::string_view)> &sink,
                                   int translationCodePage, const StringTable *previous)
{
    const bool lookAlikes = translationCodePage == RussianCodePage;
    TranslationWriter writer;
    constexpr std::size_t RunSize = 1 << 18;
    std::vector<TextPair> run;
    for (std::size_t begin = 0; begin < source.size(); begin += RunSize) {
        run.clear();
        for (std::size_t i = begin; i < std::min(source.size(), begin + RunSize); ++i)
            run.push_back(pairOf(source[i], i < translation.size() ? translation[i] : "",
                                 lookAlikes,
                                 previous && i < previous->size() ? (*previous)[i] : ""));
        writer.pairs(run);
    }
    TranslationExport result = writer.finish(creationDate, language, sink);
    result.translationOnly =
        translation.size() > source.size() ? translation.size() - source.size() : 0;
    return result;
}

TranslationExport writeTranslation(const StringTable &source, const StringTable &translation,
                                   std::string_view creationDate, std::string_view language,
                                   int translationCodePage)
{
    std::string bytes;
    bytes.reserve(poSizeEstimate(source) + poSizeEstimate(translation) + creationDate.size());
    TranslationExport result = writeTranslation(
        source, translation, creationDate, language,
        [&bytes](std::string_view piece) { bytes += piece; }, translationCodePage);
    result.bytes = std::move(bytes);
    return result;
}

TranslationExport exportTranslationFile(const std::string &path, const StringTable &source,
                                        const StringTable &translation, std::string_view language,
                                        int translationCodePage, const StringTable *previous)
{
    AtomicFile file(path);
    TranslationExport result = writeTranslation(
        source, translation, potCreationDate(QDateTime::currentDateTime(), QLocale::system()),
        language, [&file](std::string_view piece) { file.write(piece); }, translationCodePage,
        previous);
    file.commit();
    return result;
}

TranslationExport exportTranslationFiles(const std::string &path, const TableFile &source,
                                         const TableFile &translation, std::string_view language)
{
    TableStream sources(source);
    TableStream translations(translation);
    const bool lookAlikes = translation.codePage == RussianCodePage;
    PartThreads reading;
    constexpr std::size_t BesideLimit = PieceSize;
    TranslationWriter writer;
    std::vector<TextPair> run;
    // The strings both files have so far are paired. Past the end of one, the other's are
    // dropped: the tables are refused at the end, as only then is each one's length known.
    const auto pairUp = [&] {
        if ((sources.ended() && sources.pending() == 0) ||
            (translations.ended() && translations.pending() == 0)) {
            sources.take(sources.pending());
            translations.take(translations.pending());
            return;
        }
        const std::size_t count = std::min(sources.pending(), translations.pending());
        if (count == 0)
            return;
        run.clear();
        for (std::size_t n = 0; n < count; ++n)
            run.push_back(pairOf(sources.text(n), translations.text(n), lookAlikes));
        writer.pairs(run);
        sources.take(count);
        translations.take(count);
    };
    while (!sources.ended() || !translations.ended()) {
        // The file with fewer strings waiting is read on, and the other beside it on a
        // thread of its own unless it is a piece ahead: each piece is decoded on several
        // threads, but both at once keep more of them busy.
        TableStream &next = translations.ended() || (!sources.ended() &&
                                                     sources.pending() <= translations.pending())
                                ? sources
                                : translations;
        TableStream &other = &next == &sources ? translations : sources;
        const bool both = !other.ended() && other.pendingBytes() < BesideLimit;
        reading.run(both ? 2 : 1, [&](std::size_t part) { (part == 0 ? next : other).read(); });
        pairUp();
    }
    checkSameLength(sources.path(), sources.strings(), translations.path(), translations.strings());
    pairUp();
    AtomicFile file(path);
    TranslationExport result =
        writer.finish(potCreationDate(QDateTime::currentDateTime(), QLocale::system()), language,
                      [&file](std::string_view piece) { file.write(piece); });
    file.commit();
    return result;
}

} // namespace mhs
