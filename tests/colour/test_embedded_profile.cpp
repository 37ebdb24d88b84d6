// The profile of the photo, read from every kind that carries one and handed
// over with the decoded pixels; damaged profiles are no profile.

#include "colour_samples.h"
#include "file_bytes.h"
#include "requirements.h"

#include "codecs/embedded_profile.h"
#include "codecs/picture_loader.h"
#include "colour/colour_conversion.h"
#include "colour/colour_transform.h"

#include "../codecs/raw_files.h"
#include "../codecs/tool_support.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <tiffio.h>
#include <zlib.h>

using namespace bordalys;
using namespace colour_test;

namespace {

// Photoshop files store numbers with the highest byte first: a width of 160 becomes 00 00 00 A0.
QByteArray bigEndian32(quint32 v) {
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

// Writes interleaved 8-bit RGB in a single strip, as the rows per strip equal the height. False
// means that the file could not be opened. Mode "w" takes the byte order of the machine, and
// ADamagedProfileIsNone looks for the profile's entry in little-endian order.
bool writeTiff(const QString& path, const QImage& picture, const QByteArray& icc) {
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(picture.height()));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(picture.height()));
    TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    std::vector<uint8_t> row(size_t(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            row[size_t(3 * x)] = uint8_t(qRed(p));
            row[size_t(3 * x + 1)] = uint8_t(qGreen(p));
            row[size_t(3 * x + 2)] = uint8_t(qBlue(p));
        }
        TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    }
    // Closing writes the directory with the tags, so the file can be read only after this.
    TIFFClose(t);
    return true;
}

// A raw RGB Photoshop file, its profile in image resource 1039.
QByteArray psdWithProfile(const QImage& picture, const QByteArray& icc) {
    QByteArray f("8BPS");
    // The lengths are spelled out because a literal with zero bytes would otherwise end at its
    // first zero. The fields are version 1, six reserved bytes and 3 channels.
    f += QByteArray("\x00\x01", 2) + QByteArray(6, 0) + QByteArray("\x00\x03", 2);
    f += bigEndian32(quint32(picture.height())) + bigEndian32(quint32(picture.width()));
    f += QByteArray("\x00\x08\x00\x03", 4); // depth 8, RGB
    f += bigEndian32(0);                    // colour mode data
    // The bytes 04 0F are the resource number, 4 * 256 + 15 = 1039. The two zero bytes after it
    // are an empty name padded to an even length.
    QByteArray resource =
        QByteArray("8BIM\x04\x0F", 6) + QByteArray(2, 0) + bigEndian32(quint32(icc.size())) + icc;
    // Resource data is padded to an even length. The size inside the resource stays that of the
    // profile, while the section length below counts the padding: 561 bytes of profile make a
    // section of 12 + 561 + 1 = 574.
    if (icc.size() % 2)
        resource.append(char(0));
    f += bigEndian32(quint32(resource.size())) + resource;
    f += bigEndian32(0);            // layers
    f += QByteArray("\x00\x00", 2); // raw
    // Raw data is stored channel after channel: the whole picture in red, then in green, then in
    // blue.
    for (int channel = 0; channel < 3; ++channel)
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                f.append(char(channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p)));
            }
    return f;
}

// libheif's own encoder, with an ICC profile or nclx code points; false when
// this libheif has no encoder for the compression.
bool writeHeif(const QString& path, const QImage& picture, bool avif, const QByteArray& icc,
               const heif_color_profile_nclx* nclx) {
    // A missing encoder returns false, which the caller takes as a skip; a failure to encode or
    // write throws, so it cannot pass for a skip.
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx, avif ? heif_compression_AV1 : heif_compression_HEVC,
                                            &encoder)
            .code != heif_error_Ok) {
        heif_context_free(ctx);
        return false;
    }
    heif_encoder_set_lossy_quality(encoder, 100);
    heif_image* image = nullptr;
    heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, picture.width(), picture.height(), 8);
    // Rows of the plane may be padded, so they are stepped by the stride and not by 3 * width:
    // with a stride of 512, pixel (2, 1) starts at byte 518.
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            uint8_t* q = plane + y * stride + 3 * x;
            q[0] = uint8_t(qRed(p)), q[1] = uint8_t(qGreen(p)), q[2] = uint8_t(qBlue(p));
        }
    if (!icc.isEmpty())
        heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size()));
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The same code points describe the pixels handed in and the file to be written, so no change
    // of colour space is asked of the encoder.
    if (nclx) {
        heif_image_set_nclx_color_profile(image, nclx);
        options->output_nclx_profile = const_cast<heif_color_profile_nclx*>(nclx);
    }
    // The file is written only if the encoding succeeded. The result is kept in a variable so that
    // all libheif objects are released before the throw.
    const bool ok = heif_context_encode_image(ctx, image, encoder, options, nullptr).code == heif_error_Ok &&
                    heif_context_write_to_file(ctx, path.toLocal8Bit().constData()).code == heif_error_Ok;
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    if (!ok)
        throw std::runtime_error("libheif could not write " + path.toStdString());
    return true;
}

