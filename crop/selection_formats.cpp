/*
 * Gives each selection format its caption and the long-over-short ratio it imposes, with 0 meaning
 * no constraint. formatRatio is the entry point: the photo formats return their ratio directly,
 * while the whole-frame ones pass their target through calsel, which takes off frame, shadow and
 * margin.
 */
#include "crop/selection_formats.h"

#include "image/numeric.h"

#include <cmath>

namespace bordalys {

FrameValues frameValuesOf(const FrameSettings& s) {
    // The values are matched by position and are plain numbers, so their order must stay that of
    // the FrameValues fields.
    return {s.taillemax, s.taillecadre, s.tailleombre, s.supl};
}

const QStringList& selectionFormatCaptions() {
    // The order must follow SelectionFormat, since the window uses the index as the format number.
    static const QStringList captions{
        QString::fromUtf8("Photo au Rapport d'origine"),
        QString::fromUtf8("Photo au rapport 3/2"),
        QString::fromUtf8("Photo au rapport 4/3"),
        QString::fromUtf8("Photo au rapport 16/9"),
        QString::fromUtf8("Photo au rapport Carré"),
        QString::fromUtf8("Photo au rapport Libre"),
        QString::fromUtf8("Cadre entier au rapport d'origine"),
        QString::fromUtf8("Cadre entier au rapport 3/2"),
        QString::fromUtf8("Cadre entier au rapport 4/3"),
        QString::fromUtf8("Cadre entier au rapport A4"),
    };
    return captions;
}

bool isWholeFrameFormat(int item) {
    return item >= FormatCadreOrigine && item <= FormatCadreA4;
}

double wholeFrameTarget(int item, double rapportorig) {
    switch (item) {
    case FormatCadreOrigine:
        return rapportorig;
    case FormatCadre3x2:
        return 1.5;
    case FormatCadre4x3:
        return 4.0 / 3.0;
    case FormatCadreA4:
        return 297.0 / 210.0;
    default:
        return 0.0;
    }
}

double calsel(double x, const FrameValues& v) {
    // Before any photo rapportorig is 0: no target, no constraint.
    if (!(x > 0.0) || !std::isfinite(x))
        return 0.0;
    const double shortSide = double(v.taillemax) / x;
    // A tiny x makes the quotient huge or infinite; the bound keeps it within what a 64-bit
    // integer can hold.
    if (!(std::fabs(shortSide) < 1e15))
        return x;
    // For T = 1000, C = 50, O = 10, S = 40 and x = 1.5, `around` is 110 and the result is 890 /
    // 517, about 1.721.
    const int64_t around = 2 * int64_t(v.taillecadre) + v.tailleombre;
    const int64_t numerator = v.taillemax - around;
    const int64_t denominator = roundHalfEven64(shortSide) - around - v.supl;
    if (numerator <= 0 || denominator <= 0)
        return x;
    return double(numerator) / double(denominator);
}

double formatRatio(int item, double rapportorig, const FrameValues& v) {
    switch (item) {
    case FormatRapportOrigine:
        return rapportorig;
    case Format3x2:
        return 1.5;
    case Format4x3:
        return 4.0 / 3.0;
    case Format16x9:
        return 16.0 / 9.0;
    case FormatCarre:
        return 1.0;
    default:
        return isWholeFrameFormat(item) ? calsel(wholeFrameTarget(item, rapportorig), v) : 0.0;
    }
}

} // namespace bordalys
