/*
 * Pins down the table of image kinds as callers see it: the order of kinds and extensions, the
 * exact text of the open dialog's filter, and which extension strings are accepted. Two literal
 * strings, one of patterns and one of kinds, serve as the fixed reference that the list test and
 * the filter test compare against. The last test sets each kind's MIME types against Qt's MIME
 * database and the program's own MIME package, so its result also depends on the database of the
 * machine it runs on.
 */
#include "codecs/image_formats.h"

#include <QFile>
#include <QMimeDatabase>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// The 17 kinds and their 39 extensions as the open dialog always listed
// them; the kinds of today's photos come after them and change none of it.
const QString kOriginalExtensions =
    "*.bmp; *.bw; *.cel; *.cut; *.dib; *.emf; *.eps; *.fax; *.icb; *.ico; *.jfif; *.jpe; *.jpeg; *.jpg; "
    "*.pbm; *.pcc; *.pcd; *.pcx; *.pdd; *.pgm; *.pic; *.png; *.ppm; *.psd; *.psp; *.rgb; *.rgba; *.rla; "
    "*.rle; *.rpf; *.scr; *.sgi; *.tga; *.tif; *.tiff; *.vda; *.vst; *.win; *.wmf";
// Label and pattern list alternate, separated by "|", and the order of the kinds counts because
// the filter is compared as one whole string.
const QString kOriginalKinds = QString::fromUtf8(
    "Bitmaps Windows (*.bmp; *.dib; *.rle)|*.bmp; *.dib; *.rle|Icone Windows (*.ico)|*.ico|"
    "Images Alias/Wavefront (*.rla; *.rpf)|*.rla; *.rpf|Images Autodesk (*.cel; *.pic)|*.cel; *.pic|"
    "Images Dr. Halo (*.cut)|*.cut|Images JPG (*.jfif; *.jpe; *.jpeg; *.jpg)|*.jfif; *.jpe; *.jpeg; *.jpg|"
    "Images Kodak Photo-CD (*.pcd)|*.pcd|Images Paintshop Pro (*.psp)|*.psp|"
    "Images Photoshop (*.pdd; *.psd)|*.pdd; *.psd|Images Portable map (*.pbm; *.pgm; *.ppm)|*.pbm; *.pgm; "
    "*.ppm|Images Portable network graphic (*.png)|*.png|Images Postscript Encapsulées (*.eps)|*.eps|"
    "Images SGI (*.bw; *.rgb; *.rgba; *.sgi)|*.bw; *.rgb; *.rgba; *.sgi|"
    "Images Tagged image file format (*.fax; *.tif; *.tiff)|*.fax; *.tif; *.tiff|"
    "Images Truevision (*.icb; *.tga; *.vda; *.vst; *.win)|*.icb; *.tga; *.vda; *.vst; *.win|"
    "Images ZSoft Paintbrush (*.pcc; *.pcx; *.scr)|*.pcc; *.pcx; *.scr|"
    "Metafiles Windows (*.emf; *.wmf)|*.emf; *.wmf");

} // namespace

TEST(ImageRegistry, SeventeenKindsAndThirtyNineExtensionsFirstThenTodaysPhotos) {
    // An assertion rather than an expectation, since the next line indexes into the list.
    ASSERT_EQ(imageKinds().size(), kOriginalKindCount + 5);
    EXPECT_EQ(imageKinds()[kOriginalKindCount - 1].description, "Metafiles Windows");
    const QStringList all = allImageExtensions();
    // 39 original extensions, then 6 for AVIF, HEIF (three), JPEG XL and WebP, then 22 for camera
    // raws: 67 in all.
    ASSERT_EQ(all.size(), 39 + 6 + 22);
    EXPECT_EQ("*." + all.mid(0, 39).join("; *."), kOriginalExtensions);
    // The new extensions are sorted as one block of their own, raws mixed with the others (arw,
    // avif, cr2), not grouped by kind.
    EXPECT_EQ(all.mid(39).join(" "), "3fr arw avif cr2 cr3 crw dcr dng erf heic heif hif iiq jxl kdc mrw nef "
                                     "nrw orf pef raf rw2 rwl sr2 srf srw webp x3f");
    // removeDuplicates() returns how many entries it dropped, so 0 means that no extension belongs
    // to two kinds. It works on a copy because the list is const.
    EXPECT_EQ(QStringList(all).removeDuplicates(), 0);
}

