#include "codecs/picture_loader.h"

#include "codecs/format_recognition.h"

#include "codecs/declared_data.h"
#include "codecs/embedded_profile.h"
#include "codecs/gm_decoder.h"
#include "codecs/heif_decoder.h"
#include "codecs/image_formats.h"
#include "codecs/jpeg_decoder.h"
#include "codecs/jxl_decoder.h"
#include "codecs/qt_decoder.h"
#include "codecs/raw_decoder.h"
#include "codecs/tiff_decoder.h"
#include "codecs/webp_decoder.h"
#include "util/error.h"
#include "util/system_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>

namespace bordalys {

namespace {

// Fax software writes either bare Group 3 data or a TIFF (class F); only the
// TIFF starts with a byte-order mark and 42 (43 for BigTIFF).
bool isTiff(QByteArrayView data) {
    const QByteArrayView head = data.first(std::min<qsizetype>(4, data.size()));
    // The length of 4 is given because a NUL would end a plain C string early: "MM\0*" would
    // shrink to "MM". Data shorter than four bytes matches no mark.
    for (const char* mark : {"II*\0", "MM\0*", "II+\0", "MM\0+"})
        if (head == QByteArrayView(mark, 4))
            return true;
    return false;
}

QImage asArgb32(QImage image) {
    if (image.format() == QImage::Format_ARGB32)
        return image;
    // A null image converts to a null image, so a reader that returns one ends in this error too,
    // with a size of 0 × 0.
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    if (converted.isNull())
        throw Error(QString::fromUtf8("Mémoire insuffisante pour une image de %1 × %2.")
                        .arg(image.width())
                        .arg(image.height()));
    return converted;
}

// Dr Halo keeps the colours of "name.cut" in "name.pal" beside it: a few
// hundred bytes, read only when it is a plain file of sane size.
QByteArray drHaloPalette(const QString& fileName) {
    constexpr qint64 kMaxPaletteBytes = 64 * 1024;
    if (fileName.isEmpty())
        return {};
    const QFileInfo picture(fileName);
    // The three spellings matter where file names are case-sensitive. completeBaseName drops the
    // last suffix only, so "a.b.cut" looks for "a.b.pal". A candidate that is missing, too large
    // or cannot be opened gives way to the next, and the palette stays empty when none will do.
    for (const char* ext : {".pal", ".PAL", ".Pal"}) {
        QFile palette(picture.dir().filePath(picture.completeBaseName() + ext));
        if (QFileInfo(palette).isFile() && palette.size() <= kMaxPaletteBytes &&
            palette.open(QIODevice::ReadOnly))
            return palette.readAll();
    }
    return {};
}

// The result may be in any format; decodePicture passes it through asArgb32.
QImage decodeWithOwnReader(QByteArrayView data, const QString& codec, const DecodeLimits& limits) {
    if (codec == "psd")
        return decodePsd(data, limits);
    if (codec == "psp")
        return decodePsp(data, limits);
    if (codec == "autodesk")
        return decodeAutodesk(data, limits);
    if (codec == "eps")
        return decodeEpsPreview(extractEpsPreview(data), limits);
    throw Error(QString::fromUtf8("Aucun lecteur interne « %1 ».").arg(codec));
}

[[noreturn]] void throwFor(const QString& path, const QString& reason) {
    throw Error(QString::fromUtf8("Impossible de lire l'image « %1 ».\n%2").arg(path, reason));
}

QByteArray readWholeFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throwFor(path, QString::fromUtf8("Le fichier n'existe pas."));
    if (!info.isFile())
        throwFor(path, QString::fromUtf8(info.isDir() ? "C'est un dossier, pas une photo."
                                                      : "Ce n'est pas un fichier."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwFor(path,
                 QString::fromUtf8("Le fichier ne peut pas être ouvert (%1).").arg(fileErrorText(file)));
    const qint64 size = file.size();
    if (size > kMaxPictureFileBytes)
        throwFor(path, QString::fromUtf8("Le fichier est trop volumineux (%1 octets ; au plus %2 Gio).")
                           .arg(size)
                           .arg(kMaxPictureFileBytes >> 30));
    if (size == 0)
        throwFor(path, QString::fromUtf8("Le fichier est vide."));
    QByteArray data(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(data.data() + done, size - done);
        if (got < 0)
            throwFor(path,
                     QString::fromUtf8("La lecture du fichier a échoué (%1).").arg(fileErrorText(file)));
        if (got == 0)
            break; // shortened meanwhile: decode what is there
        done += got;
    }
    data.truncate(done);
    return data;
}

} // namespace

// QImageReader has an allocation limit of its own, so both loaders call this before they decode
// anything.
void initDecoders() {
    // GraphicsMagick is left to the first picture that needs it.
    raiseQtAllocationLimit(pictureLimits());
}

namespace {

// Where the first decoder refuses a file, a second that reads the kind tries
// it; when that one refuses too, the first one's reason is the one given.
template <typename First, typename Second> QImage withSecondTry(First first, Second second) {
    // Only Error leads to the second reader. Other exceptions, such as std::bad_alloc, go straight
    // to the caller, so running out of memory does not start another decode.
    try {
        return first();
    } catch (const Error& refused) {
        try {
            return second();
        } catch (const Error&) {
            // Named on purpose: a bare throw would rethrow the error being handled here, which is
            // the second reader's.
            throw refused;
        }
    }
}

// Qt's readers first; the variants they refuse go to a second reader of the
// kind: GraphicsMagick for the 52- and 56-byte bitmap headers and for plain
// PBM without blanks, libtiff itself for tiles in separate planes. (Not
// GraphicsMagick for TIFF: its TIFF coder puts process-wide handlers into
// libtiff that abort on the next error Qt's reader meets.)
QImage decodeQtKind(QByteArrayView data, const QString& codec, const DecodeLimits& limits) {
    // Again for the TIFF of a fax file or of an EPS preview, which reach here directly.
    checkDeclaredData(data, codec, limits);
    std::optional<QByteArray> os2;
    if (codec == "bmp")
        os2 = os2BitmapAsWindows(data);
    const QByteArrayView bytes = os2 ? QByteArrayView(*os2) : data;
    const QByteArray format = codec.toLatin1();
    const auto first = [&] { return decodeWithQt(bytes, format.constData(), limits); };
    if (codec == "bmp" || codec == "ppm")
        return withSecondTry(
            first, [&] { return decodeWithGraphicsMagick(bytes, codec == "bmp" ? "BMP" : "PNM", limits); });
    if (codec == "tiff")
        return withSecondTry(first, [&] { return decodeTiffWithLibtiff(bytes, limits); });
    return first();
}

QImage decodeGraphicsMagickKind(QByteArrayView data, const QString& codec, const DecodeLimits& limits,
                                const QString& fileName) {
    // A TIFF sent here by its fax extension takes the whole TIFF path, including the second try
    // with libtiff.
    if (codec == "FAX" && isTiff(data))
        return decodeQtKind(data, "tiff", limits);
    // GraphicsMagick has no reader for grey Targa with alpha.
    if (codec == "TGA" && isGreyAlphaTarga(data))
        return decodeGreyAlphaTarga(data, limits);
    // The palette is looked for only when this reader runs, and only for CUT. Without a file name
    // drHaloPalette returns an empty array, so a picture decoded from memory alone goes without
    // one.
    const auto first = [&] {
        return decodeWithGraphicsMagick(data, codec, limits,
                                        codec == "CUT" ? drHaloPalette(fileName) : QByteArray());
    };
    if (codec == "SGI")
        return withSecondTry(first, [&] { return decodeSgi(data, limits); });
    return first();
}

} // namespace

// Any kind other than Wmf is decoded as TIFF, so a new preview kind needs a branch of its own
// here.
QImage decodeEpsPreview(const EpsPreview& preview, const DecodeLimits& limits) {
    if (preview.kind == EpsPreview::Wmf)
        return decodeWithGraphicsMagick(preview.bytes, "WMF", limits);
    return decodeQtKind(preview.bytes, "tiff", limits);
}

QImage decodePicture(QByteArrayView data, const QString& extension, const DecodeLimits& limits,
                     const QString& fileName, const SizeRequest& request) {
    const DecoderChoice choice = decoderFor(extension);
    // Before any decoder, ours or a library's, allocates what the header says.
    checkDeclaredData(data, choice.codec, limits);
    switch (choice.decoder) {
    case Decoder::LibJpeg:
        return decodeJpeg(data, limits, 0, request);
    case Decoder::Qt:
        return decodeQtKind(data, choice.codec, limits);
    case Decoder::GraphicsMagick:
        return decodeGraphicsMagickKind(data, choice.codec, limits, fileName);
    case Decoder::OwnReader:
        return asArgb32(decodeWithOwnReader(data, choice.codec, limits));
    case Decoder::LibHeif:
        return decodeHeif(data, choice.codec.toUpper(), limits);
    case Decoder::LibWebp:
        return decodeWebp(data, limits, request);
    case Decoder::LibJxl:
        return decodeJxl(data, limits);
    case Decoder::LibRaw:
        if (request) {
            // Half size (2 x 2 sensor blocks, no demosaicing) when it keeps
            // twice the need, as a JPEG's scale does.
            DecodeLimits asked = limits;
            asked.neededFor = [&request](QSize full) { return request(full) * 2; };
            return decodeRaw(data, asked);
        }
        return decodeRaw(data, limits);
    case Decoder::None:
        break;
    }
    if (choice.codec == "EMF")
        throw Error(
            QString::fromUtf8("Le format EMF (métafichier amélioré) ne peut pas être lu sur ce système."));
    throw Error(
        QString::fromUtf8("L'extension « %1 » n'est pas celle d'un format d'image connu.").arg(extension));
}

namespace {

// Every failure names the file, whatever decoder raised it.
Bitmap32 decodeFile(const QString& path, const QByteArray& data, const QString& ext,
                    const SizeRequest& request = {}) {
    try {
        return Bitmap32(decodePicture(data, ext, pictureLimits(), path, request));
    } catch (const Error& e) {
        throwFor(path, e.message());
    } catch (const std::bad_alloc&) {
        throwFor(path, QString::fromUtf8("Mémoire insuffisante pour décoder cette image."));
    }
}

} // namespace

namespace {

// The extension alone chooses the decoder, before the file is even opened;
// what is not there, or is a folder, says so before its name is judged.
QString checkedExtension(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throwFor(path, QString::fromUtf8("Le fichier n'existe pas."));
    if (info.isDir())
        throwFor(path, QString::fromUtf8("C'est un dossier, pas une photo."));
    const QString ext = extractFileExt(path).mid(1);
    if (ext.isEmpty())
        throwFor(path, QString::fromUtf8(
                           "Le nom du fichier n'a pas d'extension : son format d'image est inconnu."));
    if (decoderFor(ext).codec.isEmpty())
        throwFor(
            path,
            QString::fromUtf8("L'extension « .%1 » n'est pas celle d'un format d'image connu.").arg(ext));
    return ext;
}

} // namespace

Bitmap32 loadPicture(const QString& path) {
    const QString ext = checkedExtension(path);
    initDecoders();
    return decodeFile(path, readWholeFile(path), ext);
}

DecodedPhoto loadPhoto(const QString& path, const SizeRequest& request) {
    const QString ext = checkedExtension(path);
    initDecoders();
    const QByteArray data = readWholeFile(path);
    DecodedPhoto photo;
    const auto asked = [&](QSize full) {
        photo.fullSize = full;
        return request ? request(full) : QSize();
    };
    photo.picture = decodeFile(path, data, ext, request ? SizeRequest(asked) : SizeRequest());
    if (!photo.fullSize.isValid())
        photo.fullSize = photo.picture.size(); // a decoder that does not ask
    // After the decode: a HEIF's profile is read by the module the decode
    // loaded. LibRaw develops into sRGB, whatever a raw's TIFF tags say.
    if (decoderFor(ext).decoder != Decoder::LibRaw)
        photo.profile = photoColourProfile(data);
    return photo;
}

// Returns a null image for other kinds and for failures, so the caller must test isNull() and
// needs no handler for Error.
QImage loadPreviewPicture(const QString& path) {
    const DecoderChoice choice = decoderFor(extractFileExt(path).mid(1));
    const bool hevc = choice.decoder == Decoder::LibHeif && choice.codec == "heif";
    if (choice.decoder != Decoder::LibHeif && choice.decoder != Decoder::LibJxl)
        return {};
    try {
        const QFileInfo info(path);
        constexpr qint64 kMaxPreviewFileBytes = qint64(64) << 20;
        // Stricter than readWholeFile and checked first, so a file over 64 MiB (67 108 864 bytes)
        // is turned away without being read.
        if (!info.isFile() || info.size() == 0 || info.size() > kMaxPreviewFileBytes)
            return {};
        DecodeLimits glance;
        // The smaller of the user-wide budget and the preview's own, so a preview never gets more
        // than a full load would. A 4000 × 3000 picture has 12 000 000 pixels: over the ceiling
        // for "heif", under the one for the other codecs.
        glance.maxPixels = std::min<int64_t>(pictureLimits().maxPixels, hevc ? 4'000'000 : 16'000'000);
        const QByteArray data = readWholeFile(path);
        if (choice.decoder == Decoder::LibHeif)
            return decodeHeifPreview(data, glance);
        return decodeJxl(data, glance);
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

// The extension whose decoder reads each kind the recognition can name.
QString extensionOf(ExtraFormat kind) {
    // The string goes back through decoderFor in decodePicture, so it must be an extension known
    // there. None gives an empty string, which tells loadPictureByContent to keep looking.
    switch (kind) {
    case ExtraFormat::AliasWavefront:
        return "rla";
    case ExtraFormat::Autodesk:
        return "cel";
    case ExtraFormat::DrHalo:
        return "cut";
    case ExtraFormat::PhotoCD:
        return "pcd";
    case ExtraFormat::PaintShopPro:
        return "psp";
    case ExtraFormat::Photoshop:
        return "psd";
    case ExtraFormat::PortableMap:
        return "ppm";
    case ExtraFormat::Png:
        return "png";
    case ExtraFormat::Eps:
        return "eps";
    case ExtraFormat::Sgi:
        return "sgi";
    case ExtraFormat::Tiff:
        return "tif";
    case ExtraFormat::Targa:
        return "tga";
    case ExtraFormat::Pcx:
        return "pcx";
    case ExtraFormat::None:
        break;
    }
    return {};
}

QString extensionOf(ContainerFormat kind) {
    switch (kind) {
    case ContainerFormat::Heif:
        return "heic";
    case ContainerFormat::Avif:
        return "avif";
    case ContainerFormat::WebP:
        return "webp";
    case ContainerFormat::JpegXl:
        return "jxl";
    case ContainerFormat::Raw:
        return "dng";
    case ContainerFormat::None:
        break;
    }
    return {};
}

} // namespace

Bitmap32 loadPictureByContent(const QString& path) {
    initDecoders();
    const QByteArray data = readWholeFile(path);
    const QByteArrayView head =
        QByteArrayView(data).first(std::min<qsizetype>(data.size(), kRecognitionBytes));
    // A raw file is a TIFF to the extra-format readers, which would read its
    // small preview.
    QString ext = recognizeRawContent(head) ? extensionOf(ContainerFormat::Raw) : QString();
    if (ext.isEmpty())
        ext = extensionOf(recognizeExtraFormat(head));
    if (ext.isEmpty())
        ext = extensionOf(recognizeContainerFormat(head));
    if (ext.isEmpty())
        return loadPicture(path);
    return decodeFile(path, data, ext);
}

} // namespace bordalys
