#include "crop_support.h"

#include "crop/adapt_taillemax.h"
#include "crop/crop_picture.h"
#include "image/numeric.h"
#include "render/layout.h"

#include <gtest/gtest.h>
#include <random>

using namespace bordalys;

namespace {

TEST(Adapttaillemax, LowersTheMaximumSizeUntilTheFramedPictureHasTheRatio) {
    const struct {
        QSize photo;
        double x;
        FrameValues frame;
        int user, expected;
    } cases[] = {
        // The two worked examples: 750 x 500 at once; 750 -> 748 (748 x 561).
        {{3000, 1682}, 1.5, kExampleFrame, 700, 750},
        {{2999, 1963}, 4.0 / 3.0, kExampleFrame, 700, 748},
        // Portrait: the margin lies on the long side, and every lower size
        // moves the framed picture further from 3/2 (1.491, 1.4915, ...).
        {{440, 660}, 1.5, kExampleFrame, 700, 700},
        // No size reaches the ratio: the user's value comes back.
        {{3000, 2000}, 9.0, kExampleFrame, 700, 700},
        {{3000, 2000}, 9.0, kExampleFrame, 0, 0},
        // A frame that fills the whole size leaves no photo: nothing lower helps.
        {{3000, 2000}, 1.5, {100, 60, 0, 0}, 640, 640},
        // The scaled photo's short side rounds to 0.
        {{3000, 10}, 1.5, {200, 40, 10, 0}, 640, 640},
        // An empty photo changes nothing.
        {{0, 2000}, 1.5, kExampleFrame, 640, 750},
        {{3000, 0}, 1.5, kExampleFrame, 640, 750},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adapttaillemax(c.x, c.photo, c.frame, c.user), c.expected)
            << c.photo.width() << "x" << c.photo.height() << " " << c.x;
}

TEST(Adapttaillemax, APhotoSmallerThanTheSizeIsNotEnlarged) {
    // 500 x 300 with frame 40 and shadow 10 starts at 590, not 750.
    const int T = adapttaillemax(590.0 / 430.0, {500, 300}, kExampleFrame, 700);
    EXPECT_EQ(T, 590);
}

int64_t key(double ratio) {
    return roundHalfEven64(ratio * 1000.0);
}

double longOverShort(double a, double b) {
    return a >= b ? a / b : b / a;
}

// Over random photos, frames and formats: the centred selection lies inside
// the picture at the format's ratio, and after a "Cadre entier" crop the
// renderer's framed picture has the target ratio at the size adapttaillemax
// chose, or the size is back at the user's value.
TEST(CropProperty, SelectionsAndFramedPicturesKeepTheirRatios) {
    std::mt19937 rng(20240613);
    std::uniform_int_distribution<int> side(600, 7000), format(0, kSelectionFormatCount - 1);
    std::uniform_int_distribution<int> size(300, 2500), frame(0, 120), shadow(0, 40), extra(0, 120);
    int ratioChecks = 0, framedChecks = 0, backToUser = 0;
    for (int i = 0; i < 3000; ++i) {
        const QSize photo(side(rng), side(rng));
        const FrameValues v{size(rng), frame(rng), shadow(rng), extra(rng)};
        CropSelection d;
        d.picture = photo;
        d.rapportorig = longOverShort(photo.width(), photo.height());
        d.fmtsel = format(rng);
        d.selectAll(v);
        const SelRect& s = d.location;
        const QString what = QString("%1x%2 format %3 T=%4 C=%5 O=%6 S=%7")
                                 .arg(photo.width())
                                 .arg(photo.height())
                                 .arg(d.fmtsel)
                                 .arg(v.taillemax)
                                 .arg(v.taillecadre)
                                 .arg(v.tailleombre)
                                 .arg(v.supl);
        ASSERT_FALSE(s.empty()) << what.toStdString();
        ASSERT_GE(s.Left, 0) << what.toStdString();
        ASSERT_GE(s.Top, 0) << what.toStdString();
        ASSERT_LE(s.Right, photo.width()) << what.toStdString();
        ASSERT_LE(s.Bottom, photo.height()) << what.toStdString();
        // Where the short side is 1000 pixels or more, one pixel moves the
        // ratio by at most one thousandth, so the correction cannot step over it.
        if (d.rapportsel != 0 && std::min(s.width(), s.height()) >= 1000) {
            EXPECT_EQ(key(longOverShort(s.width(), s.height())), key(d.rapportsel)) << what.toStdString();
            ++ratioChecks;
        }
        if (!isWholeFrameFormat(d.fmtsel))
            continue;
        const std::optional<CropPlan> crop = cropPlan(d.selrect, photo);
        ASSERT_TRUE(crop) << what.toStdString();
        const double target = wholeFrameTarget(d.fmtsel, d.rapportorig);
        const int user = v.taillemax + 1;
        const int T = adapttaillemax(target, crop->size, v, user);
        if (T == user) {
            ++backToUser;
            continue;
        }
        FrameSettings fs;
        fs.taillemax = T;
        fs.taillecadre = v.taillecadre;
        fs.tailleombre = v.tailleombre;
        fs.supl = v.supl;
        const FrameLayout layout = computeLayout(crop->size, fs);
        EXPECT_EQ(layout.taillemax, T) << what.toStdString();
        EXPECT_EQ(key(longOverShort(layout.W, layout.H)), key(target))
            << what.toStdString() << " -> " << T << ": " << layout.W << "x" << layout.H;
        ++framedChecks;
    }
    // The draw reaches every branch: fitted ratios, framed ratios, sizes given up.
    EXPECT_GT(ratioChecks, 1000);
    EXPECT_GT(framedChecks, 300);
    EXPECT_GT(backToUser, 0);
}

} // namespace
