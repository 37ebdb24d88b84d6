#include "render/dessine.h"

#include "exif/text_fields.h"
#include "ornaments/border_lines.h"
#include "ornaments/frames.h"
#include "ornaments/gauss.h"
#include "ornaments/shadow.h"
#include "render/captions.h"
#include "render/layout.h"
#include "resample/resampler.h"
#include "settings/frame_types.h"

#include <QLocale>

namespace bordalys {
namespace {

// "%1.3f" in the user's number format: their decimal separator, no grouping.
// QLocale() is the system's unless the application chose another.
QString ratioText(double ratio) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(ratio, 'f', 3);
}

double safeRatio(int a, int b) {
    return b == 0 ? 0.0 : double(a) / double(b);
}

} // namespace

QStringList statusTexts(const Bitmap32& result, const TRect& rectphoto, int W, int H, QSize orig,
                        int tailleko, int rowsRead, int rowsStored) {
    const bool landscape = result.width() > result.height();
    const int pw = rectphoto.width(), ph = rectphoto.height();
    auto panel = [&](const char* format, int w, int h) {
        const double ratio = landscape ? safeRatio(w, h) : safeRatio(h, w);
        return QString::fromUtf8(format).arg(w).arg(h).arg(ratioText(ratio));
    };
    QString origin = panel("Taille d'origine de la Photo (L: %1 / H: %2) = %3", orig.width(), orig.height());
    if (rowsRead >= 0)
        origin +=
            QString::fromUtf8(" — fichier tronqué : %1 lignes lues sur %2").arg(rowsRead).arg(rowsStored);
    return {panel("Taille Photo(L: %1 / H: %2) = %3", pw, ph),
            panel("Taille Photo encadrée (L: %1 / H: %2) = %3", W, H), origin,
            QString::fromUtf8("Poids Maxi : %1 Ko ").arg(tailleko)};
}

// The settings with their three texts filled for this photo; a text without
// fields is left exactly as it is.
FrameSettings filledTexts(const FrameSettings& s, const PhotoFields& photo, int W, int H) {
    if (!hasFields(s.signature) && !hasFields(s.titre) && !hasFields(s.titre2))
        return s;
    PhotoFields fields = photo;
    fields.width = W;
    fields.height = H;
    FrameSettings filled = s;
    filled.signature = expandFields(s.signature, fields);
    filled.titre = expandFields(s.titre, fields);
    filled.titre2 = expandFields(s.titre2, fields);
    return filled;
}

