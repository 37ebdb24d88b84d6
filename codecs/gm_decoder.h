#pragma once
// SGI, Targa, PCX, Dr Halo CUT, Photo CD, RLA/RPF, raw Group 3 fax and WMF
// through GraphicsMagick; and BMP and PBM/PGM/PPM where Qt's readers refuse
// a variant GraphicsMagick reads. GraphicsMagick itself is the module
// "graphicsmagick" (decoder_module.h, gm_module.cpp), loaded by the first
// call that needs it.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>

namespace bordalys {

// The coders this adapter hands data to ("SGI", "TGA", "PCX", "CUT", "PCD",
// "RLA", "FAX", "WMF", "BMP", "PNM"). Nothing else is ever asked of GraphicsMagick: none of
// these hands data to Ghostscript or any other program.
const QStringList& graphicsMagickCoders();

// Decodes a whole file held in memory with the named coder, never letting
// GraphicsMagick pick another from the content. The first call, on any
// thread, loads and starts GraphicsMagick once: without its signal handlers,
// with the coders that would run Ghostscript removed, and with our own font
// map (gm_type_map.h) when fonts-urw-base35 is installed. The size the header declares
// is checked against the budget before the full read, and GraphicsMagick's
// own limits are set to the budget. A Dr Halo picture takes its colours from
// the .pal file beside it, given as drHaloPalette (grey without). Throws
// Error (French message with GraphicsMagick's reason).
QImage decodeWithGraphicsMagick(QByteArrayView data, const QString& coder, const DecodeLimits& limits,
                                QByteArrayView drHaloPalette = {});

} // namespace bordalys
