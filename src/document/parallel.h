#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace mhs {

// How many parts of `work` units to run on their own threads: one per `unitsPerPart`, at most
// one per core and at most eight; below 2 the work is better done on the calling thread.
inline std::size_t partsFor(std::size_t work, std::size_t unitsPerPart)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({cores, std::size_t(8), work / unitsPerPart});
}

// Runs work(part) for every part from 0 to parts - 1, part 0 on this thread, and returns when
// all have; an exception of any part is thrown here.
template <typename Work> void runParts(std::size_t parts, Work work)
{
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    threads.reserve(parts > 0 ? parts - 1 : 0);
    const auto guarded = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    for (std::size_t part = 1; part < parts; ++part)
        threads.emplace_back(guarded, part);
    if (parts > 0)
        guarded(0);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

// runParts for work that builds a result of each part: each part builds it on its own
// thread's stack and stores it once done. Results filled in place lie side by side, and
// every write of one (a vector's end, a string's size) would take the cache line from the
// threads that fill its neighbours.
template <typename Result, typename Work> void runPartsInto(std::vector<Result> &results, Work work)
{
    runParts(results.size(), [&](std::size_t part) {
        Result local = std::move(results[part]);
        work(part, local);
        results[part] = std::move(local);
    });
}

} // namespace mhs
