#pragma once
// The photo the tool tests frame: plain grey, written as PNG into a test folder.

#include <QImage>
#include <QTemporaryDir>

inline QString writePhoto(const QTemporaryDir& dir, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF808080);
    const QString path = dir.filePath("photo.png");
    img.save(path);
    return path;
}
