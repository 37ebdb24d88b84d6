// What a render of a 24-megapixel photo costs in memory, measured in a
// process of its own (render_memory_probe) from the system's count of its
// resident pages: the photo, the images the render hands back, and at most
// one more photo's worth for everything the render makes on the way.

#include "requirements.h"
#include "settings/frame_settings.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Configuration {
    int type, taillemax;
};

} // namespace

TEST(RenderMemory, EveryFrameTypeStaysWithinTwoPhotosAndItsOutputs) {
    using namespace bordalys;
    BORDALYS_SKIP_UNLESS_MEMORY_MEASURABLE();
    std::vector<Configuration> configurations;
    for (const int type : {Simple, ImageFlou, Motif, Interne, Masque})
        for (const int taillemax : {750, 5000})
            configurations.push_back({type, taillemax});
    configurations.push_back({ImageFlou, 9999}); // the photo at full size, its blurred band as large
    // Side by side: each peak is its own process's. The draft resampler goes
    // through the same two passes and buffer as the kernel one, faster.
    std::vector<std::unique_ptr<QProcess>> probes;
    for (const Configuration& c : configurations) {
        probes.push_back(std::make_unique<QProcess>());
        probes.back()->start(BORDALYS_RENDER_MEMORY_PROBE,
                             {QString::number(c.type), QString::number(c.taillemax), "2"});
    }
    for (size_t i = 0; i < probes.size(); ++i) {
        const Configuration& c = configurations[i];
        QProcess& p = *probes[i];
        ASSERT_TRUE(p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            << p.readAllStandardError().toStdString();
        const QList<QByteArray> numbers = p.readAllStandardOutput().simplified().split(' ');
        ASSERT_EQ(numbers.size(), 3);
        const qint64 photo = numbers[0].toLongLong(), outputs = numbers[1].toLongLong(),
                     peak = numbers[2].toLongLong();
        if (peak <= 0)
            GTEST_SKIP() << "this system does not tell a process's peak resident memory";
        EXPECT_GE(peak, photo + outputs) << "the measure must see the pictures themselves";
        EXPECT_LE(peak, 2 * photo + outputs)
            << "type " << c.type << ", taillemax " << c.taillemax << ": " << peak / 1000000 << " MB for a "
            << photo / 1000000 << " MB photo and " << outputs / 1000000 << " MB of output images";
    }
}
