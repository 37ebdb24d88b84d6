#include "settings/frame_types.h"

#include <array>

namespace bordalys {
namespace {

using P = BandPicture;
using Pip = FramePipette;
using Tile = LoadedFillTile;

// clang-format off
constexpr std::array<FrameType, 6> types{{
    // type       caption         key        under  blurs  over   on top  picture     caption              pipette          tile after a load
    {Simple,    "Simple",       "simple",  false, false, false, true,  P::None,    nullptr,             Pip::Colour,      Tile::Small},
    {ImageFlou, "Image Flou  ", "flou",    true,  true,  false, false, P::None,    nullptr,             Pip::Off,         Tile::Kept},
    {Motif,     "Motif",        "motif",   false, false, false, true,  P::Pattern, "Chemin du motif",   Pip::PatternTile, Tile::BandSized},
    {Interne,   "Interne",      "interne", true,  false, true,  false, P::None,    nullptr,             Pip::CursorOnly,  Tile::Small},
    {Masque,    "Masque",       "mask",    false, false, false, true,  P::Mask,    "Chemin du masque",  Pip::Colour,      Tile::Small},
    // No item checked (a settings file may leave none): no rule of a type.
    {-1,        "",             nullptr,   false, false, false, false, P::None,    nullptr,             Pip::Off,         Tile::Kept},
}};
// clang-format on

} // namespace

std::span<const FrameType> frameTypes() {
    return std::span<const FrameType>(types).first(types.size() - 1);
}

const FrameType& frameType(int typecadre) {
    if (typecadre >= 0 && typecadre < int(types.size()) - 1)
        return types[size_t(typecadre)];
    return types.back();
}

} // namespace bordalys
