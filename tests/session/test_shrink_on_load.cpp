// Shrink on load against the full decode: the same frame, the same numbers,
// the photo's pixels within what resampling from fewer pixels moves them.

#include "codecs/decode_size.h"
#include "codecs/raw_files.h"
#include "exif/exif_fixtures.h"
#include "render/scaled_photo_cache.h"
#include "requirements.h"
#include "session/session.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace bordalys;
using namespace exif_test;

namespace {

// Photo-like: smooth shading, detail at every scale (value noise summed over
// octaves, each a little weaker than the one before) and a few hard edges.
QImage photoLike(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    struct Octave {
        int cell;
        double weight;
        int gw, gh;
        std::vector<float> grid;
    };
    std::vector<Octave> octaves;
    double weight = 0.5;
    for (int cell = std::max(w, h) / 4; cell >= 2; cell /= 2, weight *= 0.7) {
        Octave o{cell, weight, w / cell + 2, h / cell + 2, {}};
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        o.grid.resize(size_t(o.gw) * o.gh * 3);
        for (float& v : o.grid)
            v = value(random);
        octaves.push_back(std::move(o));
    }
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double c[3] = {0.45 + 0.3 * x / w, 0.5, 0.55 - 0.3 * y / h};
            for (const Octave& o : octaves) {
                const double fx = double(x) / o.cell, fy = double(y) / o.cell;
                const int ix = int(fx), iy = int(fy);
                const double tx = fx - ix, ty = fy - iy;
                for (int k = 0; k < 3; ++k) {
                    auto at = [&](int gx, int gy) { return o.grid[(size_t(gy) * o.gw + gx) * 3 + k]; };
                    const double top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
                    const double bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
                    c[k] += o.weight * 0.5 * (top * (1 - ty) + bottom * ty);
                }
            }
            if ((x / (w / 5) + y / (h / 4)) % 7 == 0) // a few hard-edged patches
                c[0] = 1 - c[0];
            auto byte = [](double v) { return std::clamp(int(std::lround(v * 255)), 0, 255); };
            line[x] = qRgb(byte(c[0]), byte(c[1]), byte(c[2]));
        }
    }
    return image;
}

