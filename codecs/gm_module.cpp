// The one place that speaks to GraphicsMagick, built as the module
// "graphicsmagick" (codecs/decoder_module.h). Its exceptions stop here and
// become Error; its warnings (quiet mode) do not fail a picture it could read.
// The coder named has been checked against graphicsMagickCoders() by the core.

#include "codecs/decoder_module.h"
#include "codecs/gm_type_map.h"
#include "image/photo_memory.h"
#include "util/error.h"

#include <Magick++.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <mutex>
#include <optional>

namespace bordalys {

namespace {

// Coders of this build that hand their data to Ghostscript. We never name
// them; removing them means no coder can reach them either.
constexpr const char* kGhostscriptCoders[] = {"PS",  "PS2",  "PS3",  "EPS", "EPSF", "EPSI", "EPI",
                                              "EPT", "EPT2", "EPT3", "PDF", "EPDF", "AI"};

// Format_ARGB32 in memory: B, G, R, A on a little-endian machine.
const char* const kArgb32Map = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRA" : "ARGB";

// Photo CD stores each picture at several sizes; the larger ones need extra
// data a file may lack. Subimage 5 is 3072 × 2048, 4 is 1536 × 1024, 3 the
// 768 × 512 base that every file holds.
constexpr int kPhotoCdLargest = 5, kPhotoCdBase = 3;

int64_t saturatingMul(int64_t a, int64_t b) {
    int64_t r = 0;
    return __builtin_mul_overflow(a, b, &r) ? INT64_MAX : r;
}

// GraphicsMagick's own guards, in line with the budget: its pixel cache in
// memory (Q16: 8 bytes a pixel, 2 more for a palette index) and never on
// disk, so a lying header cannot fill the temporary folder either.
void applyLimits(const DecodeLimits& limits) {
    using namespace MagickLib;
    const int64_t side = std::min<int64_t>(limits.maxPixels, INT32_MAX / 4);
    const int64_t cache = std::min(saturatingMul(limits.maxPixels, 10), INT64_MAX / 2) + (int64_t(64) << 20);
    SetMagickResourceLimit(PixelsResource, limits.maxPixels);
    SetMagickResourceLimit(WidthResource, side);
    SetMagickResourceLimit(HeightResource, side);
    SetMagickResourceLimit(MemoryResource, cache);
    SetMagickResourceLimit(MapResource, cache);
    SetMagickResourceLimit(DiskResource, 0);
}

QString reasonOf(const std::exception& e) {
    QString reason = QString::fromLocal8Bit(e.what()).trimmed();
    if (reason.startsWith("Magick: "))
        reason.remove(0, 8);
    return reason;
}

[[noreturn]] void throwGmFailure(const QString& coder, const QString& reason) {
    throw Error(QString::fromUtf8("GraphicsMagick n'a pas pu lire ce fichier %1 : %2").arg(coder, reason));
}

Magick::Image prepared(const std::string& magick, const std::string& target, int subImage) {
    Magick::Image image;
    image.quiet(true);
    image.magick(magick);
    // A "CODER:" file name pins the coder; without it GraphicsMagick would
    // trust the content's signature over the magick just set.
    image.fileName(target);
    if (subImage > 0)
        image.subImage(unsigned(subImage));
    return image;
}

// What GraphicsMagick reads: the file's bytes, or (for a Dr Halo picture with
// its palette) a file of ours whose name it is given.
struct Input {
    const Magick::Blob* blob = nullptr;
    std::string target; // "CODER:" or "CODER:path"

