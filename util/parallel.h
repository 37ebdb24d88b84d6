#pragma once
// Splitting work across cores with plain std::thread: the one way every
// parallel loop of the program starts its threads and counts its cores.

#include <functional>

namespace bordalys {

// The number of cores this process may run on (at least 1), its CPU affinity
// taken into account; fewer on a thread that holds a ThreadBudget.
int hardwareThreads();

// While it lives, hardwareThreads() answers at most `threads` on the thread
// that made it: each of N workers that already keep the cores busy then
// splits its own work over its share only, instead of every worker starting
// a thread per core.
class ThreadBudget {
public:
    explicit ThreadBudget(int threads);
    ~ThreadBudget();
    ThreadBudget(const ThreadBudget&) = delete;
    ThreadBudget& operator=(const ThreadBudget&) = delete;

private:
    int previous_;
};

// Runs worker(0) .. worker(workers - 1), each exactly once, side by side:
// worker 0 on the calling thread, the others on threads of their own as long
// as the system grants them, any left over on the calling thread afterwards.
// Returns once every worker is done; an exception thrown by a worker is then
// rethrown (the lowest-numbered worker's when several fail).
void runWorkers(int workers, const std::function<void(int worker)>& worker);

// Runs body(begin, end) over [0, count) cut into at most `threads` contiguous
// chunks. Each index is handled exactly once whatever the number of threads,
// so a body that writes only its own indexes gives the same result with one
// thread or many. Errors as in runWorkers.
void parallelChunks(int count, int threads, const std::function<void(int begin, int end)>& body);

} // namespace bordalys