double psnr(const QImage& a, const QImage& b, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int shift : {0, 8, 16}) {
                const int d = int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF);
                sum += d * d;
            }
        }
    const double mse = sum / (3.0 * area.width() * area.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Pixels outside `photo` that differ.
int differencesAround(const QImage& a, const QImage& b, const QRect& photo) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!photo.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

struct Resampler {
    const char* name;
    int choice[3];
};

// Every resampler, every kernel in the first mode, the two other modes with
// Lanczos.
std::vector<Resampler> everyResampler() {
    std::vector<Resampler> all{{"nearest", {0, 0, 0}}, {"linear", {1, 0, 0}}, {"draft", {2, 0, 0}}};
    static const char* const kernels[] = {"kernel 0",  "kernel 1",  "kernel 2", "kernel 3", "kernel 4",
                                          "kernel 5",  "kernel 6",  "kernel 7", "kernel 8", "kernel 9",
                                          "kernel 10", "kernel 11", "kernel 12"};
    for (int k = 0; k < 13; ++k)
        all.push_back({kernels[k], {3, k, 0}});
    all.push_back({"lanczos, mode 1", {3, 6, 1}});
    all.push_back({"lanczos, mode 2", {3, 6, 2}});
    return all;
}

struct Photo {
    QString name;
    QString path;
    int taillemax, taillecadre, supl;
};

FrameSettings framed(int type, const Photo& photo) {
    FrameSettings s;
    s.typecadre = type;
    s.taillemax = photo.taillemax;
    s.taillecadre = photo.taillecadre;
    s.tailleombre = 8;
    s.supl = photo.supl;
    s.ombreexterne = type == ImageFlou || type == Interne; // as the editor locks it
    s.titre = "Titre";
    s.signature = "Signature";
    s.troisd = type == Interne;
    return s;
}

TEST(ShrinkOnLoad, RendersAsTheFullDecodeDoesAcrossPhotosTypesAndResamplers) {
    QTemporaryDir dir;
    std::vector<Photo> photos{
        {"3:2", writeFile(dir.filePath("wide.jpg"), encodeJpeg(photoLike(1800, 1200, 1), 92)), 400, 30, 30},
        // Stored lying on its side: the frame's need is turned back before decoding.
        {"orientation 6",
         writeFile(dir.filePath("turned.jpg"),
                   withExif(encodeJpeg(photoLike(1500, 1000, 2), 88), orientationBlock(false, 6))),
         360, 20, 30},
    };
    // WebP: libwebp's scaled decode.
    const QString webp = dir.filePath("wide.webp");
    ASSERT_TRUE(photoLike(1500, 1000, 4).save(webp, "WEBP", 90));
    photos.push_back({"WebP", webp, 360, 20, 30});
    // Real photos, small: framed small enough to shrink.
    for (const char* sample : {"exif/canon_pillow_flower.jpg", "iptc/gm_sunrise.jpg"}) {
        const QString path = test::sharedTestData() + "/" + sample;
        if (!test::optionalSample(path))
            continue;
        const QString copy = dir.filePath(QFileInfo(path).fileName());
        ASSERT_TRUE(QFile::copy(path, copy));
        photos.push_back({sample, copy, 120, 10, 0});
    }
    const std::vector<Resampler> resamplers = everyResampler();
    for (const Photo& photo : photos) {
        for (const int type : {Simple, ImageFlou, Motif, Interne, Masque}) {
            const FrameSettings settings = framed(type, photo);
            // A session each: a render leaves its fill tile to the next.
            Session full;
            full.setKeepScaledPhotos(false);
            full.ouvrirfichier(photo.path);
            Session shrunk;
            shrunk.setKeepScaledPhotos(false);
            shrunk.setShrinkOnLoad([&](const EditorState&) { return settings; });
            shrunk.ouvrirfichier(photo.path);
            const std::string what = photo.name.toStdString() + ", type " + std::to_string(type);
            ASSERT_TRUE(shrunk.photoShrunk()) << what;
            EXPECT_EQ(shrunk.photoSize(), full.photosource().size()) << what;
            EXPECT_LT(shrunk.photosource().width(), full.photosource().width()) << what;
            for (const Resampler& r : resamplers) {
                FrameSettings s = settings;
                s.ResamplerClassNamesList = r.choice[0];
                s.KernelClassNamesList = r.choice[1];
                s.KernelModeList = r.choice[2];
                // The resamplers that do not filter open the whole photo.
                if (scaledPhotoNeeds(full.photosource().size(), s) == full.photosource().size()) {
                    if (type != Simple)
                        continue;
                    Session own;
                    own.setShrinkOnLoad([&](const EditorState&) { return s; });
                    own.ouvrirfichier(photo.path);
                    EXPECT_FALSE(own.photoShrunk()) << what << ", " << r.name;
                    continue;
                }
                full.setSettings(s);
                shrunk.setSettings(s);
                const RenderResult a = full.dessine(), b = shrunk.dessine();
                const std::string how = what + ", " + r.name;
                ASSERT_TRUE(a.rendered && b.rendered) << how;
                // What the tool prints.
                EXPECT_EQ(b.result.size(), a.result.size()) << how;
                EXPECT_EQ(b.rectphoto.toQRect(), a.rectphoto.toQRect()) << how;
                EXPECT_EQ(b.taillemax, a.taillemax) << how;
                EXPECT_EQ(b.status, a.status) << how;
                if (b.result.size() != a.result.size())
                    continue;
                const QRect area = a.rectphoto.toQRect();
                EXPECT_GE(psnr(a.result.image(), b.result.image(), area), 40.0) << how;
                if (type == Simple || type == Motif || type == Masque) {
                    EXPECT_EQ(differencesAround(a.result.image(), b.result.image(), area), 0) << how;
                }
            }
        }
    }
}

// A photo whose frame needs more than half of it is decoded whole, and so
// is one under --full-decode (no request): the pixels are those of today.
TEST(ShrinkOnLoad, ScaleRuleAndWhereTheFullSizeStays) {
    const struct {
        QSize full, needed;
        int eighths;
    } cases[] = {
        {{6000, 4000}, {670, 447}, 2},   // 1500 x 1000 is twice 670 x 447 and more
        {{12000, 8000}, {670, 447}, 1},  // 1500 x 1000
        {{6000, 4000}, {3000, 2000}, 8}, // exactly half: nothing smaller keeps twice
        {{6000, 4000}, {3001, 1000}, 8}, // more than half one way
        {{6000, 4000}, {1000, 1200}, 5}, // 3750 x 2500: the height decides
        {{4000, 6000}, {447, 670}, 2},   {{6000, 4000}, {}, 8}, {{17, 9}, {1, 1}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jpegScaleEighths(c.full, c.needed), c.eighths) << c.full.width() << "x" << c.needed.width();

    QTemporaryDir dir;
    const QString photo = writeFile(dir.filePath("p.jpg"), encodeJpeg(photoLike(1600, 1000, 3), 90));
    FrameSettings large;
    large.taillemax = 1200; // needs 1120 of the 1600 columns
    Session session;
    session.setShrinkOnLoad([&](const EditorState&) { return large; });
    session.ouvrirfichier(photo);
    EXPECT_FALSE(session.photoShrunk());
    EXPECT_EQ(session.photosource().size(), QSize(1600, 1000));

    // Small enough to shrink, then the editor shown: the whole photo back.
    FrameSettings small;
    session.setShrinkOnLoad([&](const EditorState&) { return small; });
    small.taillemax = 300;
    session.ouvrirfichier(photo);
    ASSERT_TRUE(session.photoShrunk());
    EXPECT_EQ(session.photosource().size(), QSize(600, 375)); // 3/8: twice 220 x 138 and more
    Session whole;
    whole.ouvrirfichier(photo);
    session.setEditorVisible(true);
    EXPECT_FALSE(session.photoShrunk());
    EXPECT_EQ(session.photosource().image(), whole.photosource().image());
    EXPECT_EQ(session.crop().imgrecadree.size(), QSize(1600, 1000));

    // A file cut short is opened whole: the status tells the rows it gave.
    const QByteArray jpeg = encodeJpeg(photoLike(1600, 1000, 5), 90);
    const QString cut = writeFile(dir.filePath("cut.jpg"), jpeg.left(jpeg.size() * 3 / 5));
    Session cutShrunk, cutWhole;
    cutShrunk.setShrinkOnLoad([&](const EditorState&) { return small; });
    cutShrunk.ouvrirfichier(cut);
    cutWhole.ouvrirfichier(cut);
    EXPECT_FALSE(cutShrunk.photoShrunk());
    cutShrunk.setSettings(small);
    cutWhole.setSettings(small);
    EXPECT_EQ(cutShrunk.dessine().status, cutWhole.dessine().status);
    EXPECT_EQ(cutShrunk.last().result.image(), cutWhole.last().result.image());
}

} // namespace

// A camera raw develops at half size (2 x 2 sensor blocks) when that keeps
// twice the frame's need; LibRaw turns it by its own orientation.
TEST(ShrinkOnLoad, ARawDevelopsAtHalfSizeForASmallFrame) {
    QTemporaryDir dir;
    const QString raw = writeFile(dir.filePath("p.dng"), test::makeDng(photoLike(800, 576, 6), 6));
    for (const int type : {Simple, ImageFlou}) {
        FrameSettings s = framed(type, {"raw", raw, 150, 10, 0});
        Session full, shrunk;
        shrunk.setShrinkOnLoad([&](const EditorState&) { return s; });
        full.ouvrirfichier(raw);
        shrunk.ouvrirfichier(raw);
        ASSERT_TRUE(shrunk.photoShrunk()) << type;
        EXPECT_EQ(shrunk.photosource().size(), full.photosource().size() / 2) << type;
        EXPECT_EQ(shrunk.photoSize(), full.photosource().size()) << type;
        full.setSettings(s);
        shrunk.setSettings(s);
        const RenderResult a = full.dessine(), b = shrunk.dessine();
        EXPECT_EQ(b.status, a.status) << type;
        EXPECT_EQ(b.rectphoto.toQRect(), a.rectphoto.toQRect()) << type;
        EXPECT_GE(psnr(a.result.image(), b.result.image(), a.rectphoto.toQRect()), 40.0) << type;
    }
}
