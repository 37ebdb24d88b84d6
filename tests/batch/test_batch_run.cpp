/*
 * Calls framePhoto and runBatch directly and checks what they report, write and leave in the
 * session. A photo passes through the settings file, the model and its own parameter file, then is
 * opened, framed and saved, with hooks asked about existing files, stopping and manual saving. The
 * fixture's session and options are shared by the rounds within a test, so rounds remove old
 * outputs or turn on replacing before they compare. Tests that look at the loaded settings take a
 * new session each time, because some values outlive a load.
 */
#include "batch/batch_run.h"
#include "batch_fixtures.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace batch_test;

namespace {

// The constructor sends outputs to the temporary folder and makes the two places where a settings
// file is looked for. Both are empty until a test calls userSettings.
struct BatchRun : ::testing::Test {
    BatchFolder folder;
    Session session;
    BatchOptions options;
    SettingsSource settings;

    BatchRun() {
        options.dest = folder.out;
        // The user's settings file, looked for as the program does.
        QDir().mkpath(folder.dir.filePath("exe"));
        QDir().mkpath(folder.dir.filePath("docs"));
        // Both places point into the temporary folder, so the result does not depend on settings
        // present on the machine.
        settings.places = StartUpPlaces{folder.dir.filePath("exe"), folder.dir.filePath("docs")};
    }
    // Replaces the whole file. The last test calls this between rounds and expects the next
    // framePhoto to follow the new content, so the settings must not be kept from an earlier call.
    void userSettings(const QStringList& lines) {
        folder.parameters(folder.dir.filePath("docs/bordalys.ini"), lines);
    }
    QString outFile(const QString& name) const { return folder.out + "/" + name; }
};

TEST_F(BatchRun, ThePhotoWinsOverTheModelAndTheModelOverTheSettings) {
    // Each source has its own frame size, 33 here, 10 in the model and 25 in the photo's file, so
    // the value found afterwards tells which one won.
    userSettings({"taillecadre=33", "liseret1=5", "signature=Réglages", "texte titre=Titre des réglages"});
    const QString model =
        folder.parameters(folder.dir.filePath("bleu.bdm"),
                          {"taillecadre=10", "signature=Modèle", "texte titre=Titre du modèle"});
    const QString plain = folder.photo("plain.jpg");
    // own.bdc below shares this photo's base name and folder, which is what ties it to the photo.
    // plain.jpg has no such file.
    const QString own = folder.photo("own.jpg");
    // A font key that a later load lacks stays as it is: the trace of a file
    // that was read.
    folder.parameters(folder.in + "/own.bdc",
                      {"taillecadre=25", "texte titre=Titre de la photo", "texted=TRUE", "textec=FALSE", "",
                       "[cadre\\font titre]", "Name=Courier"});
    const struct {
        bool model, usetext, forcemodele;
        QString photo;
        int taillecadre, lis1;
        const char *titre, *signature;
        bool ownFile;
    } cases[] = {
        {false, false, false, plain, 33, 5, "Titre des réglages", "Réglages", false},
        // A value the model lacks takes its default, not the settings' value.
        {true, false, false, plain, 10, 1, "", "Modèle", false},
        {true, true, false, plain, 10, 1, "Titre du modèle", "Modèle", false},
        // Read after the model, the photo's file brings its own titles.
        {true, false, false, own, 25, 1, "Titre de la photo", "", true},
        // Not read at all, not even when the photo is opened.
        {true, false, true, own, 10, 1, "", "Modèle", false},
        {false, false, false, own, 25, 1, "Titre de la photo", "", true},
    };
    for (const auto& c : cases) {
        // A new session per row: the Courier font set by own.bdc would otherwise remain and be
        // taken for a file read in a later row.
        Session fresh;
        options.modele = c.model ? model : QString();
        options.usetext = c.usetext;
        options.forcemodele = c.forcemodele;
        // Rows frame the same photos again. Without replacing, the second row for a photo would
        // find its output and be skipped before any settings could be checked.
        options.remplacer = true;
        const PhotoOutcome o = framePhoto(fresh, options, settings, c.photo);
        const std::string row =
            QString("%1 usetext %2 force %3").arg(c.photo).arg(c.usetext).arg(c.forcemodele).toStdString();
        ASSERT_EQ(o.state, PhotoState::Framed) << row << " " << o.message.toStdString();
        const FrameSettings& s = fresh.settings();
        EXPECT_EQ(s.taillecadre, c.taillecadre) << row;
        // Only the settings file has liseret1=5. As soon as a model or the photo's own file is
        // loaded, the key is missing there and the value is back at its default of 1.
        EXPECT_EQ(s.lis1, c.lis1) << row;
        EXPECT_EQ(s.titre, QString::fromUtf8(c.titre)) << row;
        EXPECT_EQ(s.signature, QString::fromUtf8(c.signature)) << row;
        // own.bdc alone sets texted and the title font, so these two checks show whether it was
        // read at all, even when the other values would agree.
        EXPECT_EQ(s.texted, c.ownFile) << row;
        EXPECT_EQ(s.fonttitre.Name, QString(c.ownFile ? "Courier" : "Tahoma")) << row;
    }
}

// Without "Utiliser les textes...", a model's title that holds fields is
// kept and filled for each photo; a plain title is still emptied.
TEST_F(BatchRun, AModelsTitlesWithFieldsAreKeptForEveryPhoto) {
    const QString model = folder.parameters(folder.dir.filePath("champs.bdm"),
                                            {"texte titre={FileName}", "texte titre2=Vacances"});
    QByteArray framed[2];
    int i = 0;
    for (const QString name : {"premiere.jpg", "seconde.jpg"}) {
        Session fresh;
        options.modele = model;
        options.usetext = false;
        options.remplacer = true;
        // Both photos have the same size and colour, so only the file name drawn from the title
        // can make the two outputs differ.
        const PhotoOutcome o = framePhoto(fresh, options, settings, folder.photo(name));
        ASSERT_EQ(o.state, PhotoState::Framed) << o.message.toStdString();
        // The session keeps the field itself, not the name filled in for this photo; otherwise the
        // next photo would carry the first one's name.
        EXPECT_EQ(fresh.settings().titre, "{FileName}");
        EXPECT_EQ(fresh.settings().titre2, "");
        QFile out(o.output);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        framed[i++] = out.readAll();
    }
    // The same pixels but for the file name in the bottom band.
    EXPECT_NE(framed[0], framed[1]);
}

TEST_F(BatchRun, ExistingFilesAreKeptReplacedOrSavedUnderTheChosenName) {
    const QString photo = folder.photo("x.jpg");
    const QString target = outFile("x_cadres.jpg");
    enum Chooser { Nobody, Cancel, Other, OtherJpeg };
    // The opened column says whether the photo is read. With someone to ask, the question comes
    // after opening, so even a cancelled photo is left in the session; with nobody to ask, the
    // existing file settles it first.
    const struct {
        bool existing, remplacer;
        Chooser chooser;
        PhotoState state;
        const char* savedAs; // empty: nothing written
        bool opened;
    } cases[] = {
        {false, false, Nobody, PhotoState::Framed, "x_cadres.jpg", true},
        {true, true, Nobody, PhotoState::Framed, "x_cadres.jpg", true},
        // Nobody to ask: kept, without reading the photo at all.
        {true, false, Nobody, PhotoState::Skipped, "", false},
        {true, false, Cancel, PhotoState::Skipped, "", true},
        {true, false, Other, PhotoState::Framed, "autre.jpg", true},
        {true, false, OtherJpeg, PhotoState::Framed, "autre.jpeg.jpg", true},
    };
    for (const auto& c : cases) {
        // Clears what earlier rows saved, under any of the three names, so that a row finds only
        // the file it asks for.
        for (const QString& name : {QString("x_cadres.jpg"), QString("autre.jpg"), QString("autre.jpeg.jpg")})
            QFile::remove(outFile(name));
        // The old content is no picture. Reading the word back proves the file was untouched,
        // while loading an image from the same name proves it was replaced.
        if (c.existing)
            exif_test::writeFile(target, "ancien");
        Session fresh;
        options.remplacer = c.remplacer;
        BatchHooks hooks;
        QString proposed;
        // An unset hook means there is nobody to ask. When set, an empty answer cancels and any
        // other is the path to save under.
        if (c.chooser != Nobody)
            hooks.chooseExisting = [&](const QString& out) {
                proposed = out;
                // The answer autre.jpeg is saved as autre.jpeg.jpg: the name gets .jpg added
                // unless it already ends that way.
                return c.chooser == Cancel ? QString()
                                           : outFile(c.chooser == Other ? "autre.jpg" : "autre.jpeg");
            };
        const PhotoOutcome o = framePhoto(fresh, options, settings, photo, hooks);
        const std::string row = QString("existing %1 remplacer %2 chooser %3")
                                    .arg(c.existing)
                                    .arg(c.remplacer)
                                    .arg(c.chooser)
                                    .toStdString();
        EXPECT_EQ(o.state, c.state) << row << " " << o.message.toStdString();
        // The session is new, so its path equals the photo only if this call opened it.
        EXPECT_EQ(fresh.photoPath() == photo, c.opened) << row;
        if (c.chooser != Nobody) {
            EXPECT_EQ(proposed, target) << row;
        }
        if (*c.savedAs) {
            EXPECT_EQ(o.output, outFile(c.savedAs)) << row;
            EXPECT_FALSE(QImage(outFile(c.savedAs)).isNull()) << row;
            EXPECT_GT(o.quality, 0) << row;
        }
        // True when a file stood there and the row saved elsewhere or not at all. For autre.jpg
        // the old file must still hold its word; for the replacing row the check is left out.
        const bool keptOld = c.existing && QString(c.savedAs) != "x_cadres.jpg";
        QFile old(target);
        if (keptOld) {
            ASSERT_TRUE(old.open(QIODevice::ReadOnly)) << row << ": the existing file is gone";
            EXPECT_EQ(old.readAll(), QByteArray("ancien")) << row;
        }
    }
}

TEST_F(BatchRun, TwoPhotosOfOneNameResolveInListOrder) {
    // Same file name in two folders, one photo lying and one upright, so the shape of the single
    // output tells whose it is.
    const QStringList list = {folder.photo("a/x.jpg", 300, 200), folder.photo("b/x.jpg", 200, 300)};
    for (bool remplacer : {false, true}) {
        // The first round's output would otherwise make both photos of a later round that keeps
        // files count as existing.
        QFile::remove(outFile("x_cadres.jpg"));
        options.remplacer = remplacer;
        std::vector<PhotoState> states;
        // The callback can also come without an outcome; only the calls that carry one are
        // recorded.
        const BatchCounts counts =
            runBatch(session, options, settings, list, {}, [&](int, const PhotoOutcome* o) {
                if (o)
                    states.push_back(o->state);
            });
        const QImage written(outFile("x_cadres.jpg"));
        if (remplacer) {
            EXPECT_EQ(states, std::vector<PhotoState>({PhotoState::Framed, PhotoState::Framed}));
            EXPECT_GT(written.height(), written.width()); // the second photo's, upright
        } else {
            EXPECT_EQ(states, std::vector<PhotoState>({PhotoState::Framed, PhotoState::Skipped}));
            EXPECT_GT(written.width(), written.height());
            EXPECT_EQ(counts.skipped, 1);
        }
    }
}

TEST_F(BatchRun, TheStopFlagIsReadBeforeEachSaveAndAfterEachPhoto) {
    const QStringList list = {folder.photo("1.jpg"), folder.photo("2.jpg"), folder.photo("3.jpg")};
    // The reads, in order: before the save of photo 1, after photo 1, before
    // the save of photo 2, ... A stop asked from read k on:
    const struct {
        // Number of the first read that answers yes. With 2, photo 1 is already saved and the run
        // ends without reporting photo 2. With 3, photo 2 is reported as stopped and leaves no
        // file.
        int stopFrom;
        std::vector<PhotoState> outcomes; // the photos the run reports
        int files;
    } cases[] = {
        {1, {PhotoState::Stopped}, 0},
        {2, {PhotoState::Framed}, 1},
        {3, {PhotoState::Framed, PhotoState::Stopped}, 1},
        {99, {PhotoState::Framed, PhotoState::Framed, PhotoState::Framed}, 3},
    };
    for (const auto& c : cases) {
        // Outputs of the row before would be counted with this row's and could turn its photos
        // into skipped ones.
        for (const char* name : {"1", "2", "3"})
            QFile::remove(outFile(name + QString("_cadres.jpg")));
        int reads = 0;
        BatchHooks hooks;
        // Counts every read, so an added or removed read in the run shifts the rows of the table.
        hooks.stopRequested = [&] { return ++reads >= c.stopFrom; };
        std::vector<PhotoState> outcomes;
        const BatchCounts counts =
            runBatch(session, options, settings, list, hooks, [&](int, const PhotoOutcome* o) {
                if (o)
                    outcomes.push_back(o->state);
            });
        EXPECT_EQ(outcomes, c.outcomes) << "stop from read " << c.stopFrom;
        // Three photos give at most six reads, so 99 is never reached and that run ends unstopped.
        EXPECT_EQ(counts.stopped, c.stopFrom < 99) << c.stopFrom;
        EXPECT_EQ(QDir(folder.out).entryList(QDir::Files).size(), c.files) << c.stopFrom;
    }
}

TEST_F(BatchRun, AFailingPhotoIsRecordedAndTheRunGoesOn) {
    // Three kinds of failure around one good photo: a JPEG cut short, a text under a photo's name,
    // and a photo that opens but has no place to be saved.
    const QStringList list = {folder.file("a_damaged.jpg", damagedJpeg()), folder.photo("b_good.jpg"),
                              folder.file("c_text.jpg", "du texte, pas une photo\n"),
                              folder.photo("d_blocked.jpg")};
    // A folder where d's output would go: it cannot be saved there.
    QDir().mkpath(outFile("d_blocked_cadres.jpg"));
    // The outcomes are copied, since the pointer is used only during the callback.
    std::vector<PhotoOutcome> outcomes;
    const BatchCounts counts =
        runBatch(session, options, settings, list, {}, [&](int, const PhotoOutcome* o) {
            if (o)
                outcomes.push_back(*o);
        });
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].state, PhotoState::Failed);
    EXPECT_TRUE(outcomes[0].message.contains("a_damaged.jpg")) << outcomes[0].message.toStdString();
    EXPECT_EQ(outcomes[1].state, PhotoState::Framed);
    EXPECT_EQ(outcomes[2].state, PhotoState::Failed);
    EXPECT_EQ(outcomes[3].state, PhotoState::Failed);
    EXPECT_TRUE(outcomes[3].message.contains("d_blocked_cadres.jpg")) << outcomes[3].message.toStdString();
    EXPECT_EQ(counts.framed, 1);
    EXPECT_EQ(counts.failed, 3);
    // Failures do not count as a stop; the flag is for runs ended on request.
    EXPECT_FALSE(counts.stopped);
    // The good photo is the one written; nothing half-written beside it.
    EXPECT_EQ(QDir(folder.out).entryList(QDir::Files), QStringList({"b_good_cadres.jpg"}));
    // The session holds the last photo that opened.
    EXPECT_EQ(session.photoPath(), list[3]);

    options.modele = folder.dir.filePath("absent.bdm");
    // The run above has already written this photo's output. Replacing is on so that the missing
    // model, and not the existing file, decides the outcome.
    options.remplacer = true;
    const PhotoOutcome missing = framePhoto(session, options, settings, list[1]);
    EXPECT_EQ(missing.state, PhotoState::Failed);
    EXPECT_EQ(missing.message, QString::fromUtf8("Le modèle « %1 » est introuvable.").arg(options.modele));
}

