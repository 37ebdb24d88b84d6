// The memory budget of bordalys-cli batch, measured in a process of its own:
// photos whose decoded sizes add up to far more than the budget are all
// framed, never more of them at once than the budget holds.

#include "batch/memory_budget.h"
#include "batch_fixtures.h"
#include "requirements.h"

#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using namespace bordalys;
using namespace batch_test;

namespace {

struct MeasuredRun {
    int status = -1;
    int64_t peakBytes = 0;
    QByteArray out;
};

// The tool run with `memoryMb` as its budget, its peak resident memory as the
// system counted it when it ended.
MeasuredRun runMeasured(const QStringList& args, int memoryMb, const QString& outFile) {
    std::vector<QByteArray> storage{QByteArray(BORDALYS_CLI)};
    for (const QString& a : args)
        storage.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStorage;
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("QT_QPA_PLATFORM=") &&
            !QByteArray(*e).startsWith("BORDALYS_BATCH_MEMORY"))
            envStorage.emplace_back(*e);
    envStorage.push_back("BORDALYS_BATCH_MEMORY_MB=" + QByteArray::number(memoryMb));
    std::vector<char*> envp;
    for (QByteArray& e : envStorage)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = QFile::encodeName(outFile);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    MeasuredRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status))
        return run;
    run.status = WEXITSTATUS(status);
    run.peakBytes = int64_t(usage.ru_maxrss) * 1024;
    QFile f(outFile);
    if (f.open(QIODevice::ReadOnly))
        run.out = f.readAll();
    return run;
}

TEST(BatchMemory, PhotosBeyondTheBudgetAreAllFramedAndThePeakStaysWithinItPlusOnePhoto) {
    BORDALYS_SKIP_UNLESS_MEMORY_MEASURABLE();
    BatchFolder folder;
    constexpr int w = 3000, h = 2000;
    constexpr int64_t onePhoto = int64_t(w) * h * 4; // 24 MB decoded
    constexpr int budgetMb = 60;                     // two such photos at a time
    QStringList photos;
    for (int i = 0; i < 10; ++i)
        photos << folder.photo(QString("p%1.jpg").arg(i), w, h, 0xFF306090 + 0x050505 * uint(i));
    ASSERT_EQ(decodedPhotoBytes(photos[0]), onePhoto);

    // The process itself, framing one small photo.
    const QString small = folder.photo("small.jpg", 300, 200);
    QDir().mkpath(folder.dir.filePath("base"));
    const MeasuredRun baseRun = runMeasured({"batch", "--dest", folder.dir.filePath("base"), small}, budgetMb,
                                            folder.dir.filePath("base.txt"));
    ASSERT_EQ(baseRun.status, 0) << baseRun.out.toStdString();

    const MeasuredRun run = runMeasured(QStringList{"batch", "--dest", folder.out, "-j", "8"} + photos,
                                        budgetMb, folder.dir.filePath("run.txt"));
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("framed: 10 skipped: 0 failed: 0\n")) << run.out.toStdString();
    const int64_t budget = int64_t(budgetMb) << 20;
    EXPECT_LE(run.peakBytes - baseRun.peakBytes, budget + onePhoto)
        << "peak " << (run.peakBytes >> 20) << " MB, process alone " << (baseRun.peakBytes >> 20) << " MB";
}

TEST(BatchMemory, APhotoWaitsUntilItFitsAndOneIsAlwaysAdmitted) {
    MemoryBudget budget(100);
    std::atomic<int> inside{0}, most{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&] {
            for (int n = 0; n < 50; ++n) {
                const MemoryBudget::Ticket t = budget.admit(40);
                const int now = ++inside;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                --inside;
            }
        });
    for (std::thread& t : workers)
        t.join();
    EXPECT_LE(most.load(), 2);
    // Larger than the whole budget: admitted alone rather than never.
    const MemoryBudget::Ticket huge = budget.admit(1000);
    SUCCEED();
}

} // namespace
