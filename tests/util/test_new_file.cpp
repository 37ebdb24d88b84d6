/*
 * Runs createNewFile in real temporary folders and checks both its answer and what it leaves on
 * disk.
 */
#include "util/error.h"
#include "util/new_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bordalys;

namespace {

// A file that cannot be opened reads as empty, so comparing with "premier" also proves that the
// file is there.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(NewFile, TakesAFreeNameOnlyAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.jpg");
    ASSERT_TRUE(createNewFile(path, "premier"));
    EXPECT_EQ(contents(path), "premier");
    EXPECT_FALSE(createNewFile(path, "second"));
    EXPECT_EQ(contents(path), "premier");
    // A folder standing under the name is no output: saving onto it fails.
    QDir(dir.path()).mkdir("b.jpg");
    EXPECT_THROW(createNewFile(dir.filePath("b.jpg"), "x"), Error);
    // The exact listing, hidden entries included, shows that neither the refused save nor the
    // failed one left a temporary name beside these two.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.jpg", "b.jpg"}));
    // The rights any new file gets, not those of a private temporary file.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // With a umask of 022, for instance, the file must have 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(NewFile, AFolderThatRefusesTheFileThrowsAndLeavesNothing) {
    QTemporaryDir dir;
    EXPECT_THROW(createNewFile(dir.filePath("absent/a.jpg"), "x"), Error);
    if (::geteuid() == 0)
        return; // root writes into any folder
    QDir(dir.path()).mkdir("ro");
    // Without the write bit the folder accepts no new entry, so even the temporary file cannot be
    // created.
    QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(createNewFile(dir.filePath("ro/a.jpg"), "x"), Error);
    QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(dir.filePath("ro")).isEmpty());
}

} // namespace
