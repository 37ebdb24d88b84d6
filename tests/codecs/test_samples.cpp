// Real files from the shared sample folder, when it is there: those with a
// reference rendering must match it; every file of a kind read here must
// either open or fail with an Error, never worse.

#include "codecs/image_formats.h"
#include "codecs/picture_loader.h"
#include "tool_support.h"
#include "util/error.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

QString formatsFolder() {
    return sharedTestData() + "/formats";
}

struct Reference {
    const char* file;
    const char* reference;
    int tolerance = 0;
};

// Left out: gdk_bug785447.ico (its reference shows the 128 x 128 entry, we
// open the largest, 256 x 256); pillow_drawing.wmf (rendered one pixel
// smaller); the bmpsuite "rletrns" pair (the pixels its runs skip are
// undefined); kimg_rgba.tga (GraphicsMagick reads its 8 alpha bits as the 4
// its header declares).
const Reference kReferences[] = {
    {"bmp/bmpsuite_pal1.bmp", "bmp/bmpsuite_pal1.png"},
    {"bmp/bmpsuite_pal4.bmp", "bmp/bmpsuite_pal4.png"},
    // The reference's palette is one level off the file's in places.
    {"bmp/bmpsuite_pal8.bmp", "bmp/bmpsuite_pal8.png", 1},
    // Qt widens 5 and 6 bits by shifting (31 -> 248), the reference by scaling.
    {"bmp/bmpsuite_rgb16-565.bmp", "bmp/bmpsuite_rgb16-565.png", 7},
    {"bmp/bmpsuite_rgb24.bmp", "bmp/bmpsuite_rgb24.png"},
    // OS/2 2.x headers, whole and cut short.
    {"bmp/bmpsuite_pal8os2v2.bmp", "bmp/bmpsuite_pal8.png", 1},
    {"bmp/bmpsuite_pal8os2v2-16.bmp", "bmp/bmpsuite_pal8.png", 1},
    {"pnm/pillow_hopper_1bit_plain.pbm", "pnm/pillow_hopper_1bit.pbm"},
    {"bmp/bmpsuite_rgba32.bmp", "bmp/bmpsuite_rgba32.png"},
    {"ico/gdk_squares.ico", "ico/gdk_squares.ico.ref.png"},
    {"pcx/kimg_bw.pcx", "pcx/kimg_bw.png"},
    {"pcx/kimg_indexed8.pcx", "pcx/kimg_indexed8.png"},
    {"pcx/kimg_rgb-gimp-2.8.10.pcx", "pcx/kimg_rgb-gimp-2.8.10.png"},
    {"pcx/kimg_rgb.pcx", "pcx/kimg_rgb.png"},
    {"sgi/kimg_bw.rgb", "sgi/kimg_bw.png"},
    {"sgi/kimg_rgb-gimp-2.8.10-rle.rgb", "sgi/kimg_rgb-gimp-2.8.10-rle.png"},
    {"sgi/kimg_rgb-gimp-2.8.10-uncompressed.rgb", "sgi/kimg_rgb-gimp-2.8.10-uncompressed.png"},
    {"sgi/kimg_rgb.rgb", "sgi/kimg_rgb.png"},
    {"sgi/kimg_rgb-gimp-2.8.10-aggressive-rle.rgb", "sgi/kimg_rgb-gimp-2.8.10-aggressive-rle.png"},
    {"tga/kimg_rgb-gimp-2.8.10-rle-bottom-left.tga", "tga/kimg_rgb-gimp-2.8.10-rle-bottom-left.png"},
    {"tga/pillow_200x32_l_tl_rle.tga", "tga/pillow_200x32_l.png"},
    {"tga/pillow_200x32_p_bl_rle.tga", "tga/pillow_200x32_p.png"},
    {"tga/pillow_200x32_rgb_bl_raw.tga", "tga/pillow_200x32_rgb.png"},
    {"tga/pillow_200x32_rgb_bl_rle.tga", "tga/pillow_200x32_rgb.png"},
    {"tga/pillow_200x32_rgb_tl_raw.tga", "tga/pillow_200x32_rgb.png"},
    {"tga/pillow_200x32_rgb_tl_rle.tga", "tga/pillow_200x32_rgb.png"},
    {"tga/pillow_200x32_rgba_tl_rle.tga", "tga/pillow_200x32_rgba.png"},
    {"tga/pillow_200x32_la_bl_rle.tga", "tga/pillow_200x32_la.png"},
    {"cut/made_synthetic.cut", "cut/made_synthetic.expected.png"},
};

TEST(SharedSamples, MatchTheirReferenceRenderings) {
    REQUIRE_SAMPLE(formatsFolder());
    for (const Reference& r : kReferences) {
        const QString file = formatsFolder() + "/" + r.file, reference = formatsFolder() + "/" + r.reference;
        if (!optionalSample(file) || !optionalSample(reference))
            continue;
        const QImage expected(reference);
        ASSERT_FALSE(expected.isNull()) << r.reference;
        try {
            const int difference = maxChannelDifference(loadPicture(file).image(), expected);
            EXPECT_TRUE(difference >= 0 && difference <= r.tolerance) << r.file << ": " << difference;
        } catch (const Error& e) {
            ADD_FAILURE() << r.file << ": " << e.message().toStdString();
        }
    }
}

TEST(SharedSamples, OpenOrFailCleanly) {
    REQUIRE_SAMPLE(formatsFolder());
    // The kinds whose decoders live here (our own readers test their own),
    // and the camera JPEGs of the metadata folders.
    QStringList folders;
    for (const char* kind :
         {"bmp", "ico", "png", "pnm", "tiff", "sgi", "tga", "pcx", "cut", "pcd", "rla", "wmf", "emf", "mpo"})
        folders << formatsFolder() + "/" + kind;
    for (const char* other : {"exif", "orientation", "iptc", "comment"})
        folders << sharedTestData() + "/" + other;
    int opened = 0, jpegs = 0;
    for (const QString& folder : folders) {
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            const ImageKind* kind = kindForPath(file);
            if (!kind)
                continue;
            try {
                const Bitmap32 picture = loadPicture(file);
                EXPECT_FALSE(picture.empty()) << file.toStdString();
                ++opened;
            } catch (const Error& e) {
                EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
                // Every camera JPEG there is sound: libjpeg reads them all.
                EXPECT_NE(kind->decoder, Decoder::LibJpeg) << e.message().toStdString();
            }
            jpegs += kind->decoder == Decoder::LibJpeg;
        }
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(jpegs, 0);
}

} // namespace
