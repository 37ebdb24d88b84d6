// The final format: for every format, photo shape and frame option, the
// framed picture (shadow, margin and EXIF block included) has the format's
// ratio within a pixel and taillemax as its long side, with the whole photo
// in it as large as fits and never enlarged; the band grows on the short sides.
#include "render/captions.h"
#include "render/dessine.h"
#include "render/layout.h"
#include "settings/frame_settings.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

constexpr TColor32 kPhoto = 0xFF2050A0;
constexpr TColor32 kFrame = 0xFFE0C040;

Bitmap32 solidPhoto(QSize size) {
    Bitmap32 b(size.width(), size.height());
    b.clear(kPhoto);
    return b;
}

struct Option {
    const char* name;
    void (*apply)(FrameSettings&);
};

// clang-format off
const Option kOptions[] = {
    {"plain", [](FrameSettings&) {}},
    {"internal shadow and margin", [](FrameSettings& s) { s.tailleombre = 12; s.supl = 50; }},
    {"external left shadow", [](FrameSettings& s) { s.tailleombre = 9; s.ombreexterne = true;
                                                    s.ombredroite = false; s.ombregauche = true; }},
    {"3D", [](FrameSettings& s) { s.troisd = true; s.repet = 3; s.supl = 20; }},
    {"EXIF block under", [](FrameSettings& s) { s.infosexifs = true; s.posexif = 2; s.supl = 30; }},
    {"EXIF block beside", [](FrameSettings& s) { s.infosexifs = true; s.posexif = 0; s.tailleombre = 6; }},
    {"blurred band", [](FrameSettings& s) { s.typecadre = ImageFlou; s.ombreexterne = true; s.tailleombre = 8; }},
    {"no frame", [](FrameSettings& s) { s.taillecadre = 0; s.supl = 10; }},
};
// clang-format on

const QSize kPhotos[] = {{900, 600}, {600, 900}, {700, 700}, {1200, 300}, {300, 1000}};

struct Picture {
    RenderResult r;
    int width = 0, height = 0; // what saving writes: the result less its spare row
};

Picture render(const FrameSettings& s, QSize photo) {
    RenderInputs in;
    in.photosource = solidPhoto(photo);
    in.photoorigSize = photo;
    in.creenote = [] {
        Bitmap32 notes(150, 110);
        notes.clear(0xFFFFFFFF);
        return notes;
    };
    Picture p{dessine(s, in)};
    p.width = p.r.result.width();
    p.height = p.r.result.height() - 1;
    return p;
}

FrameSettings base(int format) {
    FrameSettings s;
    s.taillemax = 600;
    s.taillecadre = 30;
    s.couleurcadre32 = kFrame;
    s.formatfinal = format;
    return s;
}

TEST(FinalFormat, EveryFormatShapeAndOptionHasTheRatioAndTheLongSide) {
    for (int format = 1; format < int(formatfinalItems().size()); ++format) {
        const double ratio = formatfinalRatio(format);
        for (const Option& option : kOptions) {
            for (const QSize photo : kPhotos) {
                FrameSettings s = base(format);
                option.apply(s);
                const Picture p = render(s, photo);
                SCOPED_TRACE(formatfinalItems()[format].toStdString() + ", " + option.name + ", " +
                             std::to_string(photo.width()) + "x" + std::to_string(photo.height()));
                ASSERT_TRUE(p.r.rendered);
                // The ratio within one pixel, on the long side's reckoning.
                if (ratio >= 1)
                    EXPECT_LE(std::abs(p.height - p.width / ratio), 1.0) << p.width << "x" << p.height;
                else
                    EXPECT_LE(std::abs(p.width - p.height * ratio), 1.0) << p.width << "x" << p.height;
                EXPECT_EQ(std::max(p.width, p.height), 600);
                EXPECT_EQ(p.r.taillemax, 600);

                // The whole photo, its proportions kept, inside the band.
                const TRect& ph = p.r.rectphoto;
                const FrameBand& b = p.r.band;
                EXPECT_LE(
                    std::abs(int64_t(ph.width()) * photo.height() - int64_t(ph.height()) * photo.width()),
                    std::max(photo.width(), photo.height()));
                EXPECT_LE(ph.width(), photo.width());
                EXPECT_GE(ph.Left, b.left);
                EXPECT_GE(ph.Top, b.top);
                EXPECT_LE(ph.Right, p.r.W - b.right);
                EXPECT_LE(ph.Bottom, p.r.H - b.bottom - s.supl);
                // As large as fits: one pair of sides keeps the frame's width.
                const int T = s.taillecadre;
                const int grownX = b.left + b.right - 2 * T, grownY = b.top + b.bottom - 2 * T;
                EXPECT_LE(std::min(grownX, grownY), 1) << grownX << " " << grownY;
                EXPECT_LE(std::abs(b.left - b.right), 1);
                EXPECT_LE(std::abs(b.top - b.bottom), 1);
                EXPECT_GE(std::min({b.left, b.top, b.right, b.bottom}), T);
            }
        }
    }
}