TEST_F(BatchRun, OrientautoTurnsThePhotoUprightBeforeFraming) {
    using namespace exif_test;
    // Stored 400 by 300 with orientation 6, so upright it is 300 by 400. With the option off it is
    // framed as stored and stays wider than tall.
    const QString photo =
        folder.file("o6.jpg", withExif(encodeJpeg(cornerPicture(400, 300)), orientationBlock(false, 6)));
    // Both rounds write the same output, and the second must overwrite the first to be measured.
    options.remplacer = true;
    for (bool orientauto : {true, false}) {
        options.orientauto = orientauto;
        ASSERT_EQ(framePhoto(session, options, settings, photo).state, PhotoState::Framed);
        const QImage written(outFile("o6_cadres.jpg"));
        EXPECT_EQ(written.height() > written.width(), orientauto) << orientauto;
    }
}

TEST_F(BatchRun, ManualModeCountsWhatTheUserSaved) {
    const QString photo = folder.photo("m.jpg");
    options.autoenreg = false;
    options.dest.clear();
    // Saving comes first on purpose of the check: the session is the same in the second round and
    // main.jpg still exists, yet a round without a save must count as skipped with no output.
    for (bool saves : {true, false}) {
        BatchHooks hooks;
        bool rendered = false;
        // Stands in for the user: called once the photo is framed, it saves through the session
        // itself. framePhoto returns the path saved there, or a skip when nothing was saved.
        hooks.manual = [&] {
            rendered = !session.last().result.empty();
            if (saves)
                session.saveFramedAs(outFile("main.jpg"));
        };
        const PhotoOutcome o = framePhoto(session, options, settings, photo, hooks);
        EXPECT_TRUE(rendered) << saves; // framed before the user gets it
        EXPECT_EQ(o.state, saves ? PhotoState::Framed : PhotoState::Skipped);
        EXPECT_EQ(o.output, saves ? outFile("main.jpg") : QString());
    }
}

} // namespace

