#pragma once
// The ten selection formats of the crop window and the ratio each imposes.
// The "Cadre entier" formats aim at the ratio of the whole framed picture, so
// the photo's own ratio is worked out from the frame editor's current values.

#include "settings/frame_settings.h"

#include <QStringList>

namespace bordalys {

enum SelectionFormat : int {
    FormatRapportOrigine = 0,
    Format3x2,
    Format4x3,
    Format16x9,
    FormatCarre,
    FormatLibre,
    FormatCadreOrigine,
    FormatCadre3x2,
    FormatCadre4x3,
    FormatCadreA4,
};
constexpr int kSelectionFormatCount = 10;

// The frame editor's values the whole-frame formats depend on.
struct FrameValues {
    int taillemax = 0;
    int taillecadre = 0;
    int tailleombre = 0;
    int supl = 0;
};
FrameValues frameValuesOf(const FrameSettings& s);

// The captions of `fmtsel` ("Format de la sélection"), item 0 first.
const QStringList& selectionFormatCaptions();

bool isWholeFrameFormat(int item);
// The ratio the whole framed picture aims at for items 6 to 9; 0 otherwise.
double wholeFrameTarget(int item, double rapportorig);

// The photo's ratio (long over short) that gives the framed picture the ratio
// x: (T - 2C - O) / (Round(T / x) - 2C - O - S). Where frame, shadow and
// margin leave no photo on either side, no such ratio exists and x itself is
// returned: the photo then simply takes the target ratio.
double calsel(double x, const FrameValues& v);

// `rapportsel` for a format item: 0 for "Libre" (and for an item outside the list).
double formatRatio(int item, double rapportorig, const FrameValues& v);

} // namespace bordalys
