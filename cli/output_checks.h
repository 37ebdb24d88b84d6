#pragma once
// Checks on a command's output before any photo is read.

#include <QString>

namespace bordalys::cli {

// Throws UsageError (exit status 2) when `output` is the file `photo`, by
// whatever path: a command never replaces the photo it frames or crops.
void refuseSourceAsOutput(const QString& photo, const QString& output);

} // namespace bordalys::cli