// One row of the table below: how to make a file and what loading it must give. The writer and the
// expected profile are functions, so they run when the test reaches the row and not when the table
// is built.
struct Kind {
    const char* name;
    const char* file;
    // Writes the file; false to skip (a missing encoder), with the reason said.
    std::function<bool(const QTemporaryDir&, const QString&)> write;
    // The profile of the decoded pixels.
    std::function<QByteArray()> expected;
    // The decoded patches keep their values (a lossy JPEG XL is decoded into sRGB).
    bool pixelsAsStored = true;
};

// Made at the first call and kept, so the files written and the profiles expected in these tests
// hold the very same bytes.
const QByteArray& adobe() {
    static const QByteArray icc = adobeRgbProfile();
    return icc;
}

// True when every tool is there; it stops at the first one missing.
bool throughTools(const QStringList& tools) {
    for (const QString& t : tools)
        if (!bordalys::test::optionalTool(t))
            return false;
    return true;
}

// Allocated at the first call and kept for the rest of the run, so callers must not free it.
heif_color_profile_nclx* displayP3Nclx() {
    static heif_color_profile_nclx* nclx = [] {
        heif_color_profile_nclx* n = heif_nclx_color_profile_alloc();
        n->color_primaries = heif_color_primaries_SMPTE_EG_432_1;
        n->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
        n->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
        n->full_range_flag = 1;
        return n;
    }();
    return nclx;
}

const std::vector<Kind>& kinds() {
    using bordalys::test::runTool;
    static const std::vector<Kind> table{
        {"JPEG, one APP2 chunk", "p.jpg",
         [](const QTemporaryDir&, const QString& f) {
             return writeAll(f, jpegWithProfile(patchPicture(), adobe()));
         },
         [] { return adobe(); }},
        {"JPEG, chunks stored out of order", "p.jpg",
         [](const QTemporaryDir&, const QString& f) {
             // Chunks of 97 bytes split the profile into several: 560 bytes would give five full
             // chunks and one of 75. Stored last to first, they give the right bytes only to a
             // reader that goes by their sequence numbers.
             return writeAll(f, jpegWithProfile(patchPicture(), adobe(), 97, true));
         },
         [] { return adobe(); }},
        {"PNG iCCP", "p.png",
         [](const QTemporaryDir&, const QString& f) {
             return writeAll(f, pngWithProfile(patchPicture(), iccpPayload(adobe())));
         },
         [] { return adobe(); }},
        {"TIFF tag 34675", "p.tif",
         [](const QTemporaryDir&, const QString& f) { return writeTiff(f, patchPicture(), adobe()); },
         [] { return adobe(); }},
        {"Photoshop resource 1039", "p.psd",
         [](const QTemporaryDir&, const QString& f) {
             return writeAll(f, psdWithProfile(patchPicture(), adobe()));
         },
         [] { return adobe(); }},
        {"WebP ICCP chunk", "p.webp",
         [](const QTemporaryDir& d, const QString& f) {
             if (!throughTools({"cwebp", "webpmux"}))
                 return false;
             writeAll(d.filePath("icc.icc"), adobe());
             // The source PNG carries no profile, so the one found in the result can only come
             // from webpmux.
             writeAll(d.filePath("src.png"), pngWithProfile(patchPicture(), {}));
             runTool("cwebp", {"-quiet", "-lossless", d.filePath("src.png"), "-o", d.filePath("plain.webp")});
             runTool("webpmux", {"-set", "icc", d.filePath("icc.icc"), d.filePath("plain.webp"), "-o", f});
             return true;
         },
         [] { return adobe(); }},
        {"JPEG XL lossless, the original profile", "p.jxl",
         [](const QTemporaryDir& d, const QString& f) {
             if (!throughTools({"cjxl"}))
                 return false;
             writeAll(d.filePath("src.png"), pngWithProfile(patchPicture(), iccpPayload(adobe())));
             // Distance 0 makes cjxl lossless. The profile reaches the file through the source
             // PNG.
             runTool("cjxl", {"--quiet", "-d", "0", d.filePath("src.png"), f});
             return true;
         },
         [] { return adobe(); }},
        {"JPEG XL lossy, decoded into sRGB", "p.jxl",
         [](const QTemporaryDir& d, const QString& f) {
             if (!throughTools({"cjxl"}))
                 return false;
             writeAll(d.filePath("src.png"), pngWithProfile(patchPicture(), iccpPayload(adobe())));
             // Any distance above 0 is lossy. The source is the same as in the lossless row, but
             // no profile is expected with the pixels, as they come out in sRGB.
             runTool("cjxl", {"--quiet", "-d", "0.1", d.filePath("src.png"), f});
             return true;
         },
         [] { return QByteArray(); }, false},
        {"HEIC with an ICC profile", "p.heic",
         [](const QTemporaryDir&, const QString& f) {
             return writeHeif(f, patchPicture(), false, adobe(), nullptr);
         },
         [] { return adobe(); }},
        {"AVIF with Display P3 nclx", "p.avif",
         [](const QTemporaryDir&, const QString& f) {
             return writeHeif(f, patchPicture(), true, {}, displayP3Nclx());
         },
         [] {
             // The primaries 12 and the transfer 13 are the code points set in displayP3Nclx().
             // The loader must build from them the same ICC bytes as this call.
             return iccFromNclx({12, 13, 0});
         }},
    };
    return table;
}

