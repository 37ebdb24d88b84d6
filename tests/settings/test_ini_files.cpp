// The storage on disk: encodings, where and when it writes, and what it
// refuses to read.

#include "file_bytes.h"
#include "settings/ini_storage.h"
#include "util/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace bordalys;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, which
// QTemporaryDir removes at the end. path only makes up a name and creates nothing. Tests mostly
// read the bytes back directly, so that a fault in the storage cannot hide itself.
class IniFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(IniFiles, AModelMadeOnWindowsKeepsItsAccentsAndIsRewrittenAsUtf8) {
    // "été €œ" in Windows-1252, which is not valid UTF-8.
    ASSERT_TRUE(
        writeAll(path("windows.bdm"), "[cadre]\r\nsignature=\xE9t\xE9 \x80\x9C\r\n[Caf\xE9]\r\nx=1\r\n"));
    // Byte E9 followed by a plain t cannot be UTF-8, so the whole text is read as Windows-1252,
    // where 80 is the euro sign and 9C is œ.
    IniStorage s(path("windows.bdm"));
    EXPECT_EQ(s.readString("cadre\\signature"), QString::fromUtf8("été €œ"));
    EXPECT_TRUE(s.sectionExists(QString::fromUtf8("Café")));
    // No value was changed, yet flush writes: the file turns into UTF-8, section name included,
    // and gains the blank line after each section.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readAll(path("windows.bdm")),
              QByteArray("[cadre]\r\nsignature=\xC3\xA9t\xC3\xA9 "
                         "\xE2\x82\xAC\xC5\x93\r\n\r\n[Caf\xC3\xA9]\r\nx=1\r\n\r\n"));
}

TEST_F(IniFiles, Utf8WithAByteOrderMarkReadsAsUtf8) {
    // If the mark were kept, it would stick to the first line, which would then no longer start
    // with a bracket and would not be read as a section.
    ASSERT_TRUE(writeAll(path("bom.ini"), "\xEF\xBB\xBF[cadre]\r\nsignature=\xC3\xA9t\xC3\xA9\r\n"));
    IniStorage s(path("bom.ini"));
    EXPECT_TRUE(s.sectionExists("cadre"));
    EXPECT_EQ(s.readString("cadre\\signature"), QString::fromUtf8("été"));
}

TEST_F(IniFiles, AMissingFileIsAnEmptyStorageAndTheFirstFlushCreatesItsFolder) {
    // Neither un nor deux exists yet, so the flush has to create both levels.
    const QString file = path("un/deux/bordalys.ini");
    IniStorage s(file);
    EXPECT_TRUE(s.sectionNames().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    s.writeInteger("Notes\\style", 1);
    EXPECT_FALSE(QFile::exists(file)) << "no automatic flush unless asked";
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readAll(file), QByteArray("[Notes]\r\nstyle=1\r\n\r\n"));
}

TEST_F(IniFiles, RePointingAtAMissingFileEmptiesTheStorageWhole) {
    const QString first = path("a.ini");
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[a]\nx=1\n[b]\ny=2\n");
    }
    IniStorage s(first);
    ASSERT_TRUE(s.sectionExists("b"));
    s.setFileName(path("absent.ini"));
    EXPECT_TRUE(s.sectionNames().isEmpty());
    EXPECT_FALSE(s.sectionExists("b"));
    // Writing to a section name that the old file also had shows that nothing of it lingers: y=2
    // must not come back, and the new key must not be lost.
    s.setRawValue("b\\z", "3");
    EXPECT_EQ(s.text(), QByteArray("[b]\r\nz=3\r\n\r\n"));
}

TEST_F(IniFiles, AutoFlushWritesEveryChangeAtOnceUnlessDeferred) {
    const QString file = path("auto.ini");
    IniStorage s(file);
    s.setAutoFlush(true);
    s.writeString("DefaultMenu\\item", "Paysage");
    EXPECT_EQ(readAll(file), QByteArray("[DefaultMenu]\r\nitem=Paysage\r\n\r\n"));
    {
        // The braces matter: the file keeps its old text while batch lives, and both changes reach
        // it when batch is destroyed at the end of the scope.
        IniStorage::DeferredFlush batch(s);
        s.deleteSection("DefaultMenu");
        s.writeInteger("Notes\\fond", 0);
        EXPECT_EQ(readAll(file), QByteArray("[DefaultMenu]\r\nitem=Paysage\r\n\r\n"));
    }
    EXPECT_EQ(readAll(file), QByteArray("[Notes]\r\nfond=0\r\n\r\n"));
    EXPECT_TRUE(s.lastFlushSucceeded());
}

