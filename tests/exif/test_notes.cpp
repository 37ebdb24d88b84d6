// The notes image: its size rule, both styles, its colours, its settings and
// its save as a JPEG of its own.
#include "exif/notes_image.h"
#include "exif/notes_save.h"
#include "output/jpeg_encoder.h"
#include "render/text_measure.h"
#include "util/error.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// Draws notes images with creenote and compares their sizes with font metrics worked out here and
// their pixels with fixed colours. It also covers the splitting of memo text, the storing of the
// settings in an IniStorage and the saving of an image as a JPEG. The helpers supply the common
// input: a font measured against a one-pixel image, three sample lines and a sticky-note style
// that the tests adjust. Each test builds its own settings and image, so the tests can run in any
// order.
QFontMetrics metricsOf(const FontSettings& font) {
    static const QImage device(1, 1, QImage::Format_ARGB32);
    return QFontMetrics(captionFont(font, device), &device);
}

const QStringList kLines = {"Exposure Time = 1/125 s", "FNumber = F5.6", "ISO Speed Ratings = 200"};
constexpr TColor kYellow = 0x80FFFF; // TColor is 0x00BBGGRR
// kYellow as a pixel holds it: opaque alpha first, then red before blue, so the 0x80 of blue moves
// from the highest colour byte to the lowest.
constexpr TColor32 kYellow32 = 0xFFFFFF80;

// The font keeps its default here, which lets a size measured with a default FontSettings be
// compared with the image drawn from these settings.
NotesSettings postIt(TColor fond = kYellow) {
    NotesSettings s;
    s.style = PostIt;
    s.fond = fond;
    return s;
}

} // namespace

TEST(Notes, TheSizeFollowsTheWidestLineAndTheNumberOfLines) {
    const FontSettings font;
    const QFontMetrics m = metricsOf(font);
    const int w0 = m.horizontalAdvance(' '), h = m.height();
    // Each line is measured with a trailing space, and the width never falls below one space, so
    // an empty list still gives a width.
    const auto widest = [&](const QStringList& lines) {
        int w = w0;
        for (const QString& l : lines)
            w = std::max(w, m.horizontalAdvance(l + ' '));
        return w;
    };
    // The line count takes the list and the memo together: one list line and a two-line memo make
    // 3. With a font height of 15 that gives 15 + 3 * 16 + 30 = 93 pixels.
    const struct {
        QStringList nam;
        const char* memo;
        int lines;
        QStringList measured;
    } cases[] = {
        {{}, "", 0, {}},
        {{kLines[0]}, "ligne un\r\nligne deux", 3, {kLines[0], "ligne un", "ligne deux"}},
        {{}, "fin de ligne\r\n", 1, {"fin de ligne"}},
        {{}, "a\n\nb", 3, {"a", "", "b"}},
        {kLines, "", 3, kLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo);
        const QSize size = notesSize(c.nam, QString::fromUtf8(c.memo), font);
        EXPECT_EQ(size.height(), h + c.lines * (h + 1) + 30);
        EXPECT_EQ(size.width(), widest(c.measured) + 30);
        EXPECT_EQ(creenote(c.nam, QString::fromUtf8(c.memo), postIt()).size(), size);
    }
}

