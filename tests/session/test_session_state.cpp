// The session's promises to the windows: one change signal per real change,
// an opening that changes nothing when any of its steps fails, and a render
// that hands back what it made instead of writing into its inputs.

#include "session/session.h"

#include "exif/exif_fixtures.h"
#include "util/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

QString writeText(const QString& path, const QByteArray& text) {
    return writeFile(path, text);
}

// Counts the emissions of one signal.
template <typename Signal> int* countEmissions(Session& session, Signal signal) {
    // The counter lives on the heap because both the lambda and the test hold it. It belongs to
    // the session's lifetime, so the returned pointer must not be read after the session is gone.
    auto* count = new int(0);
    QObject::connect(&session, signal, &session, [count] { ++*count; });
    // Emitted while the session is being destroyed, which makes this the one place that frees the
    // counter; callers must not delete it themselves.
    QObject::connect(&session, &QObject::destroyed, [count] { delete count; });
    return count;
}

} // namespace

// Each setter is called with a new value and again with the one already held, so an expected count
// of 1 rules out both a lost signal and a repeated one.
TEST(SessionSetters, EachSignalsOnceAndOnlyForARealChange) {
    Session session;
    int* output = countEmissions(session, &Session::outputPathChanged);
    int* orient = countEmissions(session, &Session::autoorientChanged);
    int* settings = countEmissions(session, &Session::settingsChanged);
    int* maxuser = countEmissions(session, &Session::taillemaxuserChanged);

    session.setOutputPath("a.jpg");
    session.setOutputPath("a.jpg");
    session.setAutoorient(true); // already on
    session.setAutoorient(false);
    // Both fields change inside one call, so the session can compare the settings before and after
    // it and signal once. Two separate calls would be two changes.
    session.editSettings([](FrameSettings& s) {
        s.taillecadre = 12;
        s.lis1 = 3;
    });
    // The edit runs but writes the 12 already there, so the settings end up equal and the count
    // must stay at 1.
    session.editSettings([](FrameSettings& s) { s.taillecadre = 12; });
    session.setTaillemaxuser(750);
    session.setTaillemaxuser(750);

    EXPECT_EQ(*output, 1);
    EXPECT_EQ(*orient, 1);
    EXPECT_EQ(*settings, 1) << "two fields edited at once are one change";
    EXPECT_EQ(*maxuser, 1);
    EXPECT_EQ(session.settings().taillecadre, 12);
    EXPECT_EQ(session.settings().lis1, 3);
}

// The parameter file is found by its name alone: img_0042.bdc lies beside img_0042.jpg and is
// never passed to the session.
TEST(SessionOpening, AppliesThePhotosOwnParametersBeforeTheFirstRender) {
    QTemporaryDir dir;
    const QString photo = writeFile(dir.filePath("img_0042.jpg"), encodeJpeg(cornerPicture(120, 80)));
    writeText(dir.filePath("img_0042.bdc"), "[cadre]\r\ntaillecadre=12\r\n");
    Session session;
    // Set before the opening, because the test never calls dessine itself: the last render it
    // reads below has to come from ouvrirfichier.
    session.setEditorVisible(true);
    session.ouvrirfichier(photo);
    EXPECT_EQ(session.settings().taillecadre, 12);
    // The render that the opening made already used them: 12 on each side.
    EXPECT_EQ(session.last().rectphoto.Left, 12);
}

