#pragma once
// The names under which font charsets and colours are written in a settings
// file (the Windows names, which models made there carry).

#include "image/color.h"

#include <QString>
#include <optional>

namespace bordalys {

// "DEFAULT_CHARSET" for 1; empty when the value has no name.
QString charsetIdentifier(int charset);
// Case-insensitive, like the Windows lookup.
std::optional<int> charsetFromIdentifier(const QString& name);

// "clWhite" for 0xFFFFFF, "clWindowText" for the system colour 8; empty when
// the value has no name.
QString colorIdentifier(TColor color);
std::optional<TColor> colorFromIdentifier(const QString& name);

} // namespace bordalys
