#include "util/parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace bordalys {

int hardwareThreads() {
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void parallelChunks(int count, int threads, const std::function<void(int, int)>& body) {
    if (count <= 0)
        return;
    const int chunks = std::clamp(threads, 1, count);
    if (chunks == 1) {
        body(0, count);
        return;
    }
    auto bounds = [&](int c) { return int(int64_t(count) * c / chunks); };
    std::vector<std::exception_ptr> errors(chunks);
    auto run = [&](int c) {
        try {
            body(bounds(c), bounds(c + 1));
        } catch (...) {
            errors[c] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(chunks - 1);
    int started = 1;
    try {
        for (; started < chunks; ++started)
            workers.emplace_back(run, started);
    } catch (const std::system_error&) {
        // No more threads to be had: the caller does the remaining chunks.
    }
    run(0);
    for (int c = started; c < chunks; ++c)
        run(c);
    for (auto& t : workers)
        t.join();
    for (auto& e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace bordalys
