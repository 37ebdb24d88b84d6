/*
 * Checks how work is shared between threads: parallelChunks() splits an index range, runWorkers()
 * starts numbered workers. Atomic counters record what ran, and the failure test checks that an
 * exception comes out only after the other workers are done.
 */
#include "util/parallel.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace bordalys;

TEST(Parallel, EveryIndexIsHandledOnceInContiguousChunks) {
    for (const int count : {0, 1, 7, 1000})
        for (const int threads : {-1, 0, 1, 3, 8, 2000}) {
            std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
            std::atomic<int> chunks = 0;
            parallelChunks(count, threads, [&](int begin, int end) {
                // Forbids empty chunks, so with a count of 0 the function must not be called at
                // all.
                EXPECT_LT(begin, end);
                ++chunks;
                for (int i = begin; i < end; ++i)
                    ++seen[size_t(i)];
            });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(seen[size_t(i)], 1) << count << " " << threads << " " << i;
            // Zero or negative threads count as one, and 2000 threads for 7 indices give at most 7
            // chunks.
            EXPECT_LE(chunks, std::max(1, std::min(count, threads))) << count << " " << threads;
        }
}

TEST(Parallel, WorkersRunSideBySideEachOnce) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::atomic<int>> runs(4);
    std::vector<std::thread::id> where(4);
    runWorkers(4, [&](int w) {
        ++runs[size_t(w)];
        where[size_t(w)] = std::this_thread::get_id();
    });
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(runs[size_t(w)], 1) << w;
    // Worker 0 runs on the calling thread.
    EXPECT_EQ(where[0], caller);
    EXPECT_GE(hardwareThreads(), 1);
}

TEST(Parallel, AFailureIsRethrownOnceEveryWorkerHasStopped) {
    std::atomic<int> finished = 0;
    try {
        runWorkers(6, [&](int w) {
            if (w == 2 || w == 4)
                throw std::runtime_error("worker " + std::to_string(w));
            // Keeps the other workers busy while 2 and 4 throw, so an early rethrow would find
            // finished below 4.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        });
        FAIL() << "nothing was rethrown";
    } catch (const std::runtime_error& e) {
        // Of two failures, the one with the lower worker number is reported.
        EXPECT_STREQ(e.what(), "worker 2");
    }
    EXPECT_EQ(finished, 4);
    EXPECT_THROW(parallelChunks(10, 3,
                                [](int begin, int) {
                                    if (begin > 0)
                                        throw std::runtime_error("chunk");
                                }),
                 std::runtime_error);
}
