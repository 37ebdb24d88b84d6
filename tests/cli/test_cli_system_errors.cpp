// The system's reasons reach the user in French, whatever the language the
// C library speaks: each case is a real failure of the tool.

#include "cli_photo.h"
#include "cli_run.h"
#include "file_bytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A photo that compresses badly, so that its render does not fit a small disk.
QString writeNoisyPhoto(const QTemporaryDir& dir) {
    QImage img(400, 400, QImage::Format_RGB32);
    // The fixed seed gives the same noise, hence the same file, in each run. 400 x 400 pixels with
    // 3 random bytes each make about 480 kB that PNG can hardly compress, against the 64 kB of the
    // small disk.
    QRandomGenerator random(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
    const QString path = dir.filePath("noisy.png");
    img.save(path);
    return path;
}

// Runs the tool inside a mount namespace of its own, with a tmpfs mounted
// (options `mountOptions`) on `mountPoint`; nothing outlives the run. What
// the tool left there is listed after its output, one "left: NAME" line each.
ProgramRun runOnTmpfs(const QString& mountPoint, const QString& mountOptions, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "fr_FR.UTF-8");
    env.remove("QT_QPA_PLATFORM");
    // $1 holds the mount options and $2 the mount point; after "shift 2", "$@" is the tool and its
    // arguments. Status 99 tells a failed mount from a failure of the tool. The tool's status is
    // saved in s at once, because the ls pipeline would overwrite $?.
    const QString script = "m=$2; mount -t tmpfs -o \"$1\" tmpfs \"$m\" || exit 99; shift 2; \"$@\"; s=$?; "
                           "ls -A \"$m\" | sed 's/^/left: /'; exit $s";
    // The second "sh" fills $0, so that the options land in $1 and the mount point in $2. Private
    // propagation keeps the mount out of the caller's namespace, and the kernel drops the tmpfs
    // with the namespace's last process, so no umount is needed.
    return runProgram("unshare",
                      QStringList{"--mount", "--propagation", "private", "sh", "-c", script, "sh",
                                  mountOptions, mountPoint, BORDALYS_CLI} +
                          args,
                      {}, env);
}

// Why the tmpfs cases cannot run here, empty when they can.
QString whyNoTmpfs(const QString& mountPoint) {
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        return "no unshare (util-linux)";
    // The probe goes through the same function as the real cases, so it tries unshare, the mount
    // and the start of the tool together.
    const ProgramRun probe = runOnTmpfs(mountPoint, "size=64k", {"--version"});
    if (!probe.ok())
        return "a private mount namespace with a tmpfs needs root: " + QString::fromUtf8(probe.err).trimmed();
    return {};
}

