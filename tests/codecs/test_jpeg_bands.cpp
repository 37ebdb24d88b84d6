// Large files of one scan decode in bands on several cores; whatever the
// layout, the pixels are those of one decompressor going through the file,
// damaged files included.

#include "codecs/jpeg_decoder.h"
#include "codecs/jpeg_segments.h"
#include "tool_support.h"

#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

TEST(JpegBands, BandsGiveTheSamePixelsAsOneDecompressor) {
    REQUIRE_TOOLS("gm", "cjpeg");
    QTemporaryDir dir;
    // 2.1 megapixels, not a whole number of MCUs either way: banded.
    const QString big = dir.filePath("big.ppm");
    runTool("gm", {"convert", makeSourcePicture(dir), "-resize", "1601x1307!", "-depth", "8", big});
    struct Variant {
        const char* name;
        QStringList options;
    };
    const Variant variants[] = {{"4:2:0", {}},
                                {"4:2:2", {"-sample", "2x1"}},
                                {"4:4:4", {"-sample", "1x1"}},
                                {"grey", {"-grayscale"}},
                                {"restart markers", {"-restart", "3"}},
                                {"progressive", {"-progressive"}}};
    for (const Variant& v : variants) {
        const QByteArray jpeg = runTool("cjpeg", v.options + QStringList{"-quality", "85", big});
        const QImage one = decodeJpeg(jpeg, DecodeLimits{}, 1);
        EXPECT_EQ(one.size(), QSize(1601, 1307)) << v.name;
        EXPECT_EQ(decodeJpeg(jpeg, DecodeLimits{}, 4), one) << v.name;
        EXPECT_EQ(decodeJpeg(jpeg, DecodeLimits{}, 3), one) << v.name;
        if (v.options.isEmpty()) {
            // CMYK rows are turned into RGB band by band.
            const QString cmyk = dir.filePath("cmyk.jpg");
            runTool("gm", {"convert", big, "-colorspace", "CMYK", "-quality", "85", cmyk});
            const QByteArray inks = readFile(cmyk);
            EXPECT_EQ(decodeJpeg(inks, DecodeLimits{}, 4), decodeJpeg(inks, DecodeLimits{}, 1)) << "CMYK";
            // Cut in the middle of its data: the same top rows and the same grey below.
            const qsizetype sos = readJpegHeader(jpeg).scanOffset;
            const QByteArrayView cut = QByteArrayView(jpeg).first(sos + (jpeg.size() - sos) / 2);
            EXPECT_EQ(decodeJpeg(cut, DecodeLimits{}, 4), decodeJpeg(cut, DecodeLimits{}, 1)) << "cut";
        }
    }
}
