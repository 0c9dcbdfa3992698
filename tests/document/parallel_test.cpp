// Parts run on threads kept from one round to the next.
#include "parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mhs {
namespace {

TEST(PartThreads, RunsEveryPartOfEachRoundOnceOnThreadsKeptBetweenRounds)
{
    PartThreads threads;
    std::set<std::thread::id> workers;
    // More parts than before, fewer, none, one, and more again.
    for (const std::size_t parts : {3u, 8u, 2u, 0u, 1u, 5u, 8u}) {
        SCOPED_TRACE(testing::Message() << parts << " parts");
        std::vector<std::atomic<int>> runs(9);
        std::vector<std::thread::id> ids(9);
        threads.run(parts, [&](std::size_t part) {
            ++runs[part];
            ids[part] = std::this_thread::get_id();
        });
        for (std::size_t part = 0; part < runs.size(); ++part)
            EXPECT_EQ(runs[part], part < parts ? 1 : 0) << "part " << part;
        if (parts > 0) {
            EXPECT_EQ(ids[0], std::this_thread::get_id());
        }
        for (std::size_t part = 1; part < parts; ++part) {
            EXPECT_NE(ids[part], std::this_thread::get_id());
            workers.insert(ids[part]);
        }
    }
    // One thread for each part but the first, started once.
    EXPECT_EQ(workers.size(), 7u);
}

TEST(PartThreads, AFailingPartIsThrownHereOnceAllHaveRun)
{
    PartThreads threads;
    for (const std::size_t failing : {0u, 2u}) {
        std::vector<std::atomic<int>> runs(4);
        EXPECT_THROW(threads.run(4,
                                 [&](std::size_t part) {
                                     ++runs[part];
                                     if (part == failing)
                                         throw std::runtime_error("part failed");
                                 }),
                     std::runtime_error);
        for (std::size_t part = 0; part < runs.size(); ++part)
            EXPECT_EQ(runs[part], 1) << "part " << part;
        // The threads still serve the next round.
        std::atomic<int> total{0};
        threads.run(4, [&](std::size_t part) { total += static_cast<int>(part) + 1; });
        EXPECT_EQ(total, 10);
    }
}

} // namespace
} // namespace mhs
