#pragma once
// Slow work (decoding a large photo) run on a thread of its own while the
// windows keep repainting. The caller waits for the result as for a plain
// call; the user's clicks and keys wait too, so nothing else starts meanwhile.

#include <exception>
#include <functional>
#include <optional>

namespace bordalys {

// Runs `work` on another thread and returns once it is done; what it throws
// is thrown here.
void runInBackground(const std::function<void()>& work);

template <typename T> T resultInBackground(const std::function<T()>& work) {
    std::optional<T> result;
    runInBackground([&] { result.emplace(work()); });
    return std::move(*result);
}

} // namespace bordalys