TEST(EmbeddedProfile, EveryKindHandsItsProfileOverWithThePixels) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        // Each row has a new folder, as several rows use the same file name and a writer that
        // failed could otherwise be hidden by an earlier file.
        QTemporaryDir dir;
        const QString file = dir.filePath(k.file);
        // A kind that cannot be written here is reported and passed over; the other rows still
        // run.
        if (!k.write(dir, file)) {
            std::cout << "[ SKIPPED  ] " << k.name << ": no encoder here\n";
            continue;
        }
        const DecodedPhoto photo = loadPhoto(file);
        EXPECT_EQ(photo.profile.icc, k.expected());
        // The glance of the open dialog finds the same.
        EXPECT_EQ(fileColourProfile(file), photo.profile);
        EXPECT_EQ(photo.picture.size(), QSize(160, 60));
        const TColor32 green = patchColours()[0];
        // Where the decoder already delivers sRGB, the green is compared with its converted value
        // instead of the stored one.
        const TColor32 want = k.pixelsAsStored ? green : referenceConversion(adobe(), {}, green);
        // Lossless kinds within a level; the JPEG (quality 100) and the lossy
        // JPEG XL within a few.
        EXPECT_EQ(colourMismatch(photo.picture.pixel(20, 30), want, 4), "");
    }
}

TEST(EmbeddedProfile, ARawPhotoIsInSrgbAsLibRawDevelopsIt) {
    QTemporaryDir dir;
    const QString dng = dir.filePath("camera.dng");
    // A profile in the raw's TIFF directory describes the camera's data, not
    // the developed pixels.
    const QByteArray file = bordalys::test::makeDng(bordalys::test::rawScene(), 1, adobe());
    // This shows that the profile is in the file and can be read. Without it the last check would
    // also hold for a raw file with no profile at all.
    ASSERT_EQ(embeddedIccProfile(file), adobe());
    ASSERT_TRUE(writeAll(dng, file));
    const DecodedPhoto photo = loadPhoto(dng);
    EXPECT_FALSE(photo.picture.empty());
    EXPECT_TRUE(photo.profile.isSrgb());
}

TEST(EmbeddedProfile, SampleFilesGiveTheProfileExiftoolExtracts) {
    REQUIRE_TOOLS("exiftool");
    // False covers two cases: a profile that amounts to sRGB, and one that is not usable for the
    // decoded RGB, such as CMYK. In both, the bytes must still be extracted exactly.
    const struct {
        const char* file;
        bool converted; // an RGB space other than sRGB
    } samples[] = {
        {"iptc/gm_sunrise.jpg", true},                         // Adobe RGB (1998)
        {"comment/jhead_gps-many-digits.jpg", true},           // Nikon's sRGB, a gamma curve
        {"formats/png/pillow_icc_profile.png", false},         // sRGB IEC61966-2.1
        {"formats/png/pillow_xmp_tags_orientation.png", true}, // ColorMatch RGB
        {"formats/tiff/exempi_BlueSquare.tif", false},         // sRGB IEC61966-2.1
        {"formats/tiff/exiv2_test.tiff", true},                // a camera's RGB
        {"formats/psd/exiftool_Photoshop.psd", true},          // Apple RGB
        {"formats/psd/kimg_8bit-grayscale.psd", true},         // grey, with the dot gain of a press
        {"formats/psd/kimg_cmyka-8bits.psd", false},           // CMYK, half a megabyte
    };
    for (const auto& sample : samples) {
        const QString path = bordalys::test::sharedTestData() + "/" + sample.file;
        if (!bordalys::test::optionalSample(path))
            continue;
        const QByteArray expected = bordalys::test::runTool("exiftool", {"-b", "-ICC_Profile", path});
        // With nothing to compare, a reader that finds no profile would agree with an empty
        // output, so the test stops here.
        ASSERT_FALSE(expected.isEmpty()) << sample.file;
        const QByteArray icc = embeddedIccProfile(readAll(path));
        EXPECT_EQ(icc, expected) << sample.file;
        EXPECT_EQ(bool(colourTransform(icc, {})), sample.converted) << sample.file;
    }
    // The grey photo is decoded with equal channels, which its profile converts.
    const QString grey = bordalys::test::sharedTestData() + "/formats/psd/kimg_8bit-grayscale.psd";
    if (bordalys::test::optionalSample(grey)) {
        const DecodedPhoto photo = loadPhoto(grey);
        EXPECT_NE(convertedToSrgb(photo.picture, photo.profile), photo.picture);
    }
}