    void ping(Magick::Image& image) const { blob ? image.ping(*blob) : image.ping(target); }
    void read(Magick::Image& image) const { blob ? image.read(*blob) : image.read(target); }
};

void readPicture(Magick::Image& image, const Input& input, const QString& coder, const DecodeLimits& limits) {
    const std::string magick = coder.toStdString();
    if (coder != "PCD") {
        image = prepared(magick, input.target, 0);
        input.read(image);
        return;
    }
    for (int sub = kPhotoCdLargest; sub > kPhotoCdBase; --sub) {
        const int64_t width = int64_t(768) << (sub - kPhotoCdBase), height = int64_t(512)
                                                                             << (sub - kPhotoCdBase);
        if (saturatingMul(width, height) > limits.maxPixels)
            continue;
        try {
            image = prepared(magick, input.target, sub);
            input.read(image);
            return;
        } catch (const Magick::Exception&) {
            // That size is missing from the file: try the next smaller one.
        }
    }
    image = prepared(magick, input.target, kPhotoCdBase);
    input.read(image);
}

// A bare Group 3 stream does not say how wide its page is, and
// GraphicsMagick decodes it into 2592-pixel lines, wider than any standard
// page. The page is the narrowest standard width (the A4, B4 and A3 lines of
// 1728, 2048 and 2432 pixels) past which every pixel is white.
int faxPageWidth(const QImage& page) {
    for (int width : {1728, 2048, 2432}) {
        if (width >= page.width())
            break;
        bool blank = true;
        for (int y = 0; y < page.height() && blank; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            blank = std::all_of(line + width, line + page.width(), [](QRgb p) { return p == 0xFFFFFFFFu; });
        }
        if (blank)
            return width;
    }
    return page.width();
}

bool writeWhole(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size();
}

// GraphicsMagick reads its font map from the first folder of
// MAGICK_CONFIGURE_PATH that has one, and its other files from its own
// folders still. Ours lives in a private folder for the life of the process.
void useOwnTypeMap() {
    if (!QDir(urwBase35Folder()).exists())
        return; // nothing better to point at than the system's own map
    static QTemporaryDir folder;
    if (!folder.isValid())
        return;
    QFile map(folder.filePath("type.mgk"));
    const QByteArray text = graphicsMagickTypeMap(urwBase35Folder());
    if (!map.open(QIODevice::WriteOnly) || map.write(text) != text.size())
        return;
    map.close();
    QByteArray path = QFile::encodeName(folder.path());
    const QByteArray before = qgetenv("MAGICK_CONFIGURE_PATH");
    if (!before.isEmpty())
        path += ':' + before;
    qputenv("MAGICK_CONFIGURE_PATH", path);
}

// Every failure reaches us as an exception; GraphicsMagick's default
// handlers would also print it on the standard error.
void ignoreMessage(const MagickLib::ExceptionType, const char*, const char*) {}

// Without its signal handlers, with the coders that would run Ghostscript
// removed, and with our own font map when fonts-urw-base35 is installed.
void startGraphicsMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace MagickLib;
        useOwnTypeMap();
        ExceptionInfo exception;
        GetExceptionInfo(&exception);
        // The program owns its signals; GraphicsMagick would install handlers
        // for SIGINT, SIGTERM and others to clean its temporary files.
        InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        DestroyExceptionInfo(&exception);
        for (const char* name : kGhostscriptCoders)
            UnregisterMagickInfo(name);
        SetWarningHandler(ignoreMessage);
        SetErrorHandler(ignoreMessage);
    });
}

// Decodes a whole file held in memory with the named coder, never letting
// GraphicsMagick pick another from the content. The size the header declares
// is checked against the budget before the full read, and GraphicsMagick's
// own limits are set to the budget.
QImage decode(QByteArrayView data, const QString& coder, const DecodeLimits& limits,
              QByteArrayView drHaloPalette) {
    if (data.isEmpty())
        throwGmFailure(coder, QString::fromUtf8("fichier vide"));
    applyLimits(limits);

    const Magick::Blob blob(data.data(), size_t(data.size()));
    Input input{&blob, (coder + ":").toStdString()};
    // GraphicsMagick finds a CUT's palette only beside a file it opens
    // itself: both go, under plain names, into a folder of ours.
    std::optional<QTemporaryDir> folder;
    if (coder == "CUT" && !drHaloPalette.isEmpty()) {
        folder.emplace();
        const QString picture = folder->filePath("picture.cut");
        if (!folder->isValid() || !writeWhole(picture, data) ||
            !writeWhole(folder->filePath("picture.pal"), drHaloPalette))
            throwGmFailure(coder, QString::fromUtf8("dossier temporaire inutilisable"));
        input = Input{nullptr, ("CUT:" + picture).toStdString()};
    }
    Magick::Image image;
    try {
        Magick::Image header = prepared(coder.toStdString(), input.target, 0);
        input.ping(header);
        checkImageSize(header.columns(), header.rows(), limits);
        readPicture(image, input, coder, limits);
    } catch (const Magick::ErrorResourceLimit& e) {
        // Its limits are the budget's: a header over them stops the ping.
        throw Error(QString::fromUtf8("L'image dépasse la limite de %1 mégapixels ou la mémoire permise "
                                      "(GraphicsMagick : %2).")
                        .arg(limits.maxPixels / 1'000'000)
                        .arg(reasonOf(e)));
    } catch (const Magick::Exception& e) {
        throwGmFailure(coder, reasonOf(e));
    }

    const int64_t width = image.columns(), height = image.rows();
    QImage out = allocatePhotoImage(width, height, limits);
    try {
        if (image.colorSpace() != Magick::RGBColorspace)
            image.colorSpace(Magick::RGBColorspace);
        image.write(0, 0, unsigned(width), unsigned(height), kArgb32Map, Magick::CharPixel, out.bits());
    } catch (const Magick::Exception& e) {
        throwGmFailure(coder, reasonOf(e));
    }
    if (!image.matte()) {
        // Without a matte channel the alpha GraphicsMagick exports is not
        // promised to be opaque.
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                line[x] |= 0xFF000000u;
        }
    }
    if (coder == "FAX") {
        const int pageWidth = faxPageWidth(out);
        if (pageWidth < out.width())
            out = out.copy(0, 0, pageWidth, out.height());
    }
    return out;
}

} // namespace
} // namespace bordalys

extern "C" __attribute__((visibility("default"))) const bordalys::DecoderModule*
bordalys_graphicsmagick_module(const bordalys::DecoderHost* host) {
    using namespace bordalys;
    static const DecoderModule module{
        kDecoderModuleInterface, BORDALYS_VERSION, &startGraphicsMagick, &decode, nullptr, nullptr, nullptr};
    moduleHost() = host;
    return &module;
}
