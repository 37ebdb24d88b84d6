/*
 * Checks the batch rules that work on plain values: how an output is named, which options an
 * automatic run cannot do without, and how a photo list is ordered and filtered. Each test feeds
 * examples to one or two functions and compares the answer; they share no state, and the paths are
 * only text, with no file behind them.
 */
#include "batch/batch_options.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

TEST(BatchRules, OutputNameReplacesTheExtensionWithTheTextAndJpg) {
    // The output is the folder, the photo's name without its last extension, the text and then
    // .jpg. For scan.tar.tiff with -web, only .tiff goes, which leaves scan.tar-web.jpg.
    const struct {
        const char* dest;
        const char* photo;
        const char* nom;
        const char* output;
    } cases[] = {
        {"/out", "/in/a.jpeg", "_cadres", "/out/a_cadres.jpg"},
        {"/out", "/in/b", "_cadres", "/out/b_cadres.jpg"},                       // no extension
        {"/out", "/photos/IMG_0042.JPG", "_cadres", "/out/IMG_0042_cadres.jpg"}, // upper case
        {"/out", "/in/scan.tar.tiff", "-web", "/out/scan.tar-web.jpg"},          // only the last one
        {"/out", "/in/v1.2/photo", "_cadres", "/out/photo_cadres.jpg"},          // a dot in the folder
        {"/out/", "/in/a.png", "_cadres", "/out/a_cadres.jpg"},                  // trailing separator
        {"relative", "a.jpg", "_x", "relative/a_x.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batchOutputPath(c.dest, c.photo, c.nom), QString(c.output)) << c.photo;
}

TEST(BatchRules, AnAutomaticRunNeedsTheNameTextFirstThenTheFolder) {
    const QString noName =
        QString::fromUtf8("Texte à ajouter au nom de fichier obligatoire si enregistrement automatique");
    const QString noFolder =
        QString::fromUtf8("Dossier de destination obligatoire si enregistrement automatique");
    // With both texts missing, the row expects the message about the name, so that check comes
    // first. An empty error means the options are accepted; without automatic saving, neither text
    // is needed.
    const struct {
        bool autoenreg;
        const char* nom;
        const char* dest;
        QString error;
    } cases[] = {
        {true, "_cadres", "/out", {}}, {true, "", "/out", noName}, {true, "_cadres", "", noFolder},
        {true, "", "", noName},        {false, "", "", {}}, // the user saves each photo by hand
    };
    for (const auto& c : cases) {
        BatchOptions o;
        o.autoenreg = c.autoenreg;
        o.nom = c.nom;
        o.dest = c.dest;
        EXPECT_EQ(batchOptionsError(o), c.error) << c.nom << " / " << c.dest;
    }
}

TEST(BatchRules, TheListIsInPathOrderAndTakesOnlyRegisteredImagesWhenDropped) {
    // Case is ignored, so img_3 follows IMG_2 instead of coming after all the capitals. The folder
    // counts first: /a/z.jpg precedes everything in /p.
    EXPECT_EQ(
        sortedBatchList({"/p/b.jpg", "/p/IMG_2.jpg", "/a/z.jpg", "/p/img_3.jpg", "/p/IMG_1.jpg", "/p/a.jpg"}),
        QStringList({"/a/z.jpg", "/p/a.jpg", "/p/b.jpg", "/p/IMG_1.jpg", "/p/IMG_2.jpg", "/p/img_3.jpg"}));
    // French collation: an accented letter with its plain one, case ignored.
    EXPECT_EQ(sortedBatchList({"/p/hiver.jpg", QString::fromUtf8("/p/été.jpg"), "/p/Eau.jpg", "/p/ete.jpg",
                               QString::fromUtf8("/p/Écran.jpg"), "/p/f.jpg"}),
              QStringList({"/p/Eau.jpg", QString::fromUtf8("/p/Écran.jpg"), "/p/ete.jpg",
                           QString::fromUtf8("/p/été.jpg"), "/p/f.jpg", "/p/hiver.jpg"}));
    // Letters that differ only by case still come in one fixed order.
    EXPECT_EQ(sortedBatchList({"/p/x.jpg", "/p/X.jpg"}), QStringList({"/p/X.jpg", "/p/x.jpg"}));

    // Only the last extension counts, in either case: raw.jpg.txt is refused and photo.JPG taken.
    // The dot in the folder v1.2 gives readme no extension.
    EXPECT_EQ(acceptedDrops({"/d/notes.txt", "/d/photo.JPG", "/d/sans_extension", "/d/scan.tiff",
                             "/d/anim.gif", "/d/v1.2/readme", "/d/raw.jpg.txt"}),
              QStringList({"/d/photo.JPG", "/d/scan.tiff"}));
}

} // namespace