RenderResult dessine(const FrameSettings& settings, const RenderInputs& in) {
    RenderResult out;
    if (in.photosource.empty() || in.chargementencours)
        return out;
    out.rendered = true;
    out.swatch = settings.couleurcadre32;

    // Drawn first: a final format counts the EXIF block in the picture it
    // brings to its ratio.
    const Bitmap32 notes = in.creenote ? in.creenote() : Bitmap32();
    // A photo shrunk on load is laid out at its own size: the numbers are
    // those of the full photo, only the resampler starts from fewer pixels.
    const FrameLayout l =
        computeLayout(in.photoSize.isEmpty() ? in.photosource.size() : in.photoSize, settings, notes.size());
    const FrameSettings s = filledTexts(settings, in.fields, l.W, l.H);
    ScaledPhotoCache uncached;
    ScaledPhotoCache& cache = in.cache ? *in.cache : uncached;
    // Converted first, so that the band of "Image Flou  " and "Interne", cut
    // from the photo, is in the same space as the photo it surrounds.
    const Bitmap32 photo = in.inSrgb ? cache.inSrgb(in.photosource, in.profile) : in.photosource;
    out.profile = in.inSrgb ? ColourProfile() : in.profile;
    out.taillemax = l.taillemax;
    out.rectphoto = l.rectphoto;
    out.band = l.band;
    out.W = l.W;
    out.H = l.H;
    out.motifremp = in.motifremp;
    out.masklayer = in.masklayer;
    out.rectlayer = s.rectlayer;
    const int W = l.W, H = l.H, T = l.T, E = l.E;
    const bool internal = l.shadow == ShadowConfig::Internal;
    const bool externalLeft = l.shadow == ShadowConfig::ExternalLeft;

    // The work copy shares photosource's pixels; it is only replaced, never
    // written, so the photo is not copied.
    Bitmap32 work = photo;
    // Without an EXIF block the result is the composition and its spare white
    // row: made at that size at once, it needs no second picture to assemble.
    const bool spareRowOnly = !s.infosexifs;
    Bitmap32 image(W, spareRowOnly ? H + 1 : H);
    // Measured on the picture they are drawn into, nothing drawn yet.
    const CaptionLayout captions = placeCaptions(l, s, measureCaptions(image.image(), s));
    const auto resampler =
        createResampler(s.ResamplerClassNamesList, s.KernelClassNamesList, s.KernelModeList);

    const int choice[3] = {s.ResamplerClassNamesList, s.KernelClassNamesList, s.KernelModeList};

    // The full-frame photo: the whole photo stretched, proportions not kept,
    // to the frame area. The editor keeps it for its next render; elsewhere
    // (the tool, the batch run) it is never made whole: each stretch goes from
    // the photo straight into the result, only the part that shows, with the
    // top-left corner of the full-frame photo at `origin`.
    const int frameW = W - E, frameH = H - E;
    const bool fullFrame = frameW > 0 && frameH > 0;
    const bool kept = in.cache != nullptr;
    const FrameType& type = frameType(s);
    if (type.photoUnderBand && fullFrame && kept)
        work = cache.stretched(photo, QSize(frameW, frameH), *resampler, choice);
    auto drawFullFramePart = [&](QPoint origin, const QRect& part) {
        if (kept)
            image.draw(part.left(), part.top(), QRect(part.topLeft() - origin, part.size()), work);
        else
            resampler->stretchPart(image, QRect(origin, QSize(frameW, frameH)), photo, part);
    };
    if (type.bandBlursPhoto && fullFrame) {
        // The blurred band is the same stretch, so it continues the sharp centre.
        out.motifremp = cache.blurred(photo, QSize(frameW, frameH));
    }

    // Under an inner frame the band shows through the photo's surround: the
    // frame colour; every other type starts from white.
    image.clear(internal ? s.couleurcadre32 : 0xFFFFFFFF);
    // The pattern is scaled once to the band's width and tiled along it.
    if (type.picture == BandPicture::Pattern && !s.motifpath.isEmpty() && !in.motifimage.empty() && T > 0)
        out.motifremp =
            plainStretch(in.motifimage.image(), QSize(T, T)).convertToFormat(QImage::Format_RGB32);

    auto drawShadow = [&] {
        if (E != 0)
            PaintOmbre(image, l.shadowRect, s);
    };
    auto drawFullFramePhoto = [&](int x) {
        if (!type.bandOverPhoto)
            return;
        if (fullFrame)
            drawFullFramePart(QPoint(x, 0), QRect(x, 0, frameW, frameH));
        else
            image.draw(x, 0, work);
    };
    auto drawFrame = [&] {
        if (s.troisd)
            CreeCadre3D(image, W, H, s, out.motifremp, l.band);
        else
            CreeCadreRemp(image, W, H, s, out.motifremp);
    };
    if (internal) {
        drawFullFramePhoto(0);
        drawFrame();
        drawShadow();
    } else {
        drawShadow();
        drawFullFramePhoto(externalLeft ? E : 0);
        drawFrame();
    }
    drawBorderLines(image, W, H, s, TitleGap{captions.x1, captions.tw1, captions.g}, l.band);

    // The photo goes over the frame and its lines.
    if (type.photoScaledOnTop) {
        // Stretched on its own and copied: the same pixels as a stretch into
        // the composition, which only writes and never reads what lies there.
        const QRect to = l.rectphoto.toQRect();
        if (!to.isEmpty()) {
            if (kept)
                image.draw(to.left(), to.top(), cache.stretched(work, to.size(), *resampler, choice));
            else
                resampler->stretch(image, to, work);
        }
    } else if (type.bandBlursPhoto) {
        // The part of the full-frame photo under rectphoto, at (T, T) or (T + E, T).
        const QPoint at(externalLeft ? l.band.left + E : l.band.left, l.band.top);
        const QRect under = l.rectphoto.toQRect();
        if (fullFrame)
            drawFullFramePart(at - under.topLeft(), QRect(at, under.size()));
        else
            image.draw(at.x(), at.y(), under, work);
    }

    if (type.picture == BandPicture::Mask) {
        CreeCadremask(out.masklayer, out.rectlayer, out.rectphoto, s, l.band);
        if (!in.selectDown)
            flatenmask(image, out.masklayer, s, in.selectDown);
    } else {
        out.masklayer.visible = false;
    }

    drawCaptions(image, captions, s);

    if (spareRowOnly) {
        // Whatever the drawing left below the composition gives way to the white row.
        image.fillRect(QRect(0, H, W, 1), 0xFFFFFFFF);
        out.result = image;
    } else {
        out.result = assembleResult(image, W, H, s, notes);
    }
    out.status = statusTexts(out.result, out.rectphoto, W, H, in.photoorigSize, s.tailleko,
                             in.photoorigRowsRead, in.photoorigRowsStored);
    return out;
}

} // namespace bordalys
