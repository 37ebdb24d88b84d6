#pragma once
// The mask layer of the "Masque" frame: a picture laid over the framed photo,
// transparent where it has the transparent colour, combined by transparency
// (with an opacity) or by modulation. The mask picture is read once per load;
// each render only places the layer and merges it.

#include "image/bitmap32.h"
#include "image/geometry.h"
#include "ornaments/frames.h"
#include "render/pixel_combiners.h"
#include "settings/frame_settings.h"

#include <QString>

namespace bordalys {

enum class MaskDrawMode { Opaque, Blend, Custom };

// The rubber band over the mask layer, for placing it by hand.
struct RubberBand {
    FloatRect location;
    bool active = false;  // shown and taking the mouse; hidden otherwise
    bool atFront = false; // in front of the preview's other layers, else at the back
    int cursor = 7;       // 7 "SELECT1", 8 "SELECT" while a button is held down
    bool operator==(const RubberBand&) const = default;
};

// The mask layer over the preview, with the rubber band whose child it is.
struct MaskLayer {
    Bitmap32 bitmap;    // the mask picture: opaque, or 0x00FFFFFF where transparent
    FloatRect location; // in image pixels once `scaled` is set
    bool visible = false;
    bool scaled = false; // location follows the preview's zoom
    MaskDrawMode drawMode = MaskDrawMode::Opaque;
    int masterAlpha = 255;
    PixelCombine combine = nullptr; // for MaskDrawMode::Custom
    RubberBand rubberband;          // maskrubberband
};

// The two-level mask of a picture: every pixel that differs in any bit from
// the transparent colour (with alpha 255) becomes opaque, the others 0x00FFFFFF.
Bitmap32 maskFromPicture(const Bitmap32& picture, TColor colormasque);

// Reads the mask picture at `path` into the layer (by the picture loader) and
// makes it two-level. A file that cannot be read throws Error naming it and
// leaves the layer as it was.
void DoloadMasque(MaskLayer& layer, const QString& path, TColor colormasque);

// The rectangle R the mask covers in automatic placement: the photo grown by
// the frame, and by the shadow when it falls inside the frame.
TRect maskRectangle(const TRect& rectphoto, const FrameSettings& s);
// The same for a band a final format widened.
TRect maskRectangle(const TRect& rectphoto, const FrameSettings& s, const FrameBand& band);

// Shows the layer with its blend for the chosen effect, at R (automatic
// placement; rectlayer takes it) or at the rubber band's location. Nothing
// happens while motifpath is empty.
void CreeCadremask(MaskLayer& layer, FloatRect& rectlayer, const TRect& rectphoto, const FrameSettings& s);
void CreeCadremask(MaskLayer& layer, FloatRect& rectlayer, const TRect& rectphoto, const FrameSettings& s,
                   const FrameBand& band);

// Paints the layer, when visible, over `image` at its location: the mask
// stretched to it (nearest pixel) and combined by its draw mode.
void paintMaskLayer(Bitmap32& image, const MaskLayer& layer);

// Merges the visible layer into `image` and hides it. The rubber band comes
// back, in front, only for manual placement with `select` down.
void flatenmask(Bitmap32& image, MaskLayer& layer, const FrameSettings& s, bool selectDown);

// The rubber band's events, for the editor's preview. While it is dragged or
// resized the layer and rectlayer follow it and the layer is placed again.
void RBResizing(MaskLayer& layer, FloatRect& rectlayer, const FloatRect& newLocation, const TRect& rectphoto,
                const FrameSettings& s);
void RBResizing(MaskLayer& layer, FloatRect& rectlayer, const FloatRect& newLocation, const TRect& rectphoto,
                const FrameSettings& s, const FrameBand& band);
void LayerMouseDown(RubberBand& band);
void LayerMouseUp(RubberBand& band);

} // namespace bordalys