// An automatic run decodes each photo only as large as the frame its
// settings, model and own parameters make needs; a manual one, framed in the
// editor, and a run asked for full decodes keep every pixel.
TEST_F(BatchRun, ShrinksOnLoadForTheFrameTheLoadsMake) {
    // The photos are 3000 by 2000. A limit of 2000 needs them in full, while 750 lets the decoder
    // deliver a smaller picture.
    const QString large = folder.parameters(folder.dir.filePath("grand.bdm"), {"taillemax=2000"});
    const QString small = folder.parameters(folder.dir.filePath("petit.bdm"), {"taillemax=750"});
    // With petit.bdm and the photo's own limit of 2000, the own file is read later and wins, so
    // nothing is shrunk. Forcing the model leaves that file unread, and 750 applies again.
    const struct {
        const char* what;
        QStringList userSettings;
        QString model;
        bool ownLarge, forceModel, fullDecode, manual;
        bool shrunk;
    } cases[] = {
        {"the defaults", {}, {}, false, false, false, false, true},
        {"the settings file", {"taillemax=2000"}, {}, false, false, false, false, false},
        {"the model", {}, large, false, false, false, false, false},
        {"the photo's own parameters", {}, small, true, false, false, false, false},
        {"the model forced over them", {}, small, true, true, false, false, true},
        {"full decode asked", {}, {}, false, false, true, false, false},
        {"manual", {}, {}, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        userSettings(c.userSettings);
        const QString photo = folder.photo("p.jpg", 3000, 2000);
        const QString own = folder.in + "/p.bdc";
        // All rows use one photo name, so parameters left by an earlier row would be read here
        // too.
        QFile::remove(own);
        if (c.ownLarge)
            folder.parameters(own, {"taillemax=2000"});
        // Works on a copy, so what one row sets does not reach the next.
        BatchOptions o = options;
        o.remplacer = true;
        o.modele = c.model;
        o.forcemodele = c.forceModel;
        o.fullDecode = c.fullDecode;
        o.autoenreg = !c.manual;
        Session s;
        const PhotoOutcome outcome = framePhoto(s, o, settings, photo);
        EXPECT_EQ(outcome.message, QString()) << c.what;
        EXPECT_EQ(s.photoShrunk(), c.shrunk) << c.what;
        // The size reported is the original's even when fewer pixels were decoded, and the status
        // line must agree: 3000 / 2000 = 1.500.
        EXPECT_EQ(s.photoSize(), QSize(3000, 2000)) << c.what;
        EXPECT_EQ(s.last().status.value(2),
                  QString::fromUtf8("Taille d'origine de la Photo (L: 3000 / H: 2000) = 1.500"))
            << c.what;
    }
}
