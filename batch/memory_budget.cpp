#include "batch/memory_budget.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace bordalys {

MemoryBudget::Ticket MemoryBudget::admit(int64_t bytes) {
    bytes = std::max<int64_t>(bytes, 0);
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return inUse_ == 0 || inUse_ + bytes <= budget_; });
    inUse_ += bytes;
    return Ticket(*this, bytes);
}

void MemoryBudget::release(int64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        inUse_ -= bytes;
    }
    freed_.notify_all();
}

namespace {

constexpr int64_t kMiB = int64_t(1) << 20;

// MemAvailable of /proc/meminfo, in bytes; 0 where the system does not say.
int64_t availableBytes() {
    QFile meminfo("/proc/meminfo");
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemAvailable:")) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            return parts.size() >= 2 ? parts[1].toLongLong() * 1024 : 0;
        }
    return 0;
}

} // namespace

int64_t batchMemoryBudget() {
    bool ok = false;
    const int64_t given = qEnvironmentVariable("BORDALYS_BATCH_MEMORY_MB").toLongLong(&ok);
    if (ok && given > 0)
        return given * kMiB;
    const int64_t available = availableBytes();
    // Where the system does not say, the run is bounded by its workers alone.
    return available > 0 ? std::max(available / 2, 64 * kMiB) : INT64_MAX;
}

int64_t decodedPhotoBytes(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.width() > 0 && size.height() > 0)
        return int64_t(size.width()) * size.height() * 4;
    // Uncompressed pictures take about what their file takes; most others
    // less, some more: four times the file is the safer side of both.
    return QFileInfo(path).size() * 4;
}

} // namespace bordalys