// A line break ends a line and does not open another, so "a\r\n" is one line while "a\r\n\r\n" is
// two, the second empty. A lone \n or \r counts as a break as well.
TEST(Notes, MemoLinesAreCountedAsAMemoCountsThem) {
    const struct {
        const char* memo;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\nb\rc", {"a", "b", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoLines(c.memo), c.lines) << c.memo;
    EXPECT_EQ(notesText({"x = 1", "y"}, "memo"), "x = 1\r\ny\r\nmemo");
}

TEST(Notes, TheStickyNoteHasItsShadowOutlineWhiteCornersAndPin) {
    const Bitmap32 image = creenote(kLines, "Calanque de Sugiton", postIt());
    const int W = image.width(), H = image.height();
    // The loops below rely on an image large enough to keep the corners, the pin and the far edges
    // apart.
    ASSERT_GT(W, 60);
    ASSERT_GT(H, 60);
    // The card fills columns 0 to W - 6 and rows 0 to H - 6, with its shadow shifted by 5 pixels
    // right and down. That shift leaves two 5 by 5 squares that neither covers, and they stay
    // white.
    for (int d = 0; d < 5; ++d) {
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(image.pixel(W - 5 + d, e), 0xFFFFFFFF) << "top-right corner";
            EXPECT_EQ(image.pixel(d, H - 5 + e), 0xFFFFFFFF) << "bottom-left corner";
        }
    }
    for (int y = 5; y < H; ++y)
        for (int x = W - 5; x < W; ++x)
            ASSERT_EQ(image.pixel(x, y), 0xFF7F7F7F) << x << "," << y;
    for (int x = 5; x < W; ++x)
        for (int y = H - 5; y < H; ++y)
            ASSERT_EQ(image.pixel(x, y), 0xFF7F7F7F) << x << "," << y;
    for (int y = 0; y <= H - 6; ++y) {
        EXPECT_EQ(image.pixel(W - 6, y), 0xFF000000) << y;
        // The pin covers the top-left corner, so the left and top outlines are checked only beyond
        // its height and width.
        if (y >= pinPicture().height()) {
            EXPECT_EQ(image.pixel(0, y), 0xFF000000) << y;
        }
    }
    for (int x = 0; x <= W - 6; ++x) {
        EXPECT_EQ(image.pixel(x, H - 6), 0xFF000000) << x;
        if (x >= pinPicture().width()) {
            EXPECT_EQ(image.pixel(x, 0), 0xFF000000) << x;
        }
    }
    EXPECT_EQ(image.pixel(W - 8, 8), kYellow32);

    // The pin, black left out: above the text, each pixel is the pin's or the card's.
    const QImage& pin = pinPicture();
    ASSERT_EQ(pin.size(), QSize(31, 38));
    EXPECT_EQ(pin, QImage(":/pin.png").convertToFormat(QImage::Format_ARGB32)) << "as Qt reads the file";
    int drawn = 0;
    // Row 0 and column 0 belong to the outline, and the text starts at row 20; between them only
    // the pin and the card can show.
    for (int y = 1; y < 20; ++y) {
        for (int x = 1; x < pin.width(); ++x) {
            const TColor32 p = pin.pixel(x, y);
            // The mask drops alpha, so a black pixel of any opacity counts as left out.
            if (p & 0xFFFFFF) {
                EXPECT_EQ(image.pixel(x, y), p) << x << "," << y;
                ++drawn;
            } else {
                EXPECT_EQ(image.pixel(x, y), kYellow32) << x << "," << y;
            }
        }
    }
    // Without this count, a wholly black pin would pass the loop above with nothing drawn.
    EXPECT_GT(drawn, 100);
}

// With no text the image still has the 30 pixel margins, so the loops do visit pixels; every one
// must be the background, with no outline, shadow or pin.
TEST(Notes, UniformIsAPlainCard) {
    NotesSettings s = postIt();
    s.style = Uniforme;
    const Bitmap32 image = creenote({}, "", s);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), kYellow32) << x << "," << y;
}

TEST(Notes, TextIsDrawnInTheFontColourFromTenTwenty) {
    NotesSettings s = postIt(clWhite);
    s.style = Uniforme;
    s.font.Color = clRed;
    const Bitmap32 image = creenote(kLines, "", s);
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const TColor32 p = image.pixel(x, y);
            // On a white background, any pixel that is not white comes from the text.
            if (p == 0xFFFFFFFF)
                continue;
            EXPECT_GE(x, 10);
            EXPECT_GE(y, 20);
            EXPECT_GT(redOf(p), greenOf(p));
            // Smoothed glyph edges are pinkish, so they need only more red than green; just the
            // strongly red pixels are counted.
            red += redOf(p) > 200 && greenOf(p) < 100;
        }
    }
    EXPECT_GT(red, 50);
}

