/*
 * Checks which settings file is chosen and how a Session then works with it. Two temporary folders
 * stand in for the executable's folder and the documents folder: cadres.ini in the first is taken
 * when usable, otherwise bordalys.ini in the second. The Session tests follow the order of a
 * program start: chargeparametres points the storage at a file, initvaleurs fills the editor's
 * settings from that storage, and enregistrevaleurs saves them back through it. Each test makes
 * its own folders, so no file passes from one to the next.
 */
#include "file_rights.h"
#include "session/settings_location.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

TEST(SettingsLocation, PortableFileBesideTheExecutableWinsWhenUsable) {
    QTemporaryDir exe, docs;
    // Absent: the per-user file, not created until the first write.
    SettingsLocation where = locateSettingsFile(exe.path(), docs.path());
    EXPECT_EQ(where.path, docs.path() + "/bordalys.ini");
    EXPECT_FALSE(where.portable);
    EXPECT_FALSE(QFile::exists(where.path));

    QFile portable(exe.path() + "/cadres.ini");
    ASSERT_TRUE(portable.open(QIODevice::WriteOnly));
    portable.write("[cadre]\r\ntaillecadre=10\r\n");
    portable.close();
    where = locateSettingsFile(exe.path(), docs.path());
    EXPECT_EQ(where.path, exe.path() + "/cadres.ini");
    EXPECT_TRUE(where.portable);
}

TEST(SettingsLocation, UnusablePortableFileFallsBackToTheDocumentsFolder) {
    QTemporaryDir exe, docs;
    bordalys::test::WithoutFileOverrides rights;
    // A process running as root may write to a file marked read-only, so the setPermissions call
    // below means something only where file rights bind this process.
    REQUIRE_PERMISSIONS_APPLY(rights);
    QFile portable(exe.path() + "/cadres.ini");
    ASSERT_TRUE(portable.open(QIODevice::WriteOnly));
    portable.close();
    // The owner can still read the file. Being readable is not enough to be chosen: the portable
    // file must be writable too.
    portable.setPermissions(QFileDevice::ReadOwner);
    const SettingsLocation where = locateSettingsFile(exe.path(), docs.path());
    EXPECT_EQ(where.path, docs.path() + "/bordalys.ini");
}

TEST(SettingsLocation, APortableNameThatIsAFolderIsNotUsable) {
    QTemporaryDir exe, docs;
    // A folder of that name would pass a mere test for existence.
    QDir(exe.path()).mkdir("cadres.ini");
    const SettingsLocation where = locateSettingsFile(exe.path(), docs.path());
    EXPECT_EQ(where.path, docs.path() + "/bordalys.ini");
}

#include "session/session.h"
#include "settings/settings_io.h"
#include "util/error.h"

TEST(Chargeparametres, PortableFileIsReadWrittenBackAndReceivesEveryWrite) {
    QTemporaryDir exe, docs;
    QFile portable(exe.path() + "/cadres.ini");
    ASSERT_TRUE(portable.open(QIODevice::WriteOnly));
    portable.write("[cadre]\ntaillecadre=10\ntexte titre=Ancien titre\nsignature=Moi\n");
    portable.close();

    Session session;
    session.chargeparametres(exe.path(), docs.path());
    ASSERT_TRUE(session.stockage());
    EXPECT_EQ(session.stockage()->fileName(), exe.path() + "/cadres.ini");
    // Written straight back in the program's own text form.
    QFile again(exe.path() + "/cadres.ini");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The test wrote bare LF, so finding CR LF here shows that chargeparametres itself rewrote the
    // file, before any setting was changed.
    EXPECT_TRUE(again.readAll().startsWith("[cadre]\r\ntaillecadre=10\r\n"));

    session.initvaleurs();
    EXPECT_EQ(session.editor().settings.taillecadre, 10);
    EXPECT_EQ(session.editor().settings.signature, "Moi");
    EXPECT_TRUE(session.editor().settings.titre.isEmpty()); // titles never come from the file at start
    EXPECT_EQ(session.editor().taillemaxuser, 750);

    session.editSettings([](FrameSettings& f) { f.taillecadre = 25; });
    EXPECT_TRUE(enregistrevaleurs(*session.stockage(), session.editor().settings));
    // The save went to the portable file alone; no second copy appears in the documents folder.
    EXPECT_FALSE(QFile::exists(docs.path() + "/bordalys.ini"));
}

