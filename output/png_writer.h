#pragma once
// The PNG the tool writes for a render: an opaque picture as RGB (a quarter
// fewer bytes to compress than RGBA), anything with transparency as RGBA;
// each row Paeth-filtered and deflated with zlib's run-length strategy, which
// on framed photos gives smaller files than Qt's default writer in a tenth of
// its time (bench/run.sh render).

#include "image/bitmap32.h"

#include <QIODevice>

namespace bordalys {

// Every pixel's alpha is 255.
bool isOpaque(const Bitmap32& image);

// Writes the whole picture to `device`; throws Error with the reason alone
// (French) when the device refuses the bytes or the picture is empty.
void writePng(const Bitmap32& image, QIODevice& device);

} // namespace bordalys
