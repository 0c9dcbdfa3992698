#include "findreplace.h"

#include "pattern.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <thread>
#include <utility>

namespace mhs {

bool textMatches(std::string_view text, std::string_view findText, bool matchCase)
{
    return Pattern(findText, matchCase).matches(text);
}

std::string replaceOccurrences(std::string_view text, std::string_view findText,
                               std::string_view replacement, bool matchCase)
{
    if (auto replaced = Pattern(findText, matchCase).replace(text, replacement))
        return std::move(*replaced);
    return std::string(text);
}

std::size_t countOccurrences(std::string_view text, std::string_view findText, bool matchCase)
{
    const Pattern pattern(findText, matchCase);
    std::size_t count = 0;
    if (pattern.empty())
        return count;
    for (auto found = pattern.find(text, 0); found; found = pattern.find(text, found->end))
        ++count;
    return count;
}

std::optional<std::size_t> findString(const StringTable &table, std::optional<std::size_t> from,
                                      bool forward, std::string_view findText, bool matchCase)
{
    const Pattern pattern(findText, matchCase);
    if (pattern.empty())
        return std::nullopt;
    if (forward) {
        if (from && *from >= table.size())
            return std::nullopt;
        for (std::size_t index = from ? *from + 1 : 0; index < table.size(); ++index) {
            if (pattern.matches(table.text(index)))
                return index;
        }
        return std::nullopt;
    }
    // A number past the end can be left behind when the table became shorter: the search
    // then starts at the last string that exists.
    for (std::size_t index = from ? std::min(*from, table.size()) : 0; index > 0; --index) {
        if (pattern.matches(table.text(index - 1)))
            return index - 1;
    }
    return std::nullopt;
}

std::vector<StringChange> replaceInTable(const StringTable &table, std::string_view findText,
                                         std::string_view replacement, bool matchCase)
{
    const Pattern pattern(findText, matchCase);
    const auto replaceRange = [&](std::size_t first, std::size_t last,
                                  std::vector<StringChange> &changes) {
        for (std::size_t index = first; index < last; ++index) {
            if (auto replaced = pattern.replace(table.text(index), replacement))
                changes.push_back({index, std::move(*replaced)});
        }
    };

    // A table of a million strings is shared out among the processor's cores, each part
    // searched on its own thread; the changes are joined in table order before returning.
    constexpr std::size_t StringsPerThread = 100000;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts = std::min({cores, std::size_t(8), table.size() / StringsPerThread});
    if (parts < 2) {
        std::vector<StringChange> changes;
        replaceRange(0, table.size(), changes);
        return changes;
    }
    std::vector<std::vector<StringChange>> partChanges(parts);
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    const std::size_t partSize = (table.size() + parts - 1) / parts;
    for (std::size_t part = 1; part < parts; ++part) {
        threads.emplace_back([&, part] {
            try {
                replaceRange(part * partSize, std::min(table.size(), (part + 1) * partSize),
                             partChanges[part]);
            } catch (...) {
                failures[part] = std::current_exception();
            }
        });
    }
    try {
        replaceRange(0, partSize, partChanges[0]);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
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
