#pragma once
// Whole files in and out, for tests that build their inputs byte by byte
// and read back what the program wrote.

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes; empty when it cannot be opened.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when every byte was written.
inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
