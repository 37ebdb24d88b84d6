#pragma once
// Splitting independent rows of work across cores with plain std::thread.

#include <functional>

namespace bordalys {

// The number of threads the machine offers (at least 1).
int hardwareThreads();

// Runs body(begin, end) over [0, count) cut into at most `threads` contiguous
// chunks, the first on the calling thread. Each index is handled exactly once
// whatever the number of threads, so a body that writes only its own indexes
// gives the same result with one thread or many. An exception thrown by a
// chunk is rethrown here once all chunks are done.
void parallelChunks(int count, int threads, const std::function<void(int begin, int end)>& body);

} // namespace bordalys
