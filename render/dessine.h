#pragma once
// The renderer: the current photo and a FrameSettings in, the framed picture
// (with its spare white row), where the photo lies, the maximum size as the
// render rewrote it and the four status texts out. It never reads a window.

#include "colour/colour_profile.h"
#include "exif/photo_fields.h"
#include "image/bitmap32.h"
#include "image/geometry.h"
#include "render/mask.h"
#include "render/scaled_photo_cache.h"
#include "settings/frame_settings.h"

#include <QStringList>
#include <functional>

namespace bordalys {

struct RenderInputs {
    Bitmap32 photosource; // upright and cropped
    // Its own size, which the layout counts with, when photosource was
    // decoded smaller (shrunk on load); empty: photosource's size.
    QSize photoSize;
    ColourProfile profile; // the colour space of its pixels
    // The photo converted into sRGB before it is framed: for "Convertir en
    // sRGB", and for the screen, whose frame and text colours are sRGB.
    bool inSrgb = false;
    QSize photoorigSize; // the photo as opened, for the status bar
    // A photo whose file was cut short: the rows it gave of those it has
    // (-1: a whole file), which the status bar tells.
    int photoorigRowsRead = -1, photoorigRowsStored = 0;
    Bitmap32 motifimage;     // pattern picture as loaded ("Motif")
    QImage motifremp;        // fill tile as the editor holds it
    MaskLayer masklayer;     // the mask picture and where it was last placed
    bool selectDown = false; // the mask selection button `select`
    bool chargementencours = false;
    // The photo's values for the fields in the three texts; the render adds
    // the framed picture's size.
    PhotoFields fields;
    // Redraws the notes image of the main window and returns it; called on
    // every render so that the thumbnail always matches.
    std::function<Bitmap32()> creenote;
    // Where the scaled photo of the previous render is kept; none: every
    // render resamples. The pixels drawn are the same either way.
    ScaledPhotoCache* cache = nullptr;
};

struct RenderResult {
    bool rendered = false; // false: guard hit, nothing changed
    Bitmap32 result;       // composition (+ EXIF block) + one spare white row
    ColourProfile profile; // the colour space of the result's photo: sRGB once converted
    TRect rectphoto;
    FrameBand band;      // the frame band around rectphoto, side by side
    int taillemax = 0;   // to be written back into the taillemax field
    TColor32 swatch = 0; // colour of the editor's swatch
    QStringList status;  // panels 0 to 3 of the status bar
    int W = 0, H = 0;    // composition size
    // The fill tile the band was drawn with: the input's, or the one the
    // render made for "Motif" (the scaled pattern) and "Image Flou  " (the
    // blurred photo). The editor keeps it, as the pipettes and the pattern
    // file read it.
    QImage motifremp;
    // The mask layer as the render left it: placed for "Masque" (and still
    // shown while the selection button is down), hidden otherwise.
    MaskLayer masklayer;
    // rectlayer as automatic mask placement rewrites it (unchanged otherwise).
    FloatRect rectlayer;
};

// Pure: the inputs are only read.
RenderResult dessine(const FrameSettings& settings, const RenderInputs& inputs);

// The four status texts, numbers in the user's locale.
// A photo cut short says so after its original size.
QStringList statusTexts(const Bitmap32& result, const TRect& rectphoto, int W, int H, QSize photoorig,
                        int tailleko, int rowsRead = -1, int rowsStored = 0);

} // namespace bordalys