TEST_F(IniFiles, ReadingDoesNotLookAtTheFileAgain) {
    const QString file = path("once.ini");
    ASSERT_TRUE(writeAll(file, "[s]\r\na=1\r\n"));
    IniStorage s(file);
    // Changed behind the storage's back. The values were taken when the object was built, so the
    // old 1 is still what it returns.
    ASSERT_TRUE(writeAll(file, "[s]\r\na=2\r\n"));
    EXPECT_EQ(s.readInteger("s\\a", 0), 1);
}

TEST_F(IniFiles, AFileMarkedReadOnlyIsNotWritten) {
    const QString file = path("lecture-seule.bdm");
    ASSERT_TRUE(writeAll(file, "[cadre]\r\ntaillemax=500\r\n"));
    // Replacing a file by renaming another over it needs rights on the folder only, so the file's
    // own read-only mark has to be honoured separately.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    IniStorage s(file);
    s.setAutoFlush(true);
    // An automatic flush that fails raises nothing here; lastFlushSucceeded is the way to learn of
    // it.
    s.writeInteger("cadre\\taillemax", 900);
    EXPECT_FALSE(s.lastFlushSucceeded());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readAll(file), QByteArray("[cadre]\r\ntaillemax=500\r\n"));
}

TEST_F(IniFiles, AFlushThatCannotBeDoneIsSilentAndChangesNothing) {
    ASSERT_TRUE(writeAll(path("fichier"), "pas un dossier"));
    // Building the storage on an impossible path works, as for any missing file. Only the flush
    // finds out that no folder can be made there.
    IniStorage underAFile(path("fichier/cadres.ini"));
    underAFile.writeInteger("cadre\\taillemax", 1);
    EXPECT_NO_THROW(EXPECT_FALSE(underAFile.flush()));
    EXPECT_EQ(readAll(path("fichier")), QByteArray("pas un dossier"));

    // Without a file name there is nowhere to write, so flush reports failure while the values
    // stay in memory.
    IniStorage unnamed;
    unnamed.writeInteger("cadre\\taillemax", 1);
    EXPECT_FALSE(unnamed.flush());
}

// A write that fails half-way (here: the file-size limit, as a full disk
// would) must leave the previous file whole and no temporary file behind.
TEST_F(IniFiles, AFailedFlushLeavesThePreviousFileWhole) {
    const QString file = path("cadres.ini");
    const QByteArray before = "[cadre]\r\ntaillemax=500\r\n";
    ASSERT_TRUE(writeAll(file, before));
    IniStorage s(file);
    // Long enough to take the output far past the 4096 bytes allowed below.
    s.writeString("cadre\\signature", QString(200000, 'x'));

    // By default this signal ends the process. Ignored, it lets the write fail with an ordinary
    // error that flush can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is restored, because the limit covers every
    // file this process writes, the test's own output included.
    const bool flushed = s.flush();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(readAll(file), before);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cadres.ini"});
}

TEST_F(IniFiles, FilesTooLargeToBeSettingsAreRefusedUnread) {
    const QString big = path("enorme.ini");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("[cadre]\r\ntaillemax=1\r\n") > 0);
        ASSERT_TRUE(f.resize(IniStorage::maxFileSize + 1)); // sparse: nothing to read
    }
    // Holds a value that was never flushed: a refused setFileName must lose neither that value nor
    // the current name.
    IniStorage s(path("autre.ini"));
    s.writeInteger("cadre\\taillemax", 42);
    try {
        s.setFileName(big);
        FAIL() << "an oversize file was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("trop gros")) << e.message().toStdString();
    }
    EXPECT_EQ(s.fileName(), path("autre.ini")) << "the storage is left as it was";
    EXPECT_EQ(s.readInteger("cadre\\taillemax", 0), 42);

    QByteArray longLine = "[cadre]\r\nsignature=";
    // The key and its equals sign come on top of this, so the line is longer than maxLineLength.
    longLine.append(QByteArray(IniStorage::maxLineLength, 'a'));
    ASSERT_TRUE(writeAll(path("ligne.ini"), longLine));
    try {
        IniStorage refused(path("ligne.ini"));
        FAIL() << "an absurdly long line was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("ligne")) << e.message().toStdString();
    }
}

TEST_F(IniFiles, AFolderIsNotASettingsFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("dossier.ini"));
    // A folder is refused as soon as the storage is built, unlike a missing file, which counts as
    // empty.
    EXPECT_THROW(IniStorage(path("dossier.ini")), Error);
}

} // namespace
