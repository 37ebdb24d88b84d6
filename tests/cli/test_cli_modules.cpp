// GraphicsMagick, libheif, libjxl and LibRaw are modules the tool loads only for a
// picture that needs one: the dynamic loader's own account (LD_DEBUG=files)
// of a run names every library the process opened.

#include "codecs/raw_files.h"
#include "output/jpeg_encoder.h"
#include "output/output_fixtures.h"
#include "process_run.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The libraries a run of the tool opened, as the loader reports them.
QString librariesOpened(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");
    env.remove("QT_QPA_PLATFORM");
    const ProgramRun r = runProgram(BORDALYS_CLI, args, {}, env);
    EXPECT_TRUE(r.ok()) << r.err.right(2000).toStdString();
    return QString::fromUtf8(r.err);
}

} // namespace

TEST(CliModules, FramingAJpegLoadsNoneOfTheHeavyDecoders) {
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("photo.jpg");
    QFile file(jpeg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bordalys::encodeJpeg(bordalys::test::detailedPicture(300, 200), 90));
    file.close();
    const QString opened = librariesOpened({"frame", jpeg, "-o", dir.filePath("framed.jpg")});
    ASSERT_TRUE(opened.contains("libjpeg")) << "the loader said nothing: LD_DEBUG unsupported?";
    for (const char* library :
         {"GraphicsMagick", "libbordalys_", "libheif", "libde265", "libjxl", "libhwy", "libraw"})
        EXPECT_FALSE(opened.contains(library, Qt::CaseInsensitive)) << library;

    // A Targa is GraphicsMagick's: the module comes in then, and the library with it.
    QByteArray tga(18, '\0');
    tga[2] = 2;                                               // uncompressed true colour
    tga[12] = 40, tga[14] = 30, tga[16] = 24, tga[17] = 0x20; // 40 x 30, 24 bits, top-down
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            tga += QByteArray("\x99\x66\x33", 3);
    QFile t(dir.filePath("photo.tga"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(tga);
    t.close();
    const QString withModule = librariesOpened({"frame", t.fileName(), "-o", dir.filePath("framed2.jpg")});
    EXPECT_TRUE(withModule.contains("libbordalys_graphicsmagick"));
    EXPECT_TRUE(withModule.contains("libGraphicsMagick"));

    // A raw file is LibRaw's, through its own module.
    QFile dng(dir.filePath("photo.dng"));
    ASSERT_TRUE(dng.open(QIODevice::WriteOnly));
    dng.write(bordalys::test::makeDng(bordalys::test::rawScene(), 1));
    dng.close();
    const QString withRaw = librariesOpened({"frame", dng.fileName(), "-o", dir.filePath("framed3.jpg")});
    EXPECT_TRUE(withRaw.contains("libbordalys_raw"));
    EXPECT_TRUE(withRaw.contains("libraw_r"));
    EXPECT_FALSE(withRaw.contains("libbordalys_graphicsmagick"));
}
