// The tool shrinks a JPEG on load for frame, render and batch: the same
// printed numbers as a full decode, a fraction of its memory, and the full
// decode's very bytes under --full-decode.

#include "cli_run.h"
#include "exif/exif_fixtures.h"
#include "requirements.h"
#include "session/session.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace bordalys;

namespace {

// Shading with grain, as a camera's photo compresses: written row by row,
// so that a 96-megapixel photo costs the test no picture in memory.
bool writeGrainyJpeg(const QString& path, int w, int h) {
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    std::minstd_rand grain(7);
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < w; ++x) {
            const int n = int(grain() % 24);
            row[size_t(x) * 3] = static_cast<unsigned char>((x * 200 / w + n) & 255);
            row[size_t(x) * 3 + 1] = static_cast<unsigned char>((y * 200 / h + n) & 255);
            row[size_t(x) * 3 + 2] = static_cast<unsigned char>(((x / 300 + y / 300) % 2 ? 180 : 60) + n);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(out) == 0;
}

// The tool in a process of its own: its exit status and its peak resident
// memory, from the system's account of that child alone.
struct Measured {
    int status = -1;
    long peakKb = 0;
};
Measured runMeasured(const QStringList& args) {
    std::vector<QByteArray> bytes{QByteArray(BORDALYS_CLI)};
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Measured m;
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        m.status = WEXITSTATUS(status);
        m.peakKb = usage.ru_maxrss;
    }
    return m;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the tool prints, but for the files it names and, with `weight`, the
// weight search's outcome.
QStringList printedNumbers(const QString& out, bool weight = false) {
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([&](const QString& l) {
        return l.startsWith("written: ") ||
               (weight && (l.startsWith("quality: ") || l.startsWith("bytes: ")));
    });
    return lines;
}

TEST(CliShrink, PrintsTheFullDecodesNumbersAndFullDecodeGivesItsBytes) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("p.jpg");
    ASSERT_TRUE(writeGrainyJpeg(photo, 3000, 2000));
    const QStringList sets{"--set", "tailleombre=12", "--set", "supl=30", "--set", "titre=Titre"};
    // The bytes of a frame of the whole photo, framed here.
    Session session;
    session.editSettings([](FrameSettings& s) {
        s.tailleombre = 12;
        s.supl = 30;
        s.titre = "Titre";
    });
    session.refreshFillTile();
    session.setKeepScaledPhotos(false);
    session.ouvrirfichier(photo);
    session.dessine();
    session.setOutputPath(dir.filePath("inside.jpg"));
    session.enregistrerfichier();
    for (const char* type : {"0", "1", "3"}) {
        const QStringList typeSet = QStringList{"--set", QString("typecadre=") + type} + sets;
        const CliRun shrunk = runCli(QStringList{"render", photo, "--out", dir.filePath("s.png")} + typeSet);
        const CliRun whole =
            runCli(QStringList{"render", photo, "--out", dir.filePath("w.png"), "--full-decode"} + typeSet);
        ASSERT_EQ(shrunk.status, 0) << shrunk.err.toStdString();
        ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
        EXPECT_EQ(printedNumbers(shrunk.out), printedNumbers(whole.out)) << type;
        EXPECT_TRUE(whole.out.contains("(L: 3000 / H: 2000)")) << whole.out.toStdString();
        EXPECT_NE(readBytes(dir.filePath("s.png")), readBytes(dir.filePath("w.png"))) << "nothing shrunk";
    }

    // frame: the same lines but for the weight search's outcome, and under
    // --full-decode the bytes of a frame of the whole photo.
    const QString out = dir.filePath("f.jpg"), full = dir.filePath("full.jpg");
    const CliRun shrunk = runCli(QStringList{"frame", photo, "-o", out} + sets);
    const CliRun whole = runCli(QStringList{"frame", photo, "-o", full, "--full-decode"} + sets);
    ASSERT_EQ(shrunk.status, 0) << shrunk.err.toStdString();
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_EQ(printedNumbers(shrunk.out, true), printedNumbers(whole.out, true));

    EXPECT_EQ(readBytes(full), readBytes(dir.filePath("inside.jpg")));
}

TEST(CliShrink, FramingA96MegapixelPhotoStaysUnder100MB) {
    BORDALYS_SKIP_UNLESS_MEMORY_MEASURABLE();
    QTemporaryDir dir;
    const QString photo = dir.filePath("p96.jpg");
    ASSERT_TRUE(writeGrainyJpeg(photo, 12000, 8000));
    const Measured shrunk = runMeasured({"frame", photo, "-o", dir.filePath("s.jpg")});
    const Measured whole = runMeasured({"frame", photo, "-o", dir.filePath("w.jpg"), "--full-decode"});
    ASSERT_EQ(shrunk.status, 0);
    ASSERT_EQ(whole.status, 0);
    // The measure sees the pictures: the whole photo alone is 384 MB.
    EXPECT_GT(whole.peakKb, 384'000);
    EXPECT_LT(shrunk.peakKb, 100'000)
        << "with the file itself of " << QFileInfo(photo).size() / 1000000 << " MB";
}

} // namespace