TEST(Chargeparametres, WithoutPortableFileThePerUserFileIsCreatedByTheFirstWrite) {
    QTemporaryDir exe, docs;
    Session session;
    session.chargeparametres(exe.path(), docs.path());
    EXPECT_EQ(session.stockage()->fileName(), docs.path() + "/bordalys.ini");
    EXPECT_FALSE(QFile::exists(docs.path() + "/bordalys.ini"));
    session.initvaleurs();
    // The lambda returns an untouched FrameSettings: starting from an empty storage must give
    // exactly the defaults.
    EXPECT_EQ(session.editor().settings, [] {
        FrameSettings d;
        return d;
    }());
    EXPECT_TRUE(enregistrevaleurs(*session.stockage(), session.editor().settings));
    EXPECT_TRUE(QFile::exists(docs.path() + "/bordalys.ini"));
    EXPECT_FALSE(QFile::exists(exe.path() + "/cadres.ini")); // never created by the program

    // Re-pointing keeps the one storage object.
    const IniStorage* before = session.stockage();
    // This time the per-user file exists, created by the save above. The address must still be the
    // same, so a pointer kept by other code survives the second call.
    session.chargeparametres(exe.path(), docs.path());
    EXPECT_EQ(session.stockage(), before);
}

TEST(Chargeparametres, AnUnreadablePerUserFileIsReportedAndNeverOverwritten) {
    QTemporaryDir exe, docs;
    QFile perUser(docs.path() + "/bordalys.ini");
    ASSERT_TRUE(perUser.open(QIODevice::WriteOnly));
    // One byte over the limit is enough to have the file refused; resize grows it without any
    // content being written.
    ASSERT_TRUE(perUser.resize(IniStorage::maxFileSize + 1));
    perUser.close();
    Session session;
    EXPECT_THROW(session.chargeparametres(exe.path(), docs.path()), Error);
    // The storage exists although the call threw, so the steps after it need not cope with a null
    // pointer.
    ASSERT_TRUE(session.stockage());
    session.initvaleurs(); // defaults
    EXPECT_EQ(session.editor().settings.taillecadre, 40);
    // The save is refused because the file's contents were never read, and replacing it would lose
    // them. The size checked next shows that it was left alone.
    EXPECT_FALSE(enregistrevaleurs(*session.stockage(), session.editor().settings));
    EXPECT_EQ(QFileInfo(docs.path() + "/bordalys.ini").size(), IniStorage::maxFileSize + 1);
}

TEST(Chargeparametres, APortableFileThatCannotBeReadFallsBackToThePerUserFile) {
    QTemporaryDir exe, docs;
    // Far too large to be a settings file: reading it fails, as an unreadable one would.
    QFile portable(exe.path() + "/cadres.ini");
    ASSERT_TRUE(portable.open(QIODevice::WriteOnly));
    ASSERT_TRUE(portable.resize(IniStorage::maxFileSize + 1));
    portable.close();
    Session session;
    // Nothing is thrown here, unlike in the test above: a portable file that fails still has the
    // per-user file behind it, while the per-user file has nothing to fall back to.
    session.chargeparametres(exe.path(), docs.path());
    EXPECT_EQ(session.stockage()->fileName(), docs.path() + "/bordalys.ini");
    EXPECT_TRUE(session.stockage()->autoFlush());
    EXPECT_EQ(QFileInfo(exe.path() + "/cadres.ini").size(), IniStorage::maxFileSize + 1); // left as it was
}
