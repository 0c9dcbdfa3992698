#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace mhs {

// Threads of our own rather than Qt's thread pool: the same rounds on a QThreadPool kept by each
// PartThreads (threads grown to the parts, never expiring) measured slower on a million strings,
// reading strings data in UTF-8 33 -> 94 ms, Replace all 33 -> 49 ms (bench/RESULTS.md).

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

// runParts for work that comes in many rounds, one after another (a file in pieces): the
// threads wait between rounds instead of being started and ended for each, which costs about
// half a millisecond a round of eight.
class PartThreads
{
public:
    PartThreads() = default;
    ~PartThreads()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_start.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    PartThreads(const PartThreads &) = delete;
    PartThreads &operator=(const PartThreads &) = delete;

    // As runParts: work(part) for every part, part 0 on this thread; an exception of any part
    // is thrown here once all have returned.
    template <typename Work> void run(std::size_t parts, Work work)
    {
        if (parts == 0)
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            while (m_threads.size() + 1 < parts)
                m_threads.emplace_back(&PartThreads::serve, this, m_threads.size() + 1, m_round);
            m_work = std::ref(work);
            m_parts = parts;
            m_failures.assign(parts, nullptr);
            m_running = parts - 1;
            ++m_round;
        }
        m_start.notify_all();
        try {
            work(0);
        } catch (...) {
            m_failures[0] = std::current_exception();
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_running == 0; });
        m_work = nullptr;
        for (const std::exception_ptr &failure : m_failures) {
            if (failure)
                std::rethrow_exception(failure);
        }
    }

private:
    // The thread of part `part` in every round that has that many parts.
    void serve(std::size_t part, std::size_t seen)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_start.wait(lock, [&] { return m_stop || m_round != seen; });
            if (m_stop)
                return;
            seen = m_round;
            if (part >= m_parts)
                continue;
            lock.unlock();
            try {
                m_work(part);
            } catch (...) {
                m_failures[part] = std::current_exception();
            }
            lock.lock();
            if (--m_running == 0)
                m_done.notify_one();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    std::function<void(std::size_t)> m_work;
    std::vector<std::exception_ptr> m_failures;
    std::size_t m_parts = 0;
    std::size_t m_running = 0;
    std::size_t m_round = 0;
    bool m_stop = false;
};

// runParts for work that builds a result of each part: each part builds it on its own
// thread's stack and stores it once done. Results filled in place lie side by side, and
// every write of one (a vector's end, a string's size) would take the cache line from the
// threads that fill its neighbours. What a result held before is moved in first, so that
// buffers kept from an earlier round are reused.
template <typename Result, typename Work>
void runPartsInto(PartThreads &threads, std::vector<Result> &results, Work work)
{
    threads.run(results.size(), [&](std::size_t part) {
        Result local = std::move(results[part]);
        work(part, local);
        results[part] = std::move(local);
    });
}
// The same on threads of their own.
template <typename Result, typename Work> void runPartsInto(std::vector<Result> &results, Work work)
{
    PartThreads threads;
    runPartsInto(threads, results, work);
}

} // namespace mhs
