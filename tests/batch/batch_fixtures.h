#pragma once
// Photos, models and per-photo files for the batch tests, written into a
// temporary folder: in/ for the photos, out/ for the run's destination.

#include "exif/exif_fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace batch_test {

struct BatchFolder {
    QTemporaryDir dir;
    QString in = dir.filePath("in");
    QString out = dir.filePath("out");
    BatchFolder() {
        QDir().mkpath(in);
        QDir().mkpath(out);
    }

    // A JPEG photo of that size in in/ (or at a path below the folder).
    QString photo(const QString& name, int width = 300, int height = 200, QRgb color = 0xFF5080B0) const {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(color);
        return exif_test::writeFile(inPath(name), exif_test::encodeJpeg(picture));
    }
    // Any bytes under that name in in/.
    QString file(const QString& name, const QByteArray& bytes) const {
        return exif_test::writeFile(inPath(name), bytes);
    }
    // A settings file, model or per-photo file: "key=value" lines of section "cadre".
    QString parameters(const QString& path, const QStringList& lines) const {
        return exif_test::writeFile(path, ("[cadre]\r\n" + lines.join("\r\n") + "\r\n").toUtf8());
    }
    QString inPath(const QString& name) const {
        const QString path = in + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }
};

// A JPEG that stops before its scan: no decoder reads a picture from it.
inline QByteArray damagedJpeg() {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(0xFF808080);
    return exif_test::encodeJpeg(picture).left(200);
}

} // namespace batch_test
