#pragma once
// Pixel combiners of the mask layer's custom draw mode: each replaces the
// background pixel B (the image) by a function of the foreground F (the mask)
// and B applied to each of the four channels (alpha, red, green, blue).
// "Modulation" uses PC_Modulate; the others are there for masks that want them.

#include "image/color.h"

namespace bordalys {

using PixelCombine = void (*)(TColor32 F, TColor32& B, TColor32 M);

// (f x b) shr 8: white leaves 255 at 254, black gives 0. M is ignored.
void PC_Modulate(TColor32 F, TColor32& B, TColor32 M);
// min(f + b, 255)
void PC_Add(TColor32 F, TColor32& B, TColor32 M);
// max(f - b, 0)
void PC_Sub(TColor32 F, TColor32& B, TColor32 M);
void PC_Max(TColor32 F, TColor32& B, TColor32 M);
void PC_Min(TColor32 F, TColor32& B, TColor32 M);
// |f - b|
void PC_Difference(TColor32 F, TColor32& B, TColor32 M);
// f + b - (f x b) shr 7
void PC_Exclusion(TColor32 F, TColor32& B, TColor32 M);
// The master alpha (held to 0..255) becomes F's alpha, then as PC_Modulate.
void PC_Pattern(TColor32 F, TColor32& B, TColor32 M);

} // namespace bordalys
