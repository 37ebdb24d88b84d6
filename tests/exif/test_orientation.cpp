/*
 * Checks the turning of photos in three stages: from an orientation value to a PhotoTurn, from a
 * PhotoTurn to moved pixels, and from a tagged JPEG on disk to an upright picture. The pixel moves
 * are compared exactly with turned(), a separate formula, on pictures whose pixels hold their own
 * coordinates. The file tests write a JPEG with four coloured corners, read its EXIF and its
 * pixels with open(), pass both to orientPhoto() and look at where the corners went. JPEG coding
 * changes colours slightly, so those comparisons allow a tolerance.
 */
#include "codecs/picture_loader.h"
#include "exif/exif_reader.h"
#include "exif/orientation.h"
#include "exif_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

// Every pixel tells where it was: x in the low half, y in the high half.
Bitmap32 coordinatePicture(int w, int h) {
    // Pixel (6, 4) holds 0x00040006, so a misplaced pixel can be told from every other one as long
    // as both sides stay below 65536.
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, TColor32(y) << 16 | TColor32(x));
    return b;
}

// Gives the place where source pixel p lands; size is the size before the turn. For Clockwise90 on
// 5 x 3, (0, 0) goes to (2, 0) and the bottom-left pixel (0, 2) goes to (0, 0).
QPoint turned(PhotoTurn turn, QPoint p, QSize size) {
    const int w = size.width(), h = size.height();
    switch (turn) {
    case PhotoTurn::Clockwise90:
        return {h - 1 - p.y(), p.x()};
    case PhotoTurn::Half:
        return {w - 1 - p.x(), h - 1 - p.y()};
    case PhotoTurn::CounterClockwise90:
        return {p.y(), w - 1 - p.x()};
    case PhotoTurn::MirrorLeftRight:
        return {w - 1 - p.x(), p.y()};
    case PhotoTurn::MirrorTopBottom:
        return {p.x(), h - 1 - p.y()};
    case PhotoTurn::Transpose:
        return {p.y(), p.x()};
    case PhotoTurn::Transverse:
        return {h - 1 - p.y(), w - 1 - p.x()};
    case PhotoTurn::None:
        break;
    }
    return p;
}

const PhotoTurn kEveryTurn[] = {PhotoTurn::Clockwise90,        PhotoTurn::Half,
                                PhotoTurn::CounterClockwise90, PhotoTurn::MirrorLeftRight,
                                PhotoTurn::MirrorTopBottom,    PhotoTurn::Transpose,
                                PhotoTurn::Transverse};

// The other four turns swap width and height, so their result cannot fit the old rows.
bool keepsSize(PhotoTurn turn) {
    return turn == PhotoTurn::Half || turn == PhotoTurn::MirrorLeftRight ||
           turn == PhotoTurn::MirrorTopBottom;
}

} // namespace

// Values outside 1 to 8 turn nothing. 65536 + 6 would become 6 if it were cut to 16 bits, so the
// value must be compared at its full width.
TEST(Orientation, TurnComesFromTheOrientationValue) {
    const struct {
        int64_t value;
        PhotoTurn turn;
    } cases[] = {
        {1, PhotoTurn::None},       {2, PhotoTurn::MirrorLeftRight},
        {3, PhotoTurn::Half},       {4, PhotoTurn::MirrorTopBottom},
        {5, PhotoTurn::Transpose},  {6, PhotoTurn::Clockwise90},
        {7, PhotoTurn::Transverse}, {8, PhotoTurn::CounterClockwise90},
        {0, PhotoTurn::None},       {9, PhotoTurn::None},
        {-6, PhotoTurn::None},      {65536 + 6, PhotoTurn::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(turnForOrientation(c.value), c.turn) << c.value;
}

TEST(Orientation, EveryPixelGoesWhereTheRuleSays) {
    // Sizes around the tile edge, odd and even, thin and square.
    const QSize sizes[] = {{1, 1}, {5, 3}, {3, 5}, {64, 64}, {130, 67}, {67, 130}, {1, 200}, {257, 1}};
    for (PhotoTurn turn : kEveryTurn) {
        for (QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << int(turn) << " " << size.width() << "x" << size.height());
            const Bitmap32 before = coordinatePicture(size.width(), size.height());
            // Shared pixels (written turned into a new bitmap) and unshared
            // ones (turned in place where the size stays) alike.
            for (const bool shared : {true, false}) {
                // Copying before shares its pixels, while a newly built picture is the sole owner
                // of its own.
                Bitmap32 photo = shared ? before : coordinatePicture(size.width(), size.height());
                turnPhoto(photo, turn);
                const QSize expected = keepsSize(turn) ? size : size.transposed();
                ASSERT_EQ(photo.size(), expected);
                // Mismatches are counted so that a broken turn gives one failure per picture, not
                // one per pixel; 130 x 67 alone has 8710.
                int wrong = 0;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x) {
                        const QPoint to = turned(turn, {x, y}, size);
                        wrong += photo.pixel(to.x(), to.y()) != before.pixel(x, y);
                    }
                EXPECT_EQ(wrong, 0) << shared;
            }
            // The copy that shared the pixels is untouched.
            EXPECT_EQ(before, coordinatePicture(size.width(), size.height()));
        }
    }
}