TEST(FinalFormat, TheGrownBandIsFrameAndThePhotoIsWhole) {
    for (const int format : {1, 2, 6, 8}) {
        for (const QSize photo : kPhotos) {
            FrameSettings s = base(format);
            s.lis1 = s.lis2 = s.lis3 = 0;
            const Picture p = render(s, photo);
            SCOPED_TRACE(formatfinalItems()[format].toStdString() + " " + std::to_string(photo.width()) +
                         "x" + std::to_string(photo.height()));
            const TRect& ph = p.r.rectphoto;
            const FrameBand& b = p.r.band;
            const Bitmap32& img = p.r.result;
            // Midway across each band: frame colour; the photo's corners: photo.
            EXPECT_EQ(img.pixel(ph.Left + ph.width() / 2, b.top / 2), kFrame);
            EXPECT_EQ(img.pixel(ph.Left + ph.width() / 2, p.r.H - b.bottom / 2 - 1), kFrame);
            EXPECT_EQ(img.pixel(b.left / 2, ph.Top + ph.height() / 2), kFrame);
            EXPECT_EQ(img.pixel(p.r.W - b.right / 2 - 1, ph.Top + ph.height() / 2), kFrame);
            for (const QPoint corner : {QPoint(ph.Left, ph.Top), QPoint(ph.Right - 1, ph.Bottom - 1)})
                EXPECT_EQ(img.pixel(corner.x(), corner.y()), kPhoto);
            EXPECT_EQ(img.pixel(ph.Left - 1, ph.Top + 1), kFrame);
            EXPECT_EQ(img.pixel(ph.Right, ph.Bottom - 2), kFrame);
        }
    }
}

TEST(FinalFormat, AnEmptyNotesImageStillHasItsGap) {
    for (const int posexif : {0, 2}) {
        FrameSettings s = base(1);
        s.infosexifs = true;
        s.posexif = posexif;
        RenderInputs in;
        in.photosource = solidPhoto(QSize(900, 600));
        const RenderResult r = dessine(s, in);
        EXPECT_EQ(r.result.size(), QSize(600, 601)) << posexif;
    }
}

TEST(FinalFormat, ASmallPhotoIsNotEnlargedAndThePictureShrinksAroundIt) {
    FrameSettings s = base(1); // square
    s.taillemax = 1000;
    const Picture p = render(s, QSize(300, 200));
    EXPECT_EQ(p.r.rectphoto.width(), 300);
    EXPECT_EQ(p.r.rectphoto.height(), 200);
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(p.height, 360);
    EXPECT_EQ(p.r.taillemax, 360); // written back, as without a format
    EXPECT_EQ(p.r.band, (FrameBand{30, 80, 30, 80}));
}

TEST(FinalFormat, AucunIsTodaysLayout) {
    for (const Option& option : kOptions) {
        for (const QSize photo : kPhotos) {
            FrameSettings s = base(0);
            option.apply(s);
            const FrameLayout l = computeLayout(photo, s, QSize(150, 110));
            SCOPED_TRACE(option.name);
            EXPECT_EQ(l.band, FrameBand::uniform(s.taillecadre));
            EXPECT_EQ(l.W, l.pw + 2 * s.taillecadre + s.tailleombre);
            EXPECT_EQ(l.H, l.ph + 2 * s.taillecadre + s.supl + s.tailleombre);
        }
    }
}

TEST(FinalFormat, TitlesKeepToTheGrownBottomAndSideBands) {
    // A landscape photo in a portrait format: the bottom band is tall, the
    // side bands stay T.
    FrameSettings s = base(2);
    s.texteg = true;
    s.textec = false;
    s.textelis = false;
    s.aligntxt2 = 1;
    s.lis1 = 0;
    const FrameLayout l = computeLayout(QSize(900, 600), s);
    ASSERT_GT(l.band.bottom, 100);
    const CaptionLayout c = placeCaptions(l, s, {{80, 20}, {60, 16}, {40, 10}});
    EXPECT_EQ(c.x1, l.band.left);
    EXPECT_EQ(c.y1, l.H - 10 - l.band.bottom / 2);      // centred in the bottom band
    EXPECT_EQ(c.y2, l.H - 8 - (l.band.bottom + 0) / 2); // index 1: the whole bottom
    EXPECT_EQ(c.xs, l.rectphoto.Right - 40 - 10);       // inside the photo's corner
    EXPECT_EQ(c.ys, l.rectphoto.Bottom - 10 - s.lis3);
}

} // namespace

namespace {

TEST(FinalFormat, TheMaskCoversTheGrownFrame) {
    for (const bool internalShadow : {false, true}) {
        FrameSettings s = base(1);
        s.typecadre = Masque;
        s.motifpath = "masque.png";
        s.tailleombre = internalShadow ? 10 : 0;
        RenderInputs in;
        in.photosource = solidPhoto(QSize(900, 600));
        in.masklayer.bitmap = Bitmap32(40, 40);
        in.masklayer.bitmap.clear(0x00FFFFFF);
        const RenderResult r = dessine(s, in);
        // The photo grown by the band on each side, and by an internal shadow.
        const int E = s.tailleombre;
        EXPECT_EQ(r.rectlayer, (FloatRect{0, 0, float(r.W), float(r.H - s.supl)})) << internalShadow;
        EXPECT_GT(r.band.top, r.band.left + 50); // a landscape photo in a square
        EXPECT_EQ(r.H, r.rectphoto.height() + r.band.top + r.band.bottom + E);
    }
}

} // namespace
