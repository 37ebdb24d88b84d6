// Where the tool writes: never over the photo it read, by whatever path.

#include "cli_run.h"
#include "crop/crop_picture.h"
#include "session/session.h"
#include "util/error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bordalys;

namespace {

// A file that cannot be opened gives an empty array. Compared with the non-empty bytes of the
// photo, a photo that has vanished therefore fails like one that was altered.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the tool with the given folder as its working directory, which is what makes relative names
// such as "./P.jpg" meaningful. The platform variable is removed so the tool does not inherit the
// test's own choice.
CliRun runCliIn(const QString& folder, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    env.remove("QT_QPA_PLATFORM");
    const ProgramRun r = runProgram(BORDALYS_CLI, args, {}, env, 120000, folder);
    // A run that did not finish becomes -1, a status no test here expects, so it cannot pass for a
    // refusal.
    return {r.finished ? r.status : -1, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}

// A photo, a symbolic link to it and the photo's bytes as first written. The paths are initialised
// from dir, so dir must stay declared before them.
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
    // The cases name one file in several ways: the same name, a path with a dot, a link as the
    // output, a link as the source, and each of crop's two outputs.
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
        // Checked after every case, since the cases share one photo and a refusal that came too
        // late would have damaged it for the next.
        EXPECT_EQ(contents(photo), bytes) << args.join(' ').toStdString();
        // A save that replaces its target by renaming could turn the link into a plain file and
        // leave the photo's bytes intact; the check on the bytes alone would miss that.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    // Another name beside it is written as usual.
    const CliRun other = runCliIn(dir.path(), {"frame", "P.jpg", "-o", "P_cadre.jpg"});
    EXPECT_EQ(other.status, 0) << other.err.toStdString();
}

TEST_F(SourcePhoto, TheWindowsSavesRefuseThePhotoItself) {
    Session session;
    // The photo has to be opened and drawn before a save can be tried. Among the names tried,
    // "./P" has no extension, so the refusal must judge the name as completed to P.jpg, not as
    // typed.
    session.ouvrirfichier(photo);
    session.dessine();
    for (const QString& name : {photo, link, dir.filePath("./P")})
        EXPECT_THROW(session.saveFramedAs(name), Error) << name.toStdString();
    // A refused save must not leave the session believing that the photo has been saved.
    EXPECT_FALSE(session.photoenregistree());
    Bitmap32 crop(10, 10);
    crop.clear(0xFF000000);
    EXPECT_THROW(saveCroppedPhoto(crop, photo, link), Error);
    EXPECT_EQ(contents(photo), bytes);
}

} // namespace

namespace {

// Latin-1 bytes, as an old card or a copy with the wrong character set leaves them.
const QByteArray kRawName("vacances \xe9t\xe9");

// A lone 0xE9 byte is not valid UTF-8 and would not survive a trip through QString. The names
// therefore stay byte arrays throughout, and the files are created and examined with POSIX calls.
TEST(RawFileNames, FrameAndBatchOpenANameThatIsNotUtf8AndSaveBesideIt) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(0xFF5080B0);
    QByteArray jpeg;
    {
        // The JPEG is encoded in memory because QImage::save takes a file name as a QString, which
        // cannot carry this one.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPEG", 90));
    }
    const QByteArray photo = kRawName + ".jpg";
    {
        // O_EXCL makes the call fail if the name already exists, so the photo is known to be the
        // one written here.
        const int fd = ::open((folder + "/" + photo).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, jpeg.constData(), size_t(jpeg.size())), jpeg.size());
        ::close(fd);
    }
    const ProgramRun frame = runProgramWithBytes(
        BORDALYS_CLI, {"frame", photo, "-o", kRawName + "_cadre.jpg", "--save-params"}, folder);
    EXPECT_EQ(frame.status, 0) << frame.err.toStdString();
    // The destination "." is relative to the folder the tool runs in, which is why the line
    // printed for the photo has "./" before the output name.
    const ProgramRun batch = runProgramWithBytes(BORDALYS_CLI, {"batch", "--dest", ".", photo}, folder);
    EXPECT_EQ(batch.status, 0) << batch.err.toStdString();
    EXPECT_TRUE(frame.out.contains("params: " + kRawName + ".bdc")) << frame.out.toStdString();
    // The line names the files by their own bytes.
    EXPECT_TRUE(batch.out.startsWith("ok " + photo + " -> ./" + kRawName + "_cadres.jpg quality "))
        << batch.out.toStdString();
    // The three files expected are frame's output, batch's output under the name it makes up
    // itself, and the parameters saved by frame.
    for (const QByteArray& written : {kRawName + "_cadre.jpg", kRawName + "_cadres.jpg", kRawName + ".bdc"}) {
        struct stat st {};
        EXPECT_EQ(::stat((folder + "/" + written).constData(), &st), 0) << written.toStdString();
        EXPECT_GT(st.st_size, 0);
    }
}

} // namespace
