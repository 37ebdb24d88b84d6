#pragma once
// How many photos a batch run frames at once is bounded by memory as well as
// by its workers: a photo is admitted only while the decoded sizes of the
// photos in progress, its own included, fit the budget. One photo is always
// admitted when none is in progress, however large, so the run goes on.

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace bordalys {

class MemoryBudget {
public:
    explicit MemoryBudget(int64_t bytes) : budget_(bytes) {}

    // Holds its share of the budget until it goes.
    class Ticket {
    public:
        Ticket(MemoryBudget& budget, int64_t bytes) : budget_(&budget), bytes_(bytes) {}
        Ticket(Ticket&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
            other.budget_ = nullptr;
        }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket() {
            if (budget_)
                budget_->release(bytes_);
        }

    private:
        MemoryBudget* budget_;
        int64_t bytes_;
    };

    // Waits until `bytes` fit beside what is in progress, or nothing is.
    Ticket admit(int64_t bytes);
    int64_t budget() const { return budget_; }

private:
    void release(int64_t bytes);

    const int64_t budget_;
    int64_t inUse_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
};

// Half of the memory the system reports available now (at least 64 MB);
// the environment variable BORDALYS_BATCH_MEMORY_MB, when it holds a
// positive number, gives the budget instead.
int64_t batchMemoryBudget();

// The memory a photo takes once decoded (4 bytes a pixel), from the size its
// header declares; from the file's size where no header reader knows it.
int64_t decodedPhotoBytes(const QString& path);

} // namespace bordalys
