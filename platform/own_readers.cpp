/*
 * Each function throws Error at once with a French message naming its format, before looking at
 * data or limits, so callers get an exception, never a null image.
 */
#include "platform/own_readers.h"

#include "util/error.h"

namespace bordalys {

QImage decodePsd(QByteArrayView, const DecodeLimits&) { throw Error("Lecture Photoshop pas encore disponible."); }
QImage decodePsp(QByteArrayView, const DecodeLimits&) { throw Error("Lecture Paint Shop Pro pas encore disponible."); }
QImage decodeAutodesk(QByteArrayView, const DecodeLimits&) { throw Error("Lecture Autodesk pas encore disponible."); }
EpsPreview extractEpsPreview(QByteArrayView) { throw Error("Lecture EPS pas encore disponible."); }

} // namespace bordalys