TEST(Notes, SystemColoursAreDrawnInTheirCurrentValue) {
    NotesSettings s = postIt(clBtnFace);
    s.style = Uniforme;
    const Bitmap32 image = creenote({}, "", s);
    // clBtnFace names a palette entry rather than a fixed colour, so the expected value is read
    // from the running application's palette.
    const QColor button = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(image.pixel(0, 0), button.rgba() | 0xFF000000);
    EXPECT_EQ(image.pixel(0, 0), Color32(clBtnFace));
}

// The width stops at 4096 pixels, and the low height shows that the long line is not wrapped into
// further rows.
TEST(Notes, AnEndlessLineStopsTheImageGrowing) {
    const Bitmap32 image = creenote({QString(20000, 'W')}, "", postIt());
    EXPECT_EQ(image.width(), 4096);
    EXPECT_LT(image.height(), 200);
}

TEST(NotesSettings, AreStoredUnderNotesAndTakeTheirDefaults) {
    IniStorage storage;
    NotesSettings s;
    s.style = Uniforme;
    s.fond = clBtnFace;
    s.font.Name = "DejaVu Serif";
    s.font.fsItalic = true;
    writeNotesSettings(storage, s);
    // Uniforme is stored as 0, so the fallback is -1: a missing key would fail here.
    EXPECT_EQ(storage.readInteger("Notes\\style", -1), 0);
    EXPECT_EQ(storage.readInteger("Notes\\fond", 0), clBtnFace);
    EXPECT_EQ(storage.readString("Notes\\police\\Name"), "DejaVu Serif");
    NotesSettings back;
    readNotesSettings(storage, back);
    EXPECT_EQ(back, s);

    // Every value starts away from its default, so reading an empty storage must visibly reset the
    // style and the colour (16777215 is 0xFFFFFF, white).
    NotesSettings defaults;
    defaults.style = Uniforme;
    defaults.fond = clBtnFace;
    defaults.font.Name = "Verdana";
    readNotesSettings(IniStorage(), defaults);
    EXPECT_EQ(defaults.style, 1);
    EXPECT_EQ(defaults.fond, 16777215);
    EXPECT_EQ(defaults.font.Name, "Verdana"); // the font stays as it was
}

// Only the last extension of the file name is replaced: "a.b.tif" keeps "a.b", and the dot in the
// folder "v1.2" is not taken for an extension.
TEST(NotesSave, IsAJpegOfQuality80ProposedBesideThePhoto) {
    const struct {
        const char* photo;
        const char* proposed;
    } names[] = {
        {"/photos/IMG_0001.JPG", "/photos/IMG_0001_notes.jpg"},
        {"/photos/v1.2/scan", "/photos/v1.2/scan_notes.jpg"},
        {"/photos/a.b.tif", "/photos/a.b_notes.jpg"},
    };
    for (const auto& n : names)
        EXPECT_EQ(proposedNotesName(n.photo), n.proposed);

    QTemporaryDir dir;
    const Bitmap32 notes = creenote(kLines, "", postIt());
    const QString path = dir.filePath("IMG_0001_notes.jpg");
    saveNotesImage(notes, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must hold exactly the encoder's bytes, so saving adds nothing to them.
    EXPECT_EQ(f.readAll(), encodeJpeg(notes, 80));
    EXPECT_EQ(QImage(path).size(), notes.size());

    // A folder that does not exist makes the save throw, and no file is left behind.
    const QString nowhere = dir.filePath("missing/notes.jpg");
    EXPECT_THROW(saveNotesImage(notes, nowhere), Error);
    EXPECT_FALSE(QFile::exists(nowhere));
}