TEST(SessionOpening, AFailingStepLeavesThePreviousPhotoAndItsParameters) {
    QTemporaryDir dir;
    const QString good = writeFile(dir.filePath("good.jpg"), encodeJpeg(cornerPicture(120, 80)));
    const QString other = writeFile(dir.filePath("other.jpg"), encodeJpeg(cornerPicture(60, 90)));
    // The photo itself is valid; its parameters are not. The good taillecadre comes before the bad
    // value, so applying keys as they are read would leave 12 behind.
    writeText(dir.filePath("other.bdc"), "[cadre]\r\ntaillecadre=12\r\neffet 3d=peut-etre\r\n");
    // Starts with the bytes of a JPEG but holds no image, so the decoding fails rather than the
    // recognition of the type. The blank after E0 also ends the hex escape.
    const QString damaged = writeFile(dir.filePath("damaged.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not a JPEG"));

    Session session;
    session.ouvrirfichier(good);
    const FrameSettings before = session.settings();
    // Connected after the good photo is open, so the count starts at zero and any emission comes
    // from a failing opening.
    int* opened = countEmissions(session, &Session::photoOpened);
    int* favourites = new int(0);
    session.setFavouriteSelector([favourites] { ++*favourites; });

    for (const QString& failing : {damaged, other, dir.filePath("missing.jpg")}) {
        EXPECT_THROW(session.ouvrirfichier(failing), Error) << failing.toStdString();
        EXPECT_EQ(session.photoPath(), good);
        // The other photo is 60 x 90, so these sizes tell at once whether its pixels or its crop
        // took the place of the 120 x 80 ones.
        EXPECT_EQ(session.photosource().size(), QSize(120, 80));
        EXPECT_EQ(session.crop().imgrecadree.size(), QSize(120, 80));
        EXPECT_EQ(session.settings(), before) << "a per-photo file that fails half-way applies nothing";
    }
    EXPECT_EQ(*opened, 0);
    EXPECT_EQ(*favourites, 0);
    delete favourites;
}

TEST(SessionStartUp, EveryStepRunsAndTheFailuresComeBackInOrder) {
    QTemporaryDir exe, docs;
    // Far too large to be a settings file: reading it fails.
    QFile perUser(docs.path() + "/bordalys.ini");
    ASSERT_TRUE(perUser.open(QIODevice::WriteOnly));
    // One byte over the limit. Resizing sets the length without having to write that much content.
    ASSERT_TRUE(perUser.resize(IniStorage::maxFileSize + 1));
    perUser.close();
    Session session;
    int notes = 0;
    // The return type is spelled out because the body only throws: it would otherwise be deduced
    // as void and would not fit a source of bitmaps.
    session.setNotesSource([&notes]() -> Bitmap32 {
        ++notes;
        throw Error("notes indisponibles");
    });
    const QStringList failures = session.startUp({exe.path(), docs.path()});
    // An assertion that stops the test, since the next line indexes the second entry. The settings
    // failure comes first and the notes failure second, in the order the steps ran.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[1], "notes indisponibles");
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(session.settings().taillecadre, 40) << "initvaleurs ran after both failures";
}

TEST(SessionCommandLine, AnUnregisteredExtensionIsIgnoredAndBlanksAreRejoined) {
    QTemporaryDir dir;
    const QString photo = writeFile(dir.filePath("ma photo.jpg"), encodeJpeg(cornerPicture(50, 40)));
    Session session;
    // Splitting at the blank gives what a shell passes for an unquoted path: one piece ending in
    // "ma" and another, "photo.jpg". The session must join them again to find the file.
    session.openCommandLinePhoto(photo.split(' '));
    EXPECT_EQ(session.photoPath(), photo);
    // Several files from a file manager: the first one opens.
    const QString other = writeFile(dir.filePath("autre.jpg"), encodeJpeg(cornerPicture(30, 20)));
    session.openCommandLinePhoto({other, photo});
    EXPECT_EQ(session.photoPath(), other);
    // This file does not exist, yet nothing is thrown: the extension is enough to turn it down.
    // The photo opened before is not kept either, as the path becomes empty.
    session.openCommandLinePhoto({dir.filePath("notes.txt")});
    EXPECT_TRUE(session.photoPath().isEmpty());
}

