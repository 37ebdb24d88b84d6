#include "exif/exif_reader.h"
#include "exif/orientation.h"
#include "exif_fixtures.h"
#include "codecs/picture_loader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Every pixel tells where it was: x in the low half, y in the high half.
Bitmap32 coordinatePicture(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, TColor32(y) << 16 | TColor32(x));
    return b;
}

QPoint turned(PhotoTurn turn, QPoint p, QSize size) {
    const int w = size.width(), h = size.height();
    switch (turn) {
    case PhotoTurn::Clockwise90:
        return {h - 1 - p.y(), p.x()};
    case PhotoTurn::Half:
        return {w - 1 - p.x(), h - 1 - p.y()};
    case PhotoTurn::CounterClockwise90:
        return {p.y(), w - 1 - p.x()};
    case PhotoTurn::None:
        break;
    }
    return p;
}

} // namespace

TEST(Orientation, TurnComesFromTheExactValueText) {
    const struct {
        const char* text;
        PhotoTurn turn;
    } cases[] = {
        {"CounterClockwise 90°", PhotoTurn::Clockwise90},
        {"Rotated 180°", PhotoTurn::Half},
        {"Clockwise 90°", PhotoTurn::CounterClockwise90},
        {"Normal", PhotoTurn::None},
        {"2", PhotoTurn::None},
        {"5", PhotoTurn::None},
        {"7", PhotoTurn::None},
        {"", PhotoTurn::None},
        {"clockwise 90°", PhotoTurn::None},
        {"Clockwise 90", PhotoTurn::None},
        {"Rotated 180° ", PhotoTurn::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(turnForOrientation(u8(c.text)), c.turn) << c.text;
}

TEST(Orientation, EveryPixelGoesWhereTheRuleSays) {
    // Sizes around the tile edge, odd and even, thin and square.
    const QSize sizes[] = {{1, 1}, {5, 3}, {3, 5}, {64, 64}, {130, 67}, {67, 130}, {1, 200}, {257, 1}};
    for (PhotoTurn turn : {PhotoTurn::Clockwise90, PhotoTurn::Half, PhotoTurn::CounterClockwise90}) {
        for (QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << int(turn) << " " << size.width() << "x" << size.height());
            const Bitmap32 before = coordinatePicture(size.width(), size.height());
            Bitmap32 photo = before;
            turnPhoto(photo, turn);
            const QSize expected = turn == PhotoTurn::Half ? size : size.transposed();
            ASSERT_EQ(photo.size(), expected);
            int wrong = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QPoint to = turned(turn, {x, y}, size);
                    wrong += photo.pixel(to.x(), to.y()) != before.pixel(x, y);
                }
            EXPECT_EQ(wrong, 0);
            // The copy that shared the pixels is untouched.
            EXPECT_EQ(before, coordinatePicture(size.width(), size.height()));
        }
    }
}

TEST(Orientation, HalfTurnOfAnUnsharedPhotoKeepsItsPixels) {
    Bitmap32 photo = coordinatePicture(7, 5);
    const uchar* bits = photo.image().constBits();
    turnPhoto(photo, PhotoTurn::Half);
    EXPECT_EQ(photo.image().constBits(), bits);
    EXPECT_EQ(photo.pixel(0, 0), TColor32(4) << 16 | 6);
}

namespace {

struct OpenedPhoto {
    ExifReader exif;
    Bitmap32 photo;
};

OpenedPhoto open(const QString& path) {
    OpenedPhoto o;
    o.exif.readFile(path);
    o.photo = loadPicture(path);
    return o;
}

struct Corners {
    QRgb topLeft, topRight, bottomLeft, bottomRight;
};

Corners cornersOf(const Bitmap32& b) {
    const int r = b.width() - 1, d = b.height() - 1;
    // A few pixels in, away from the blocks' edges that JPEG coding blurs.
    return {b.pixel(4, 4), b.pixel(r - 4, 4), b.pixel(4, d - 4), b.pixel(r - 4, d - 4)};
}

void expectCorners(const Bitmap32& b, const Corners& want) {
    const Corners got = cornersOf(b);
    EXPECT_TRUE(nearColor(got.topLeft, want.topLeft)) << std::hex << got.topLeft;
    EXPECT_TRUE(nearColor(got.topRight, want.topRight)) << std::hex << got.topRight;
    EXPECT_TRUE(nearColor(got.bottomLeft, want.bottomLeft)) << std::hex << got.bottomLeft;
    EXPECT_TRUE(nearColor(got.bottomRight, want.bottomRight)) << std::hex << got.bottomRight;
}

} // namespace

TEST(Orientation, LandscapeStoredPhotoTaggedSixOpensUpright) {
    QTemporaryDir dir;
    const QString path =
        writeFile(dir.filePath("dsc.jpg"),
                  withExif(encodeJpeg(cornerPicture(4000, 3000), 75), orientationBlock(false, 6)));

    OpenedPhoto on = open(path);
    EXPECT_EQ(orientPhoto(on.photo, on.exif, true), PhotoTurn::Clockwise90);
    ASSERT_EQ(on.photo.size(), QSize(3000, 4000));
    // Former bottom-left is the new top-left, former top-left the new top-right.
    expectCorners(on.photo, {kBottomLeft, kTopLeft, kBottomRight, kTopRight});

    OpenedPhoto off = open(path);
    EXPECT_EQ(orientPhoto(off.photo, off.exif, false), PhotoTurn::None);
    ASSERT_EQ(off.photo.size(), QSize(4000, 3000));
    expectCorners(off.photo, {kTopLeft, kTopRight, kBottomLeft, kBottomRight});
}

TEST(Orientation, OpeningTurnsOnlyThePureRotations) {
    QTemporaryDir dir;
    const QByteArray jpeg = encodeJpeg(cornerPicture(160, 96));
    const struct {
        int orientation; // 0: no EXIF at all
        QSize size;
        Corners corners;
    } cases[] = {
        {3, {160, 96}, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
        {8, {96, 160}, {kTopRight, kBottomRight, kTopLeft, kBottomLeft}},
        {6, {96, 160}, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
        {1, {160, 96}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
        {0, {160, 96}, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QByteArray file =
            c.orientation ? withExif(jpeg, orientationBlock(true, uint16_t(c.orientation))) : jpeg;
        OpenedPhoto o = open(writeFile(dir.filePath("p.jpg"), file));
        orientPhoto(o.photo, o.exif, true);
        EXPECT_EQ(o.photo.size(), c.size);
        expectCorners(o.photo, c.corners);
    }
    // The mirrored ones are left exactly as decoded.
    for (int mirrored : {2, 4, 5, 7}) {
        OpenedPhoto o = open(
            writeFile(dir.filePath("m.jpg"), withExif(jpeg, orientationBlock(false, uint16_t(mirrored)))));
        const Bitmap32 decoded = o.photo;
        EXPECT_EQ(orientPhoto(o.photo, o.exif, true), PhotoTurn::None);
        EXPECT_EQ(o.photo, decoded) << mirrored;
    }
}
