#include "findreplace.h"

#include "parallel.h"
#include "pattern.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>

namespace mhs {

bool textMatches(std::string_view text, std::string_view findText, Matching matching)
{
    return Pattern(findText, matching).matches(text);
}

std::string replaceOccurrences(std::string_view text, std::string_view findText,
                               std::string_view replacement, Matching matching)
{
    if (auto replaced = Pattern(findText, matching).replace(text, replacement))
        return std::move(*replaced);
    return std::string(text);
}

std::size_t countOccurrences(std::string_view text, std::string_view findText, Matching matching)
{
    const Pattern pattern(findText, matching);
    std::size_t count = 0;
    if (pattern.empty())
        return count;
    for (auto found = pattern.find(text, 0); found; found = pattern.find(text, found->end))
        ++count;
    return count;
}

namespace {

// A table of a million strings is shared out among the processor's cores, each part searched
// on its own thread.
constexpr std::size_t StringsPerThread = 100000;

// The first string, in the order of the search, among the `count` strings that step(i) numbers
// for i from 0, whose text matches.
template <typename Step>
std::optional<std::size_t> findAmong(const StringTable &table, const Pattern &pattern,
                                     std::size_t count, Step step)
{
    // The strings near the start are searched here first: a match close by is found without
    // waking the other cores.
    const std::size_t nearby = std::min(count, 2 * StringsPerThread);
    for (std::size_t i = 0; i < nearby; ++i) {
        if (pattern.matches(table.text(step(i))))
            return step(i);
    }
    const std::size_t rest = count - nearby;
    const std::size_t parts = partsFor(rest, StringsPerThread);
    if (parts < 2) {
        for (std::size_t i = nearby; i < count; ++i) {
            if (pattern.matches(table.text(step(i))))
                return step(i);
        }
        return std::nullopt;
    }
    // A part stops once an earlier part has found a string: its own could not be the first.
    const std::size_t partSize = (rest + parts - 1) / parts;
    std::vector<std::optional<std::size_t>> found(parts);
    std::atomic<std::size_t> firstFinder{parts};
    runParts(parts, [&](std::size_t part) {
        const std::size_t end = nearby + std::min(rest, (part + 1) * partSize);
        for (std::size_t i = nearby + part * partSize; i < end; ++i) {
            if (i % 4096 == 0 && firstFinder.load(std::memory_order_relaxed) < part)
                return;
            if (pattern.matches(table.text(step(i)))) {
                found[part] = step(i);
                std::size_t finder = firstFinder.load();
                while (part < finder && !firstFinder.compare_exchange_weak(finder, part)) {
                }
                return;
            }
        }
    });
    for (const std::optional<std::size_t> &index : found) {
        if (index)
            return index;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> findString(const StringTable &table, std::optional<std::size_t> from,
                                      bool forward, std::string_view findText, Matching matching)
{
    const Pattern pattern(findText, matching);
    if (pattern.empty())
        return std::nullopt;
    if (forward) {
        if (from && *from >= table.size())
            return std::nullopt;
        const std::size_t first = from ? *from + 1 : 0;
        return findAmong(table, pattern, table.size() - first,
                         [first](std::size_t i) { return first + i; });
    }
    // A number past the end can be left behind when the table became shorter: the search
    // then starts at the last string that exists.
    const std::size_t before = from ? std::min(*from, table.size()) : 0;
    return findAmong(table, pattern, before, [before](std::size_t i) { return before - 1 - i; });
}

std::vector<StringChange> replaceInTable(const StringTable &table, std::string_view findText,
                                         std::string_view replacement, Matching matching,
                                         std::size_t *occurrences)
{
    const Pattern pattern(findText, matching);
    // The changes of the parts are joined in table order before returning.
    const std::size_t parts = std::max(std::size_t(1), partsFor(table.size(), StringsPerThread));
    std::vector<std::vector<StringChange>> partChanges(parts);
    std::vector<std::size_t> partCounts(parts, 0);
    const std::size_t partSize = (table.size() + parts - 1) / parts;
    runPartsInto(partChanges, [&](std::size_t part, std::vector<StringChange> &changes) {
        std::size_t count = 0;
        const std::size_t last = std::min(table.size(), (part + 1) * partSize);
        for (std::size_t index = std::min(table.size(), part * partSize); index < last; ++index) {
            if (auto replaced = pattern.replace(table.text(index), replacement, &count))
                changes.push_back({index, std::move(*replaced)});
        }
        partCounts[part] = count;
    });
    if (occurrences) {
        *occurrences = 0;
        for (const std::size_t count : partCounts)
            *occurrences += count;
    }

    std::size_t total = 0;
    for (const std::vector<StringChange> &changes : partChanges)
        total += changes.size();
    std::vector<StringChange> changes = std::move(partChanges[0]);
    changes.reserve(total);
    for (std::size_t part = 1; part < parts; ++part)
        std::move(partChanges[part].begin(), partChanges[part].end(), std::back_inserter(changes));
    return changes;
}

} // namespace mhs
