#include "output/quality_search.h"

#include "output/jpeg_encoder.h"
#include "util/parallel.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace bordalys {
namespace {

constexpr int kSteps = int(kQualitySteps.size());

// Workers take step indices in sequence order. Once step i fits, no step after
// i is started; every step before i was already taken (indices are handed out
// in order) and is finished before the answer is read. So the answer, the
// lowest index that fits, is the one the one-by-one walk stops at. Giving a
// step up early changes nothing either: it happens only when the step cannot
// fit or cannot be the answer any more.
class ParallelSearch {
public:
    ParallelSearch(const Bitmap32& image, int rows, qint64 limit, const MetadataSplice& splice)
        : image_(image), rows_(rows), limit_(limit), splice_(splice) {}

    QualityChoice run(int threads) {
        runWorkers(threads, [this](int) { work(); });
        const int chosen = std::min(firstFit_.load(), kSteps - 1);
        return {kQualitySteps[size_t(chosen)], std::move(files_[size_t(chosen)])};
    }

private:
    void work() {
        for (;;) {
            const int i = next_.fetch_add(1);
            if (i >= kSteps || i > firstFit_.load() || failed_.load())
                return;
            try {
                const std::optional<QByteArray> encoded = encode(i);
                if (!encoded)
                    continue; // too big already, or no longer needed
                QByteArray file = splice_.apply(*encoded);
                const bool fits = file.size() <= limit_;
                // Only a candidate answer or the floor's file is kept.
                if (fits || i == kSteps - 1)
                    files_[size_t(i)] = std::move(file);
                if (fits)
                    lowerFirstFit(i);
            } catch (...) {
                failed_ = true; // the others stop at their next step
                throw;
            }
        }
    }
    // A step is given up as soon as its file is known to exceed the limit, or
    // once an earlier step fits. The floor's file is kept whatever its size,
    // as the walk keeps it, unless an earlier step fits.
    std::optional<QByteArray> encode(int i) {
        const bool floor = i == kSteps - 1;
        return encodeJpegWatched(
            image_, kQualitySteps[size_t(i)], rows_, [&](QByteArrayView head, qint64 streamAtLeast) {
                return i < firstFit_.load() && (floor || splice_.sizeAtLeast(head, streamAtLeast) <= limit_);
            });
    }
    void lowerFirstFit(int i) {
        int seen = firstFit_.load();
        while (i < seen && !firstFit_.compare_exchange_weak(seen, i)) {
        }
    }

    const Bitmap32& image_;
    const int rows_;
    const qint64 limit_;
    const MetadataSplice& splice_;
    std::array<QByteArray, kSteps> files_;
    std::atomic<int> next_{0};
    std::atomic<int> firstFit_{kSteps};
    std::atomic<bool> failed_{false};
};

} // namespace

QualityChoice chooseQuality(const Bitmap32& image, int rows, qint64 limitBytes, const MetadataSplice& splice,
                            int threads) {
    if (limitBytes <= 0)
        return {kQualitySteps[0], splice.apply(encodeJpeg(image, kQualitySteps[0], rows))};
    // A small picture encodes in about a millisecond: starting threads would
    // cost more than running the walk on this one (the answer is the same).
    constexpr int64_t kSmallPicture = 250'000;
    if (int64_t(image.width()) * image.height() < kSmallPicture)
        threads = 1;
    else if (threads <= 0)
        threads = hardwareThreads();
    ParallelSearch search(image, rows, limitBytes, splice);
    return search.run(std::min(threads, kSteps));
}

} // namespace bordalys
