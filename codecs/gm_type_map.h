#pragma once
// The font map GraphicsMagick's WMF coder draws text with. Debian's map names
// the old gsfonts files, which Debian 12 no longer ships: a metafile whose
// text uses one of the standard PostScript faces then fails as a whole. The
// same faces come with fonts-urw-base35 under other names; this map points
// each PostScript name at them.

#include <QByteArray>
#include <QString>

namespace bordalys {

// Where fonts-urw-base35 installs its Type 1 fonts.
QString urwBase35Folder();

// A GraphicsMagick "type.mgk" naming the 35 PostScript faces, their glyphs
// and metrics in `fontFolder`.
QByteArray graphicsMagickTypeMap(const QString& fontFolder);

} // namespace bordalys
