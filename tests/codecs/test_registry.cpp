#include "codecs/image_formats.h"

#include <QMimeDatabase>
#include <gtest/gtest.h>

using namespace bordalys;

TEST(ImageRegistry, SeventeenKindsAndThirtyNineExtensions) {
    EXPECT_EQ(imageKinds().size(), 17u);
    EXPECT_EQ(allImageExtensions().size(), 39);
    EXPECT_EQ(allImageExtensions().removeDuplicates(), 0);
}

TEST(ImageRegistry, DialogFilterStartsWithAllImagesAndHasNoTrailingBar) {
    const QString filter = imageDialogFilter();
    EXPECT_TRUE(
        filter.startsWith("Toutes les images|*.bmp; *.bw; *.cel; *.cut; *.dib; *.emf; *.eps; *.fax;"));
    EXPECT_TRUE(filter.contains(
        "|Bitmaps Windows (*.bmp; *.dib; *.rle)|*.bmp; *.dib; *.rle|Icone Windows (*.ico)|*.ico|"));
    EXPECT_TRUE(filter.endsWith("|Metafiles Windows (*.emf; *.wmf)|*.emf; *.wmf"));
    EXPECT_EQ(filter.split('|').size(), 2 * 18);
}

TEST(ImageRegistry, EstvalideextNeedsTheDotAndIgnoresCase) {
    const struct {
        const char* ext;
        bool valid;
    } cases[] = {{".JPG", true}, {".tiff", true}, {".Rgba", true}, {".gif", false},
                 {"jpg", false}, {"", false},     {".", false},    {".jpg.bak", false}};
    for (const auto& c : cases)
        EXPECT_EQ(estvalideext(c.ext), c.valid) << c.ext;
    EXPECT_EQ(extractFileExt("C:/a.b/photo"), "");
    EXPECT_EQ(extractFileExt("/x/photo.final.JPG"), ".JPG");
}

// The desktop entry declares these types: each must be the desktop's own name
// (not an alias) for files with one of the kind's readable extensions, and
// every readable extension the desktop knows must be covered, so that a kind
// added without its MIME type is caught here.
TEST(ImageRegistry, MimeTypesMatchTheDesktopDatabase) {
    const QMimeDatabase db;
    const QStringList declared = imageMimeTypes();
    ASSERT_FALSE(declared.isEmpty());
    for (const ImageKind& kind : imageKinds()) {
        QStringList readable;
        for (const QString& ext : kind.extensions)
            if (decoderFor(ext).decoder != Decoder::None)
                readable << ext;
        for (const QString& name : kind.mimeTypes) {
            const QMimeType type = db.mimeTypeForName(name);
            ASSERT_TRUE(type.isValid()) << name.toStdString();
            EXPECT_EQ(type.name().toStdString(), name.toStdString()) << "an alias";
            bool matchesAnExtension = false;
            for (const QString& ext : readable)
                matchesAnExtension = matchesAnExtension || type.globPatterns().contains("*." + ext);
            EXPECT_TRUE(matchesAnExtension)
                << name.toStdString() << " for " << kind.description.toStdString();
        }
        for (const QString& ext : kind.extensions) {
            QStringList known;
            for (const QMimeType& t : db.mimeTypesForFileName("photo." + ext))
                known << t.name();
            bool covered = known.isEmpty();
            for (const QString& name : known)
                covered = covered || kind.mimeTypes.contains(name);
            if (readable.contains(ext))
                EXPECT_TRUE(covered) << ext.toStdString() << ": " << known.join(", ").toStdString();
            else
                for (const QString& name : known)
                    EXPECT_FALSE(declared.contains(name)) << ext.toStdString() << " has no reader";
        }
    }
}
