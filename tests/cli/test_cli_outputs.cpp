// Where the tool writes: never over the photo it read, by whatever path.

#include "cli_run.h"
#include "crop/crop_picture.h"
#include "session/session.h"
#include "util/error.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CliRun runCliIn(const QString& folder, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    env.remove("QT_QPA_PLATFORM");
    const ProgramRun r = runProgram(BORDALYS_CLI, args, {}, env, 120000, folder);
    return {r.finished ? r.status : -1, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}

struct SourcePhoto : ::testing::Test {
    QTemporaryDir dir;
    QString photo = dir.filePath("P.jpg");
    QString link = dir.filePath("lien.jpg");
    QByteArray bytes;
    void SetUp() override {
        QImage picture(240, 160, QImage::Format_RGB32);
        picture.fill(0xFF5080B0);
        ASSERT_TRUE(picture.save(photo, "JPEG", 90));
        ASSERT_TRUE(QFile::link(photo, link));
        bytes = contents(photo);
    }
};

TEST_F(SourcePhoto, TheToolRefusesAnOutputThatIsThePhotoByAnyPath) {
    const QStringList cases[] = {
        {"frame", "P.jpg", "-o", "P.jpg"},
        {"frame", "P.jpg", "-o", "./P.jpg"},
        {"frame", "P.jpg", "-o", "lien.jpg"},
        {"frame", "lien.jpg", "--out", dir.filePath("P.jpg")},
        {"crop", "P.jpg", "--format", "1", "--out", "P.jpg"},
        {"crop", "P.jpg", "--format", "1", "--frame", "lien.jpg"},
        {"render", "P.jpg", "--out", "./P.jpg"},
    };
    for (const QStringList& args : cases) {
        const CliRun r = runCliIn(dir.path(), args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8("est la photo d'origine"))) << r.err.toStdString();
        EXPECT_EQ(contents(photo), bytes) << args.join(' ').toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    // Another name beside it is written as usual.
    const CliRun other = runCliIn(dir.path(), {"frame", "P.jpg", "-o", "P_cadre.jpg"});
    EXPECT_EQ(other.status, 0) << other.err.toStdString();
}

TEST_F(SourcePhoto, TheWindowsSavesRefuseThePhotoItself) {
    Session session;
    session.ouvrirfichier(photo);
    session.dessine();
    for (const QString& name : {photo, link, dir.filePath("./P")})
        EXPECT_THROW(session.saveFramedAs(name), Error) << name.toStdString();
    EXPECT_FALSE(session.photoenregistree());
    Bitmap32 crop(10, 10);
    crop.clear(0xFF000000);
    EXPECT_THROW(saveCroppedPhoto(crop, photo, link), Error);
    EXPECT_EQ(contents(photo), bytes);
}

} // namespace