// An unchanged pixel address proves that no second bitmap was allocated. The top-left pixel is
// checked as well, since doing nothing would also keep the address: a half turn of 7 x 5 brings
// (6, 4) to (0, 0).
TEST(Orientation, TurnsKeepingTheSizeWorkInAnUnsharedPhotosOwnPixels) {
    const struct {
        PhotoTurn turn;
        TColor32 topLeft; // the source pixel that lands at (0, 0) of 7 x 5
    } cases[] = {
        {PhotoTurn::Half, TColor32(4) << 16 | 6},
        {PhotoTurn::MirrorLeftRight, 6},
        {PhotoTurn::MirrorTopBottom, TColor32(4) << 16},
    };
    for (const auto& c : cases) {
        Bitmap32 photo = coordinatePicture(7, 5);
        // constBits() does not detach the image, so taking the address does not itself cause a
        // copy.
        const uchar* bits = photo.image().constBits();
        turnPhoto(photo, c.turn);
        EXPECT_EQ(photo.image().constBits(), bits) << int(c.turn);
        EXPECT_EQ(photo.pixel(0, 0), c.topLeft) << int(c.turn);
    }
}

namespace {

struct OpenedPhoto {
    ExifReader exif;
    Bitmap32 photo;
};

// Reads the tags and the pixels separately and leaves the photo as stored; turning it is left to
// orientPhoto().
OpenedPhoto open(const QString& path) {
    OpenedPhoto o;
    o.exif.readFile(path);
    o.photo = loadPicture(path);
    return o;
}

struct Corners {
    QRgb topLeft, topRight, bottomLeft, bottomRight;
};

// The samples lie four pixels in from each edge, so both sides must be at least five pixels long.
Corners cornersOf(const Bitmap32& b) {
    const int r = b.width() - 1, d = b.height() - 1;
    // A few pixels in, away from the blocks' edges that JPEG coding blurs.
    return {b.pixel(4, 4), b.pixel(r - 4, 4), b.pixel(4, d - 4), b.pixel(r - 4, d - 4)};
}

// Each corner has its own check, so a failure shows which ones moved wrongly.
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

    // The first photo has already been turned, so the file is opened again to test the
    // switched-off case on stored pixels.
    OpenedPhoto off = open(path);
    EXPECT_EQ(orientPhoto(off.photo, off.exif, false), PhotoTurn::None);
    ASSERT_EQ(off.photo.size(), QSize(4000, 3000));
    expectCorners(off.photo, {kTopLeft, kTopRight, kBottomLeft, kBottomRight});
}

// Every orientation, in both byte orders and in the integer shapes cameras
// use, opens as every viewer shows the source; other shapes do not turn.
TEST(Orientation, OpeningTurnsEveryOrientationUpright) {
    QTemporaryDir dir;
    const QByteArray jpeg = encodeJpeg(cornerPicture(160, 96));
    const QSize wide(160, 96), tall(96, 160);
    const Corners asStored{kTopLeft, kTopRight, kBottomLeft, kBottomRight};
    const struct {
        int orientation; // 0: no EXIF at all
        uint16_t storedAs;
        QSize size;
        Corners corners;
    } cases[] = {
        {1, type::Short, wide, asStored},
        {2, type::Short, wide, {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
        {3, type::Short, wide, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
        {4, type::Short, wide, {kBottomLeft, kBottomRight, kTopLeft, kTopRight}},
        {5, type::Short, tall, {kTopLeft, kBottomLeft, kTopRight, kBottomRight}},
        {6, type::Short, tall, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
        {7, type::Short, tall, {kBottomRight, kTopRight, kBottomLeft, kTopLeft}},
        {8, type::Short, tall, {kTopRight, kBottomRight, kTopLeft, kBottomLeft}},
        {6, type::Long, tall, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
        {6, type::SLong, tall, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
        {6, type::SShort, wide, asStored},
        {0, type::Short, wide, asStored},
    };
    for (const bool bigEndian : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.orientation << " stored as type " << c.storedAs << (bigEndian ? " MM" : " II"));
            // Orientation 0 stands for a JPEG without an EXIF block, and storedAs then has no
            // effect.
            const QByteArray file =
                c.orientation
                    ? withExif(jpeg, orientationBlock(bigEndian, uint16_t(c.orientation), c.storedAs))
                    : jpeg;
            OpenedPhoto o = open(writeFile(dir.filePath("p.jpg"), file));
            // Clockwise90 takes the stored bottom-left corner to the top left, which is the first
            // colour in the rows for 6. A 6 stored as SShort must leave the photo as it is.
            orientPhoto(o.photo, o.exif, true);
            EXPECT_EQ(o.photo.size(), c.size);
            expectCorners(o.photo, c.corners);
            // The list still shows the reader's text for the value.
            if (c.orientation == 2) {
                // Read after the turn: turning the pixels must not rewrite the value the list
                // shows.
                EXPECT_EQ(o.exif.value("Exif.Image.Orientation"), "2");
            }
        }
}
