/*
 * Checks that a file name survives the trip from bytes to QString and back even when its bytes are
 * not valid UTF-8. The first test works on byte strings alone; the second creates a real file
 * through system calls and then reaches, renames and removes it through Qt under the decoded name.
 */
#include "util/file_name_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace bordalys;

namespace {

TEST(FileNameBytes, EveryByteSequenceComesBackAsItWasAndUtf8ReadsAsQtReadsIt) {
    const QByteArray cases[] = {
        "plain.jpg",
        "caf\xc3\xa9.jpg",
        "caf\xe9.jpg",
        "\xff\xfe",
        "a\xc3",
        "\xed\xa0\x80 surrogate",
        "\xf0\x9f\x93\xb7 camera",
        "\xc0\xaf overlong",
        "",
    };
    for (const QByteArray& bytes : cases) {
        const QString name = decodeFileName(bytes);
        EXPECT_EQ(encodeFileName(name), bytes) << bytes.toHex().toStdString();
        // QString::fromUtf8 puts a replacement character where it meets invalid bytes, so encoding
        // again gives different bytes. That difference is what marks a raw name: "caf\xe9.jpg" is
        // one, "caf\xc3\xa9.jpg" is not.
        EXPECT_EQ(holdsRawBytes(name), QString::fromUtf8(bytes).toUtf8() != bytes)
            << bytes.toHex().toStdString();
        if (!holdsRawBytes(name)) {
            EXPECT_EQ(name, QString::fromUtf8(bytes));
        }
    }
}

TEST(FileNameBytes, QtFileOperationsReachTheFileByItsOwnBytes) {
    QTemporaryDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.jpg";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "contenu", 7), 7);
    ::close(fd);

    const QString name = decodeFileName(raw);
    const QFileInfo info(name);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 7);
    EXPECT_EQ(info.suffix(), "jpg");
    EXPECT_EQ(encodeFileName(info.fileName()), QByteArray("caf\xe9.jpg"));
    EXPECT_EQ(encodeFileName(info.absoluteFilePath()), raw);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "contenu");
    file.close();
    // A name differing in one invalid byte must not match, as it would if both bytes became the
    // same replacement character.
    EXPECT_FALSE(QFileInfo::exists(decodeFileName(QFile::encodeName(dir.path()) + "/caf\xe8.jpg")));

    // What a file dialog hands back, and a dropped file's URL.
    EXPECT_EQ(recoverFileName(QString::fromUtf8(raw)), name);
    EXPECT_EQ(localFileName(QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"))), name);

    // Renamed and removed through Qt, under its own bytes still.
    ASSERT_TRUE(QFile::rename(name, name + ".bak"));
    // Asked of the system directly, so Qt's own encoding cannot hide a changed name.
    EXPECT_EQ(::access((raw + ".bak").constData(), F_OK), 0);
    EXPECT_TRUE(QFile::remove(name + ".bak"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
