#pragma once
// Helpers shared by the reader tests: files, reference tools, pixel comparison.

#include "file_bytes.h"
#include "image/decode_limits.h"
#include "requirements.h"

#include "util/error.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace bordalys::test {

inline QString sharedFormats(const QString& folder) {
    return sharedTestData() + "/formats/" + folder;
}

inline QString fixture(const QString& name) {
    return QStringLiteral(BORDALYS_FIXTURES "/readers/") + name;
}

// Runs a reference tool found on PATH; nothing when it is missing or fails.
inline std::optional<QByteArray> runTool(const QString& program, const QStringList& args,
                                         const QByteArray& input = {}) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(exe, args);
    if (!p.waitForStarted())
        return std::nullopt;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// Debian's ImageMagick 6 binary, named so that no other "convert" is taken.
inline const QString kImageMagick = QStringLiteral("convert-im6.q16");

// The largest difference of any channel between two images of the same size,
// or -1 when the sizes differ. Fully transparent pixels compare by alpha only.
inline int maxDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            int d = std::abs(qAlpha(p) - qAlpha(q));
            if (qAlpha(p) != 0 || qAlpha(q) != 0)
                d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
            worst = std::max(worst, d);
        }
    return worst;
}

// Peak signal-to-noise ratio in dB over the colour channels of two opaque images.
inline double psnr(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += d * d;
        }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// A small picture with gradients, hard edges and a varying alpha, so that a
// swapped channel, a shifted row or a lost bit all show.
inline QImage testPattern(int width, int height, bool withAlpha) {
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255) / std::max(1, width - 1);
            const int g = (y * 255) / std::max(1, height - 1);
            const int b = ((x / 3 + y / 2) % 2) ? 220 : 35;
            const int a = withAlpha ? (x + y) % 5 == 0 ? 0 : 64 + (x * 191) / std::max(1, width - 1) : 255;
            img.setPixel(x, y, qRgba(r, g, b, a));
        }
    return img;
}

inline DecodeLimits smallLimits() {
    return DecodeLimits{1'000'000};
}

// A reader given damaged data must end in an Error, nothing else.
template <typename Read> void expectError(Read read, QByteArrayView data, const std::string& what) {
    try {
        read(data);
        ADD_FAILURE() << what << ": accepted";
    } catch (const Error&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
    }
}

} // namespace bordalys::test
