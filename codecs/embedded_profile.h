#pragma once
// The colour profile a photo file carries, wherever its kind keeps it: a
// JPEG's APP2 "ICC_PROFILE" chunks, a PNG's iCCP chunk, a TIFF's tag 34675,
// a Photoshop file's image resource 1039, and the containers' own (HEIF and
// AVIF: an ICC profile or nclx code points; WebP: the ICCP chunk; JPEG XL:
// the profile of the pixels as its decoder hands them over).

#include "colour/colour_profile.h"

#include <QByteArray>
#include <QByteArrayView>

namespace bordalys {

// Recognised by content, so that a file with the wrong extension still gives
// its profile; empty when it carries none, a damaged one (a chunk missing, a
// length past the end) or one larger than 16 MiB. Never throws.
QByteArray embeddedIccProfile(QByteArrayView file);

// The colour space of the pixels the picture loader makes of the file: its
// embedded profile, an nclx description made into one, or sRGB.
ColourProfile photoColourProfile(QByteArrayView file);

// The same for a file on disk, mapped rather than read (a glance at a file
// about to be shown, as the open dialog's preview); sRGB when it cannot be
// opened or is larger than the picture loader would read.
ColourProfile fileColourProfile(const QString& path);

} // namespace bordalys