TEST(SessionRender, TheTileTheRenderMadeIsKeptAndTheInputsAreLeftAlone) {
    QTemporaryDir dir;
    const QString photo = writeFile(dir.filePath("p.jpg"), encodeJpeg(cornerPicture(120, 80)));
    Session session;
    session.ouvrirfichier(photo);
    session.editSettings([](FrameSettings& s) { s.typecadre = ImageFlou; });
    // Copies of a QImage share their pixels and their cacheKey until one is modified, so this copy
    // remembers which tile the editor held before the renders below.
    const QImage plainTile = session.editor().motifremp;
    RenderInputs in;
    in.photosource = session.photosource();
    in.motifremp = plainTile;
    // The free function renders from explicit inputs without going through the session, so its
    // effect on them can be checked apart from what the session keeps.
    const RenderResult direct = dessine(session.settings(), in);
    ASSERT_TRUE(direct.rendered);
    EXPECT_EQ(in.motifremp.cacheKey(), plainTile.cacheKey()) << "the inputs are only read";
    EXPECT_NE(direct.motifremp.cacheKey(), plainTile.cacheKey()) << "the blurred band is a tile of its own";

    const RenderResult& kept = session.dessine();
    // An equal key means the editor holds the very tile this render returned. Against the direct
    // render only sizes can be compared, since that one made a separate tile.
    EXPECT_EQ(session.editor().motifremp.cacheKey(), kept.motifremp.cacheKey());
    EXPECT_EQ(session.editor().motifremp.size(), direct.motifremp.size());
}

// The editor's renders keep the scaled photo for the next one; a session told
// to keep nothing (the tool's single render) draws the same pixels without it.
TEST(SessionRender, ASessionThatKeepsNoScaledPhotoRendersTheSamePixels) {
    // Each channel keeps the low 8 bits, so the pattern wraps: column 300 gives red 44. The sharp
    // jumps make a difference in scaling show in the pixels.
    Bitmap32 photo(900, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 900; ++x)
            photo.setPixel(x, y, color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    for (const int type : {Simple, ImageFlou}) {
        Session kept, single;
        single.setKeepScaledPhotos(false);
        for (Session* s : {&kept, &single}) {
            s->editSettings([type](FrameSettings& f) {
                f.typecadre = type;
                f.ombreexterne = type == ImageFlou;
            });
            s->setPhotosource(photo);
        }
        const Bitmap32 withCache = kept.dessine().result;
        // Proves that the first session really went through its cache; otherwise the comparison
        // below would set two uncached renders against each other.
        EXPECT_GT(kept.scaledPhotos().stretchesMade(), 0) << type;
        EXPECT_EQ(single.dessine().result, withCache) << type;
        EXPECT_EQ(single.scaledPhotos().stretchesMade(), 0) << type;
    }
}

// A "Cadre entier" crop already has its ratio: it is framed without the
// final format; a plain crop, or the next photo, takes the format again.
TEST(SessionRender, AWholeFrameCropIsFramedWithoutTheFinalFormat) {
    QTemporaryDir dir;
    const QString photo = writeFile(dir.filePath("p.jpg"), encodeJpeg(cornerPicture(1200, 800)));
    Session session;
    session.ouvrirfichier(photo);
    session.editSettings([](FrameSettings& f) {
        f.formatfinal = 1; // square
        f.taillemax = 500;
    });
    // Renders afresh at each call, so it always judges the current crop and settings. The square
    // format comes out one row taller than wide: 499 x 500 passes, 500 x 500 does not.
    const auto square = [&] {
        const RenderResult& r = session.dessine();
        return r.result.width() == r.result.height() - 1;
    };
    EXPECT_TRUE(square());
    // The whole-frame format goes first, so the second round also shows that a plain crop takes
    // the earlier exemption back.
    for (const int format : {int(FormatCadre3x2), int(Format3x2)}) {
        CropData crop = session.crop();
        crop.fmtsel = format;
        crop.selectAll(frameValuesOf(session.settings()));
        session.setCrop(crop);
        session.frameCrop();
        EXPECT_EQ(session.framesWholeFrameCrop(), format == FormatCadre3x2);
        EXPECT_EQ(square(), format != FormatCadre3x2) << format;
    }
    session.ouvrirfichier(photo);
    EXPECT_FALSE(session.framesWholeFrameCrop());
    EXPECT_TRUE(square());
}
