#pragma once
// The picture loader: reads any registered kind into a 32-bit ARGB bitmap,
// choosing the decoder by the file's extension.

#include "platform/bitmap32.h"

#include <QString>

namespace bordalys {

// Throws Error with a French message when the file cannot be read.
Bitmap32 loadPicture(const QString& path);

} // namespace bordalys
