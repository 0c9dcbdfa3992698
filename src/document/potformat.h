#pragma once

#include "stringtable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QDateTime;
class QLocale;

namespace mhs {

// The creation date of a template header: "2024-03-05 14:07:09", the time written with the
// locale's time separator and hour padding.
std::string potCreationDate(const QDateTime &when, const QLocale &locale);

// A gettext template with one entry per distinct text, in the order of first occurrence,
// each listing the numbers of the strings that carry it. The empty text has none: there is
// nothing to translate, and msgmerge's fuzzy matching would take its entry for the header.
std::string writePot(const StringTable &texts, std::string_view creationDate);

// The strings of a table grouped by equal keys: the first string of each group, in order,
// and for every string the next one of its group (NoNextString for the last).
inline constexpr std::size_t NoNextString = static_cast<std::size_t>(-1);
struct StringGroups
{
    std::vector<std::size_t> firsts;
    std::vector<std::size_t> next;
};
namespace detail {
template <typename Key, typename Hash, typename Equal>
StringGroups groupStrings(std::size_t count, Hash hash, Equal equal)
{
    // One pass links every string to the next string with the same key, so the groups come
    // out in the order of first occurrence with their numbers ascending, in linear time.
    StringGroups groups;
    groups.next.assign(count, NoNextString);
    // An open-addressing table of the numbers of the distinct keys, at most half full, beside
    // the last string and the hash of each: a node-based map costs an allocation per distinct
    // key, which a million strings feel.
    std::size_t capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    constexpr Key Empty = static_cast<Key>(-1);
    std::vector<Key> slots(capacity, Empty);
    std::vector<std::size_t> lasts;
    std::vector<std::uint32_t> hashes;
    // Each hash is made a few strings ahead and its slot fetched meanwhile: a large table's
    // slots are far apart in memory.
    constexpr std::size_t Ahead = 8;
    std::size_t ahead[Ahead];
    for (std::size_t i = 0; i < std::min(count, Ahead); ++i) {
        ahead[i] = hash(i);
        __builtin_prefetch(&slots[ahead[i] & mask]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t h = ahead[i % Ahead];
        if (i + Ahead < count) {
            ahead[i % Ahead] = hash(i + Ahead);
            __builtin_prefetch(&slots[ahead[i % Ahead] & mask]);
        }
        const auto shortHash = static_cast<std::uint32_t>(h);
        std::size_t at = h & mask;
        for (; slots[at] != Empty; at = (at + 1) & mask) {
            const Key key = slots[at];
            if (hashes[key] == shortHash && equal(groups.firsts[key], i))
                break;
        }
        if (slots[at] == Empty) {
            slots[at] = static_cast<Key>(groups.firsts.size());
            groups.firsts.push_back(i);
            lasts.push_back(i);
            hashes.push_back(shortHash);
        } else {
            std::size_t &last = lasts[slots[at]];
            groups.next[last] = i;
            last = i;
        }
    }
    return groups;
}
} // namespace detail

// `hash(i)` hashes the key of string i, `equal(i, j)` compares two keys. Linear time.
template <typename Hash, typename Equal>
StringGroups groupStrings(std::size_t count, Hash hash, Equal equal)
{
    // Keys are numbered in 32 bits where they fit: the table of them is most of the memory.
    if (count < 0xFFFFFFFF)
        return detail::groupStrings<std::uint32_t>(count, hash, equal);
    return detail::groupStrings<std::size_t>(count, hash, equal);
}

// Strings grouped by equal texts, byte for byte.
StringGroups groupEqualTexts(const StringTable &texts);

// The pieces of the template that a catalogue with translations shares. The header names
// `language` in a "Language:" field unless it is empty.
void appendPoHeader(std::string &out, std::string_view creationDate, std::string_view language);
// One entry for the group that starts at string `first`, whose strings `next` links (as
// StringGroups::next): its references, the context, the text and the translation, escaped.
// A `previous` text marks the entry fuzzy and names the source text that the translation was
// made for, as msgmerge --previous writes it.
void appendPoEntry(std::string &out, const std::vector<std::size_t> &next, std::size_t first,
                   std::string_view context, std::string_view msgid, std::string_view msgstr,
                   std::string_view previous = {});
// The same for links of 32 bits, where none is 0xFFFFFFFF: a writer that keeps a link for
// every string of a large file halves their memory.
void appendPoEntry(std::string &out, const std::vector<std::uint32_t> &next, std::size_t first,
                   std::string_view context, std::string_view msgid, std::string_view msgstr,
                   std::string_view previous = {});
// Entries 0 to count - 1 handed to `sink` in order, a batch at a time: `prepare(begin, end)`
// readies a batch on this thread, then `entry(j, out)` appends entry j on one of several
// threads, each writing a run of the batch of its own. The output of a batch stays a few
// megabytes.
void writePoEntries(std::size_t count, const std::function<void(std::size_t, std::size_t)> &prepare,
                    const std::function<void(std::size_t, std::string &)> &entry,
                    const std::function<void(std::string_view)> &sink);

// The bytes a catalogue of these texts takes roughly, for one reservation.
std::size_t poSizeEstimate(const StringTable &texts);

} // namespace mhs
