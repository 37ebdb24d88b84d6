#pragma once
// Creating a file that must not replace another: two runs writing into one
// folder (or two machines on shared storage) each keep what they wrote, and
// the later one learns that the name was taken.

#include <QByteArray>
#include <QString>

namespace bordalys {

// Writes `bytes` under `path` only while nothing stands there: they go to a
// temporary file beside it first, which then takes the name without replacing
// anything (an atomic rename that refuses an existing target, or a hard link
// where the filesystem has no such rename). Returns false, leaving nothing
// behind, when a file took the name; throws Error when the file cannot be
// written (a folder standing under the name included), leaving nothing
// behind either.
bool createNewFile(const QString& path, const QByteArray& bytes);

} // namespace bordalys
