/*
 * Checks which settings file locateSettingsFile picks, given the program's folder and the
 * documents folder. A cadres.ini beside the program wins if it can be used; otherwise the answer
 * is bordalys.ini in the documents folder, whether or not that file exists. Temporary folders play
 * both places, so the user's real settings are not touched.
 */
#include "app/settings_location.h"

#include <QFile>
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
    if (geteuid() == 0) GTEST_SKIP() << "root can write a read-only file";
    QTemporaryDir exe, docs;
    QFile portable(exe.path() + "/cadres.ini");
    ASSERT_TRUE(portable.open(QIODevice::WriteOnly));
    portable.close();
    // The file exists and can be read but not written, which is enough to rule it out: settings
    // have to be saved there too.
    portable.setPermissions(QFileDevice::ReadOwner);
    const SettingsLocation where = locateSettingsFile(exe.path(), docs.path());
    EXPECT_EQ(where.path, docs.path() + "/bordalys.ini");
}

TEST(SettingsLocation, APortableNameThatIsAFolderIsNotUsable) {
    QTemporaryDir exe, docs;
    // A test for mere existence would accept this name, since the folder exists.
    QDir(exe.path()).mkdir("cadres.ini");
    const SettingsLocation where = locateSettingsFile(exe.path(), docs.path());
    EXPECT_EQ(where.path, docs.path() + "/bordalys.ini");
}
