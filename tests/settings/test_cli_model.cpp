// bordalys-cli model and render --settings, run as a script would.

#include "cli_run.h"
#include "settings/ini_storage.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

CliRun cli(const QStringList& args) {
    return runCli(args);
}

// Values come from three places: the model already on disk, the base file and --set. The finished
// model is then fed to render, which shows that the keys written are also the ones read.
TEST(CliModel, WritesAModelKeepingForeignKeysAndRenderAppliesIt) {
    QTemporaryDir dir;
    const QString model = dir.filePath("bleu.bdm");
    {
        QFile f(model);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A key the program does not know; writing the model over this file must leave it in
        // place.
        f.write("[cadre]\r\nmaison=1\r\n");
    }
    const QString base = dir.filePath("base.ini");
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[cadre]\r\npoids=77\r\nsignature=\" Moi \"\r\n");
    }
    const CliRun made = cli({"model", "--out", model, "--settings", base, "--set", "taillecadre=10"});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const IniStorage written(model);
    EXPECT_EQ(written.readInteger("cadre\\maison", 0), 1);
    EXPECT_EQ(written.readInteger("cadre\\taillecadre", 0), 10);
    EXPECT_EQ(written.readInteger("cadre\\poids", 0), 77);
    EXPECT_EQ(written.readString("cadre\\signature"), " Moi ");
    // Neither input sets this one. Reading 750 rather than the fallback 0 shows that the model
    // also stores values left at their default.
    EXPECT_EQ(written.readInteger("cadre\\taillemax", 0), 750);

    const QString photo = dir.filePath("photo.png");
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(0xFF406080);
    ASSERT_TRUE(image.save(photo));
    const QString result = dir.filePath("r.png");
    const CliRun rendered = cli({"render", photo, "--out", result, "--settings", model});
    ASSERT_EQ(rendered.status, 0) << rendered.err.toStdString();
    // The file calls this limit poids, while --set below calls it tailleko. The 77 has travelled
    // from the base file through the model to the render.
    EXPECT_TRUE(rendered.out.contains("status3: Poids Maxi : 77 Ko")) << rendered.out.toStdString();
    // The photo starts at 10,10 because --set gave a frame 10 wide.
    EXPECT_TRUE(rendered.out.contains("rectphoto: 10,10,")) << rendered.out.toStdString();

    // Here --set stands before --settings on the command line, yet its 5 must win over the model's
    // 77: the order of the arguments does not decide.
    const CliRun overridden =
        cli({"render", photo, "--out", result, "--set", "tailleko=5", "--settings", model});
    ASSERT_EQ(overridden.status, 0) << overridden.err.toStdString();
    EXPECT_TRUE(overridden.out.contains("status3: Poids Maxi : 5 Ko"))
        << "--set comes after the settings file";
}

// Status 1 means the work failed, with the reason on the error output; status 2 means the command
// itself was incomplete.
TEST(CliModel, ReportsWhatItCannotDo) {
    QTemporaryDir dir;
    const CliRun missing =
        cli({"model", "--out", dir.filePath("m.bdm"), "--settings", dir.filePath("absent.bdm")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("introuvable")) << missing.err.toStdString();

    const QString bad = dir.filePath("bad.bdm");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[cadre]\r\ntaillemax=grand\r\n");
    }
    const CliRun invalid = cli({"model", "--out", dir.filePath("m.bdm"), "--settings", bad});
    EXPECT_EQ(invalid.status, 1);
    // The file, the section and the key, in French.
    EXPECT_TRUE(
        invalid.err.contains(QString::fromUtf8("Fichier de paramètres « %1 » : la clé « taillemax » de la "
                                               "section « cadre » vaut « grand », ce n'est pas un nombre "
                                               "entier valide.")
                                 .arg(bad)))
        << invalid.err.toStdString();

    // An ordinary file stands where the output path needs a folder, so the write fails whatever
    // rights the user running the test has.
    QFile blocker(dir.filePath("fichier"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CliRun unwritable = cli({"model", "--out", dir.filePath("fichier/m.bdm")});
    EXPECT_EQ(unwritable.status, 1);
    // The first two runs named this path as their output, so a settings file that cannot be read
    // must stop the command before it writes a model.
    EXPECT_FALSE(QFile::exists(dir.filePath("m.bdm")));

    EXPECT_EQ(cli({"model"}).status, 2);
}

} // namespace