TEST(ImageRegistry, DialogFilterKeepsItsTextAndAppendsTheNewKinds) {
    const QString filter = imageDialogFilter();
    const QString newPatterns = "*.3fr; *.arw; *.avif; *.cr2; *.cr3; *.crw; *.dcr; *.dng; *.erf; *.heic; "
                                "*.heif; *.hif; *.iiq; *.jxl; *.kdc; *.mrw; *.nef; *.nrw; *.orf; *.pef; "
                                "*.raf; *.rw2; *.rwl; *.sr2; *.srf; *.srw; *.webp; *.x3f";
    const QString rawPatterns =
        "*.3fr; *.arw; *.cr2; *.cr3; *.crw; *.dcr; *.dng; *.erf; *.iiq; *.kdc; *.mrw; *.nef; *.nrw; *.orf; "
        "*.pef; *.raf; *.rw2; *.rwl; *.sr2; *.srf; *.srw; *.x3f";
    // The first entry joins old and new patterns with "; " under one label; the new kinds then
    // follow the last original one, with the raws at the end.
    EXPECT_EQ(filter,
              "Toutes les images|" + kOriginalExtensions + "; " + newPatterns + "|" + kOriginalKinds +
                  "|Images AVIF (*.avif)|*.avif|Images HEIF/HEIC (*.heic; *.heif; *.hif)|*.heic; *.heif; "
                  "*.hif|Images JPEG XL (*.jxl)|*.jxl|Images WebP (*.webp)|*.webp|Images RAW (" +
                  rawPatterns + ")|" + rawPatterns);
}

// The whole string has to match: ".jpg.bak" begins with a valid extension and ".heics" extends
// one, yet both are refused, as is a lone dot.
TEST(ImageRegistry, EstvalideextNeedsTheDotAndIgnoresCase) {
    const struct {
        const char* ext;
        bool valid;
    } cases[] = {{".JPG", true},  {".tiff", true}, {".Rgba", true},     {".gif", false}, {"jpg", false},
                 {"", false},     {".", false},    {".jpg.bak", false}, {".HEIC", true}, {".hif", true},
                 {".avif", true}, {".WebP", true}, {".jxl", true},      {"heic", false}, {".heics", false}};
    for (const auto& c : cases)
        EXPECT_EQ(estvalideext(c.ext), c.valid) << c.ext;
    // A dot in a folder name doesn't count: "a.b" must not yield ".b/photo".
    EXPECT_EQ(extractFileExt("C:/a.b/photo"), "");
    // Only the part from the last dot is returned, with its case kept.
    EXPECT_EQ(extractFileExt("/x/photo.final.JPG"), ".JPG");
}

// The desktop entry declares these types: each must be the desktop's own name
// (not an alias) for files with one of the kind's readable extensions, and
// every readable extension the desktop knows must be covered, so that a kind
// added without its MIME type is caught here.
TEST(ImageRegistry, MimeTypesMatchTheDesktopDatabase) {
    const QMimeDatabase db;
    // What the program's own MIME package adds: "TYPE *.EXT" for each glob.
    QStringList ownGlobs;
    {
        QFile package(BORDALYS_MIME_PACKAGE);
        ASSERT_TRUE(package.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&package);
        QString type;
        // A glob element is nested in its mime-type, so the type read last is the one it belongs
        // to. atEnd() also turns true on an XML error, which ends the loop.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (xml.name() == u"mime-type")
                    type = xml.attributes().value("type").toString();
                else if (xml.name() == u"glob")
                    ownGlobs << type + " " + xml.attributes().value("pattern").toString();
            }
    }
    const QStringList declared = imageMimeTypes();
    ASSERT_FALSE(declared.isEmpty());
    for (const ImageKind& kind : imageKinds()) {
        // A kind with no decoder for any extension leaves this empty, and then any MIME type it
        // lists fails the match below.
        QStringList readable;
        for (const QString& ext : kind.extensions)
            if (decoderFor(ext).decoder != Decoder::None)
                readable << ext;
        for (const QString& name : kind.mimeTypes) {
            const QMimeType type = db.mimeTypeForName(name);
            ASSERT_TRUE(type.isValid()) << name.toStdString();
            // mimeTypeForName() resolves aliases, so a name that comes back changed was an alias.
            EXPECT_EQ(type.name().toStdString(), name.toStdString()) << "an alias";
            bool matchesAnExtension = false;
            // Either source is enough: the desktop's own globs, or a "TYPE *.EXT" entry from the
            // program's package.
            for (const QString& ext : readable)
                matchesAnExtension = matchesAnExtension || type.globPatterns().contains("*." + ext) ||
                                     ownGlobs.contains(name + " *." + ext);
            EXPECT_TRUE(matchesAnExtension)
                << name.toStdString() << " for " << kind.description.toStdString();
        }
        for (const QString& ext : kind.extensions) {
            QStringList known;
            // Looked up by name alone, so no such file has to exist; an extension can belong to
            // several types.
            for (const QMimeType& t : db.mimeTypesForFileName("photo." + ext))
                known << t.name();
            // An extension the desktop doesn't know counts as covered; otherwise one of its types
            // in this kind's list is enough.
            bool covered = known.isEmpty();
            for (const QString& name : known)
                covered = covered || kind.mimeTypes.contains(name);
            // Without a reader the check is reversed and wider: none of the extension's types may
            // be declared by any kind, or the desktop would offer the program files it cannot
            // open.
            if (readable.contains(ext))
                EXPECT_TRUE(covered) << ext.toStdString() << ": " << known.join(", ").toStdString();
            else
                for (const QString& name : known)
                    EXPECT_FALSE(declared.contains(name)) << ext.toStdString() << " has no reader";
        }
    }
}
