#pragma once
// Slow work (decoding a large photo) run on a thread of its own while the
// windows keep repainting. The caller waits for the result as for a plain
// call; the user's clicks and keys wait too, so nothing else starts meanwhile,
// unless the caller asks for them to be answered.

#include <exception>
#include <functional>
#include <optional>

namespace bordalys {

// What the user's clicks and keys do while the work runs: wait for it, or be
// answered at once (a batch run that Escape or "Arrêter le traitement" stops).
enum class UserInput { Held, Answered };

// Runs `work` on another thread and returns once it is done; what it throws
// is thrown here. With UserInput::Answered, work must not touch anything the
// handlers of those events may change.
void runInBackground(const std::function<void()>& work, UserInput input = UserInput::Held);

template <typename T> T resultInBackground(const std::function<T()>& work) {
    std::optional<T> result;
    runInBackground([&] { result.emplace(work()); });
    return std::move(*result);
}

} // namespace bordalys