TEST(CliSystemErrors, PathFailuresAreToldInFrench) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 300, 200);
    // The name ends in .png so that, as an output, it passes the check of the name and fails only
    // when the system finds a folder there.
    QDir(dir.path()).mkdir("folder.png");
    writeAll(dir.filePath("plain.txt"), "x");
    // The link's target is its own name, read relative to the link's folder, so resolving
    // loop/r.png never ends and the system gives up with ELOOP.
    ASSERT_EQ(symlink("loop", QFile::encodeName(dir.filePath("loop")).constData()), 0);
    // The name of 300 letters exceeds the 255 bytes that common Linux filesystems allow for one
    // path element.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"exif", dir.filePath("absent.jpg")}, "Le fichier n'existe pas."},
        {{"render", dir.filePath("absent.png"), "--out", dir.filePath("r.png")}, "Le fichier n'existe pas."},
        {{"render", dir.filePath("folder.png"), "--out", dir.filePath("r.png")},
         "C'est un dossier, pas une photo."},
        {{"exif", dir.path()}, "C'est un dossier, pas une photo."},
        {{"render", photo, "--out", dir.filePath("absent/r.png")}, "le fichier ou le dossier n'existe pas"},
        {{"render", photo, "--out", dir.filePath("plain.txt/r.png")},
         "un élément du chemin n'est pas un dossier"},
        {{"render", photo, "--out", dir.filePath("folder.png")}, "c'est un dossier"},
        {{"render", photo, "--out", dir.filePath("loop/r.png")}, "trop de niveaux de liens symboliques"},
        {{"render", photo, "--out", dir.filePath(QString(300, 'n') + ".png")}, "le nom est trop long"},
        {{"frame", photo, "-o", dir.filePath("absent/r.jpg")}, "le fichier ou le dossier n'existe pas"},
        {{"notes", photo, "--out", dir.filePath("plain.txt/n.png")},
         "un élément du chemin n'est pas un dossier"},
        {{"model", "--out", dir.filePath("plain.txt/m.bdm")}, "un élément du chemin n'est pas un dossier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args, "fr_FR.UTF-8");
        // Status 1 is a failure met while working; mistakes in the arguments end with 2.
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(CliSystemErrors, AFolderThatRefusesTheFileSaysPermission) {
    QTemporaryDir dir;
    // QTemporaryDir makes its folder for the owner alone. Another user must be able to enter it to
    // reach the photo and the closed folder, or the refusal would come from the wrong place.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                          QFile::ExeGroup);
    const QString photo = writePhoto(dir, 300, 200);
    QDir(dir.path()).mkdir("closed");
    const QString closed = dir.filePath("closed");
    // No one gets the write bit, but owner and others keep the right to enter: the path resolves,
    // and only creating r.png in it is refused.
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QStringList args{"render", photo, "--out", closed + "/r.png"};
    QString program = BORDALYS_CLI;
    if (geteuid() == 0) {
        // Root writes anywhere: the tool runs as nobody.
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            GTEST_SKIP() << "run as root without setpriv (util-linux) to run as another user";
        // The numeric ids need no entry in the user database, and --clear-groups drops root's
        // other groups. setpriv replaces itself with the tool, so the status read below is the
        // tool's. The tool's path must go into the arguments before the next line overwrites it.
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", program} + args;
        program = "setpriv";
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "fr_FR.UTF-8");
    env.remove("QT_QPA_PLATFORM");
    env.insert("HOME", dir.path());
    const ProgramRun r = runProgram(program, args, {}, env);
    // A status other than 1 with setpriv's name on stderr means that the tool never started;
    // status 1 goes on to the checks.
    if (geteuid() == 0 && r.status != 1 && QString::fromUtf8(r.err).contains("setpriv"))
        GTEST_SKIP() << "setpriv cannot change the user here: " << r.err.constData();
    EXPECT_EQ(r.status, 1) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8("permission refusée")))
        << r.err.constData();
}

TEST(CliSystemErrors, AReadOnlyAndAFullFilesystemAreToldAndLeaveNoFile) {
    QTemporaryDir dir;
    // The photo stays outside the mount, so reading it works and only the output meets the tmpfs.
    const QString photo = writeNoisyPhoto(dir);
    QDir(dir.path()).mkdir("mnt");
    const QString mnt = dir.filePath("mnt");
    if (const QString why = whyNoTmpfs(mnt); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // On "ro" the output cannot even be created. On "size=64k" the file can be created and the
    // writing fails on the way, which is when a partial file could stay behind.
    const struct {
        const char* options;
        QStringList args;
        const char* says;
    } cases[] = {
        {"ro", {"render", photo, "--out", mnt + "/r.png"}, "le système de fichiers est en lecture seule"},
        {"size=64k", {"render", photo, "--out", mnt + "/r.png"}, "le disque est plein"},
        {"size=64k", {"frame", photo, "-o", mnt + "/r.jpg", "--tailleko", "0"}, "le disque est plein"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString(c.options) + " " + c.args.join(' ')).toStdString());
        const ProgramRun r = runOnTmpfs(mnt, c.options, c.args);
        EXPECT_EQ(r.status, 1) << r.err.constData();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.says))) << r.err.constData();
        // Each run mounts a new, empty tmpfs, so whatever is listed comes from this run; ls -A
        // shows hidden names too.
        EXPECT_FALSE(r.out.contains("left: ")) << "no half file, no temporary file: " << r.out.constData();
    }
}

} // namespace
