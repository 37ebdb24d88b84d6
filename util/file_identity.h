#pragma once
// Whether two names lead to one file, whatever path, link or "./" reaches
// it: a command that writes must never replace the photo it read.

#include <QString>

namespace bordalys {

// True when both name existing files that are the same one (same device and
// inode, links followed).
bool sameFile(const QString& a, const QString& b);

// Throws Error, in the user's words, when `output` is the file `source`.
void refuseOverwritingSource(const QString& source, const QString& output);

} // namespace bordalys
