// The tool under the user's own locale: French numbers where the user reads
// them, C numbers wherever a library parses its own.

#include "cli_run.h"
#include "file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A placeable Windows metafile, 160 x 100 units at 96 a inch: a red brush
// and one rectangle.
QByteArray rectangleMetafile() {
    QByteArray records;
    const auto record = [&](quint16 function, std::initializer_list<qint16> params) {
        QByteArray r(6, '\0');
        qToLittleEndian<quint32>(quint32(3 + params.size()), r.data());
        qToLittleEndian<quint16>(function, r.data() + 4);
        for (const qint16 p : params) {
            char word[2];
            qToLittleEndian<qint16>(p, word);
            r.append(word, 2);
        }
        records += r;
    };
    record(0x020B, {0, 0});                 // SetWindowOrg
    record(0x020C, {100, 160});             // SetWindowExt
    record(0x02FC, {0, 0x00FF, 0x0000, 0}); // CreateBrushIndirect: solid red
    record(0x012D, {0});                    // SelectObject
    record(0x041B, {80, 140, 20, 20});      // Rectangle: bottom, right, top, left
    record(0x0000, {});                     // end of file

    QByteArray placeable(22, '\0');
    const qint16 header[] = {0, 0, 0, 0, 160, 100, 96};
    qToLittleEndian<quint32>(0x9AC6CDD7u, placeable.data());
    for (int i = 0; i < 7; ++i)
        qToLittleEndian<qint16>(header[i], placeable.data() + 4 + 2 * i);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    qToLittleEndian<quint16>(checksum, placeable.data() + 20);

    QByteArray meta(18, '\0');
    const quint16 fields[] = {1, 9, 0x0300};
    for (int i = 0; i < 3; ++i)
        qToLittleEndian<quint16>(fields[i], meta.data() + 2 * i);
    qToLittleEndian<quint32>(quint32((18 + records.size()) / 2), meta.data() + 6);
    qToLittleEndian<quint16>(1, meta.data() + 10); // objects
    qToLittleEndian<quint32>(7, meta.data() + 12); // largest record, in words
    return placeable + meta + records;
}

// The metafile renderer prints coordinates and parses them back: under a
// French C locale it read "20,5" as two numbers and refused the drawing.
TEST(CliLocale, AMetafileReadsTheSameUnderAFrenchLocale) {
    QTemporaryDir dir;
    const QString wmf = dir.filePath("rectangle.wmf");
    QFile f(wmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rectangleMetafile());
    f.close();
    const CliRun c =
        runCli({"render", wmf, "--out", dir.filePath("c.png"), "--set", "taillemax=200"}, "C.UTF-8");
    ASSERT_EQ(c.status, 0) << c.err.toStdString();
    const CliRun fr =
        runCli({"render", wmf, "--out", dir.filePath("fr.png"), "--set", "taillemax=200"}, "fr_FR.UTF-8");
    ASSERT_EQ(fr.status, 0) << fr.err.toStdString();
    EXPECT_EQ(readAll(dir.filePath("fr.png")), readAll(dir.filePath("c.png")));
}

} // namespace
