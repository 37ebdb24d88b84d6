// GraphicsMagick is a module of its own (gm_module.cpp), loaded by the first
// picture that needs it; what the rest of the core asks of it goes through here.

#include "codecs/gm_decoder.h"

#include "codecs/decoder_module.h"
#include "util/error.h"

namespace bordalys {

namespace {

const DecoderModule& graphicsMagick() {
    return decoderModule(QStringLiteral("graphicsmagick"));
}

} // namespace

const QStringList& graphicsMagickCoders() {
    static const QStringList coders{"SGI", "TGA", "PCX", "CUT", "PCD", "RLA", "FAX", "WMF", "BMP", "PNM"};
    return coders;
}

QImage decodeWithGraphicsMagick(QByteArrayView data, const QString& coder, const DecodeLimits& limits,
                                QByteArrayView drHaloPalette) {
    if (!graphicsMagickCoders().contains(coder))
        throw Error(QString::fromUtf8("Le décodeur GraphicsMagick « %1 » n'est pas autorisé.").arg(coder));
    if (data.isEmpty())
        throw Error(
            QString::fromUtf8("GraphicsMagick n'a pas pu lire ce fichier %1 : fichier vide").arg(coder));
    return graphicsMagick().decode(data, coder, limits, drHaloPalette);
}

} // namespace bordalys
