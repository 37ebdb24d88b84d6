#pragma once
// Heavy work of the batch run (decoding, rendering, saving a photo) kept off
// the UI thread while that thread goes on answering the user.

#include <functional>

namespace bordalys {

// Runs work on a thread of its own while the calling thread processes its
// events in a local loop (no busy wait); returns once work is done, rethrowing
// what it threw. work must not touch anything the calling thread's events
// may change.
void runOffThread(const std::function<void()>& work);

} // namespace bordalys
