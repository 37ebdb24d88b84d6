/*
 * Runs numbered workers on threads and cuts index ranges into chunks for them. parallelChunks
 * makes one worker of each chunk and passes them to runWorkers, which holds back exceptions until
 * every thread is joined. hardwareThreads answers from the core count and from a per-thread budget
 * that ThreadBudget objects set and put back.
 */
#include "util/parallel.h"

#include <QThread>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace bordalys {

namespace {
thread_local int threadBudget = 0; // 0: no budget
} // namespace

int hardwareThreads() {
    const int cores = std::max(1, QThread::idealThreadCount());
    return threadBudget > 0 ? std::min(threadBudget, cores) : cores;
}

ThreadBudget::ThreadBudget(int threads) : previous_(threadBudget) {
    threadBudget = std::max(1, threads);
}

ThreadBudget::~ThreadBudget() {
    threadBudget = previous_;
}

void runWorkers(int workers, const std::function<void(int)>& worker) {
    if (workers <= 0)
        return;
    // One slot per worker, so the threads record their failures without a lock.
    std::vector<std::exception_ptr> errors(static_cast<size_t>(workers));
    auto run = [&](int w) {
        try {
            worker(w);
        } catch (...) {
            errors[size_t(w)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    // After the loop this is the first worker without a thread; the calling thread takes over from
    // that number.
    int started = 1;
    try {
        for (; started < workers; ++started)
            threads.emplace_back(run, started);
    } catch (const std::system_error&) {
        // No more threads to be had: slower, not wrong.
    }
    run(0);
    for (int w = started; w < workers; ++w)
        run(w);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

void parallelChunks(int count, int threads, const std::function<void(int, int)>& body) {
    if (count <= 0)
        return;
    const int chunks = std::clamp(threads, 1, count);
    if (chunks == 1) {
        body(0, count);
        return;
    }
    // With count 10 and 3 chunks the bounds are 0, 3, 6 and 10: each chunk starts where the
    // previous one ends. The 64-bit product keeps count * c from overflowing.
    auto bound = [&](int c) { return int(int64_t(count) * c / chunks); };
    runWorkers(chunks, [&](int c) { body(bound(c), bound(c + 1)); });
}

} // namespace bordalys
