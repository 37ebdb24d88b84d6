/*
 * Writes pictures into memory, reads the colour type straight from the PNG bytes and lets Qt
 * decode the pixels, so that both the chosen format and the content are checked. A second test
 * expects an Error when the device refuses the data or the picture is empty.
 */
#include "output/png_writer.h"
#include "output_fixtures.h"
#include "util/error.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// The colour type of IHDR: 2 RGB, 6 RGBA.
int colourType(const QByteArray& png) {
    // Before the colour type come 8 bytes of signature, 8 of chunk length and type, 8 of width and
    // height and 1 of bit depth: 25 in all.
    return png.size() > 25 ? uint8_t(png[25]) : -1;
}

QByteArray written(const Bitmap32& picture) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writePng(picture, buffer);
    return buffer.data();
}

} // namespace

// Opaque pictures go out as RGB and translucent ones as RGBA, each decoding
// back to exactly its pixels, edge widths included.
TEST(PngWriter, OpaquePicturesAreRgbOthersRgbaBothExact) {
    const Bitmap32 opaque = detailedPicture(203, 77, 4);
    Bitmap32 translucent = opaque;
    for (int x = 0; x < 203; ++x)
        translucent.setPixel(x, 40, (opaque.pixel(x, 40) & 0x00FFFFFFu) | uint32_t(x) << 24);
    for (const auto& [picture, type] : {std::pair{opaque, 2}, std::pair{translucent, 6}}) {
        const QByteArray png = written(picture);
        EXPECT_EQ(colourType(png), type);
        const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(back, picture.image()) << type;
    }
    EXPECT_TRUE(isOpaque(opaque));
    EXPECT_FALSE(isOpaque(translucent));
}

TEST(PngWriter, ARefusedWriteOrAnEmptyPictureIsAnError) {
    QFile full("/dev/full");
    // Unbuffered, so that the refusal reaches the write itself. Where the device cannot be opened,
    // this part is skipped.
    if (full.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        EXPECT_THROW(writePng(detailedPicture(300, 300), full), Error);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_THROW(writePng(Bitmap32(), buffer), Error);
}