TEST(EmbeddedProfile, ADamagedProfileIsNone) {
    // Small chunks again, since the cases below need at least three of them: the third marks where
    // the second ends.
    const QByteArray full = jpegWithProfile(patchPicture(), adobe(), 97);
    // The second of the chunks taken out, or put in twice.
    const auto chunkAt = [&](int n) {
        // Starting at -1 makes the first search begin at byte 0; each later one begins just after
        // the marker found before. If the first marker is at 20, chunkAt(2) searches from 21.
        qsizetype at = -1;
        for (int i = 0; i < n; ++i)
            at = full.indexOf(QByteArray("\xFF\xE2", 2), at + 1);
        return at;
    };
    const qsizetype second = chunkAt(2), third = chunkAt(3);
    // From one marker to the next is a whole segment, with marker, length and data, so removing or
    // repeating it leaves the other segments well formed.
    const QByteArray secondChunk = full.mid(second, third - second);
    QByteArray missing = full;
    missing.remove(second, third - second);
    QByteArray doubled = full;
    // The copy goes in front of the third chunk, which gives the order 1, 2, 2, 3.
    doubled.insert(third, secondChunk);
    QByteArray badZlib = iccpPayload(adobe());
    // An exclusive or with a value other than zero changes the byte whatever it was.
    badZlib[20] = char(badZlib[20] ^ 0x55);
    QByteArray tiff;
    {
        // The block ends the folder's life, and the file with it; only the bytes are needed
        // afterwards.
        QTemporaryDir dir;
        writeTiff(dir.filePath("t.tif"), patchPicture(), adobe());
        tiff = readAll(dir.filePath("t.tif"));
    }
    // The profile's offset pointed past the end: the entry with tag 34675.
    QByteArray tiffOutside = tiff;
    // Tag 34675 is 0x8773, stored low byte first as 73 87, followed by type 7 (undefined bytes) as
    // 07 00. Looking for both together makes a chance match in the pixels or the profile less
    // likely.
    const qsizetype entry = tiffOutside.indexOf(QByteArray("\x73\x87\x07\x00", 4));
    ASSERT_GE(entry, 0);
    // A directory entry holds the tag (2 bytes), the type (2), the count (4) and then the offset,
    // hence + 8. The count stays as it was: in a file of 30000 bytes the profile would start at
    // 29990 and run past the end.
    qToLittleEndian(quint32(tiff.size() - 10), tiffOutside.data() + entry + 8);
    // Each case must give an empty profile, not a part of one. In the Photoshop case 46 bytes come
    // before the profile, so the cut at 300 leaves 254 bytes of it while the stored sizes still
    // announce the whole.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"a JPEG chunk missing", missing},
        {"a JPEG chunk twice", doubled},
        {"a PNG profile whose deflate stream is broken", pngWithProfile(patchPicture(), badZlib)},
        {"a PNG profile without its name's end", pngWithProfile(patchPicture(), QByteArray("Adobe RGB"))},
        {"a TIFF profile past the end", tiffOutside},
        {"a Photoshop resource longer than the file", psdWithProfile(patchPicture(), adobe()).left(300)},
    };
    // The undamaged JPEG and TIFF must give the full profile, so that the empty results below are
    // due to the damage. A file that does not exist counts as sRGB.
    EXPECT_EQ(embeddedIccProfile(full), adobe());
    EXPECT_TRUE(fileColourProfile("no/such/photo.jpg").isSrgb());
    EXPECT_EQ(embeddedIccProfile(tiff), adobe());
    for (const auto& c : cases)
        EXPECT_EQ(embeddedIccProfile(c.file), QByteArray()) << c.name;
}

} // namespace
