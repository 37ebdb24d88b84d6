// Building the EXIF list of a camera JPEG: reading its segments, decoding its
// EXIF and maker notes, and writing the list line by line.
//   bench_exif --make PHOTO CAMERA OUT   writes OUT: PHOTO's pixels with
//                                         CAMERA's EXIF segment after SOI
//   bench_exif --make-camera OUT          writes OUT: a small JPEG with a
//                                         camera's EXIF and Canon maker notes
//                                         (the tests' own block), for a run
//                                         without the shared samples
//   bench_exif [benchmark flags]          the in-memory timings of the file
//                                         named by BORDALYS_BENCH_EXIF
// bench/exif.sh runs the tool side by side with exiv2 -pa and exiftool -a.

#include "codecs/jpeg_segments.h"
#include "exif/camera_block.h"
#include "exif/exif_fixtures.h"
#include "exif/exif_list.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace bordalys;

namespace {

QByteArray readAll(const char* path) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_exif: cannot read %s\n", path);
        std::exit(2);
    }
    return f.readAll();
}

int make(const char* photoPath, const char* cameraPath, const char* outPath) {
    const QByteArray photo = readAll(photoPath), camera = readAll(cameraPath);
    const JpegHeader header = readJpegHeader(camera);
    const JpegSegment* exif = findSegment(header, jpeg_marker::APP1, QByteArrayView("Exif\0\0", 6));
    if (!exif) {
        std::fprintf(stderr, "bench_exif: %s has no EXIF segment\n", cameraPath);
        return 2;
    }
    QFile out(QString::fromLocal8Bit(outPath));
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    out.write(photo.left(2));
    out.write(exif->bytes.toByteArray());
    out.write(photo.mid(2));
    return 0;
}

int makeCamera(const char* outPath) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(0xFF808080);
    exif_test::writeFile(
        QString::fromLocal8Bit(outPath),
        exif_test::withExif(exif_test::encodeJpeg(picture), exif_test::CameraBlock().build()));
    return 0;
}

void BM_ReadAndList(benchmark::State& state) {
    const char* path = std::getenv("BORDALYS_BENCH_EXIF");
    if (!path) {
        state.SkipWithError("BORDALYS_BENCH_EXIF names no file");
        return;
    }
    for (auto _ : state) {
        ExifReader reader;
        reader.readFile(QString::fromLocal8Bit(path));
        benchmark::DoNotOptimize(litexif(reader));
    }
}
BENCHMARK(BM_ReadAndList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--make") == 0)
        return make(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "--make-camera") == 0)
        return makeCamera(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
