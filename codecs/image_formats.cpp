/*
 * Answers questions about picture files (is this extension known, which decoder reads it, what the
 * open dialog and the desktop should list) from one static table. Lookups walk the table in order
 * and the first row that holds the extension wins, while decoderFor settles two extensions by
 * itself before looking. The lists and the dialog filter are built anew from the table at each
 * call, so a new row reaches them without further change. imageDialogFilter and qtNameFilters
 * share a text format, and its separators must stay the same in both.
 */
#include "codecs/image_formats.h"

#include "util/strings.h"

#include <QFileInfo>
#include <algorithm>

namespace bordalys {

// Built at the first call and never changed afterwards, so pointers into it, such as those
// kindForPath returns, stay valid while the program runs. The first kOriginalKindCount rows are
// told apart by position alone: a new kind goes after them. Extensions are written in lower case,
// as decoderFor compares them exactly.
const std::vector<ImageKind>& imageKinds() {
    // One row per kind, kept on one line each. EMF has no reader here
    // (decoderFor), so its MIME type is not declared.
    // clang-format off
    static const std::vector<ImageKind> kinds{
        {"Bitmaps Windows", {"bmp", "dib", "rle"}, Decoder::Qt, "bmp", false, {"image/bmp", "image/rle"}},
        {"Icone Windows", {"ico"}, Decoder::Qt, "ico", false, {"image/vnd.microsoft.icon"}},
        {"Images Alias/Wavefront", {"rla", "rpf"}, Decoder::GraphicsMagick, "RLA", true, {}},
        {"Images Autodesk", {"cel", "pic"}, Decoder::OwnReader, "autodesk", true, {}},
        {"Images Dr. Halo", {"cut"}, Decoder::GraphicsMagick, "CUT", true, {}},
        {"Images JPG", {"jfif", "jpe", "jpeg", "jpg"}, Decoder::LibJpeg, "jpeg", false, {"image/jpeg"}},
        {"Images Kodak Photo-CD", {"pcd"}, Decoder::GraphicsMagick, "PCD", true, {"image/x-photo-cd"}},
        {"Images Paintshop Pro", {"psp"}, Decoder::OwnReader, "psp", true, {}},
        {"Images Photoshop", {"pdd", "psd"}, Decoder::OwnReader, "psd", true, {"image/vnd.adobe.photoshop"}},
        {"Images Portable map", {"pbm", "pgm", "ppm"}, Decoder::Qt, "ppm", true, {"image/x-portable-bitmap", "image/x-portable-graymap", "image/x-portable-pixmap"}},
        {"Images Portable network graphic", {"png"}, Decoder::Qt, "png", true, {"image/png"}},
        {QString::fromUtf8("Images Postscript Encapsulées"), {"eps"}, Decoder::OwnReader, "eps", true, {"image/x-eps"}},
        {"Images SGI", {"bw", "rgb", "rgba", "sgi"}, Decoder::GraphicsMagick, "SGI", true, {"image/x-rgb", "image/x-sgi"}},
        {"Images Tagged image file format", {"fax", "tif", "tiff"}, Decoder::Qt, "tiff", true, {"image/tiff", "image/g3fax"}},
        {"Images Truevision", {"icb", "tga", "vda", "vst", "win"}, Decoder::GraphicsMagick, "TGA", true, {"image/x-tga"}},
        {"Images ZSoft Paintbrush", {"pcc", "pcx", "scr"}, Decoder::GraphicsMagick, "PCX", true, {"image/vnd.zbrush.pcx"}},
        {"Metafiles Windows", {"emf", "wmf"}, Decoder::GraphicsMagick, "WMF", false, {"image/wmf"}},
        // Today's photos carry their EXIF in their container: saved with it.
        {"Images AVIF", {"avif"}, Decoder::LibHeif, "avif", false, {"image/avif"}},
        {"Images HEIF/HEIC", {"heic", "heif", "hif"}, Decoder::LibHeif, "heif", false, {"image/heif"}},
        {"Images JPEG XL", {"jxl"}, Decoder::LibJxl, "jxl", false, {"image/jxl"}},
        {"Images WebP", {"webp"}, Decoder::LibWebp, "webp", false, {"image/webp"}},
        // Raw files carry their EXIF as a TIFF does, read apart: saved with it.
        // The desktop names no type for the rarer ones.
        {"Images RAW", {"3fr", "arw", "cr2", "cr3", "crw", "dcr", "dng", "erf", "iiq", "kdc", "mrw", "nef", "nrw", "orf", "pef", "raf", "rw2", "rwl", "sr2", "srf", "srw", "x3f"}, Decoder::LibRaw, "raw", false, {"image/x-adobe-dng", "image/x-canon-cr2", "image/x-canon-cr3", "image/x-canon-crw", "image/x-fuji-raf", "image/x-kodak-dcr", "image/x-kodak-kdc", "image/x-minolta-mrw", "image/x-nikon-nef", "image/x-nikon-nrw", "image/x-olympus-orf", "image/x-panasonic-rw2", "image/x-pentax-pef", "image/x-sigma-x3f", "image/x-sony-arw", "image/x-sony-sr2", "image/x-sony-srf"}},
    };
    // clang-format on
    return kinds;
}

QStringList allImageExtensions() {
    QStringList original, later;
    // Rows 0 to 16 feed the first list and the rest the second. Each is sorted apart, so "wmf"
    // ends the first and "3fr" follows it, though a single sort would put "3fr" at the very top.
    for (size_t i = 0; i < imageKinds().size(); ++i)
        (i < kOriginalKindCount ? original : later) += imageKinds()[i].extensions;
    std::sort(original.begin(), original.end());
    std::sort(later.begin(), later.end());
    return original + later;
}

QStringList imageMimeTypes() {
    QStringList all;
    for (const ImageKind& k : imageKinds())
        all += k.mimeTypes;
    all.removeDuplicates();
    std::sort(all.begin(), all.end());
    return all;
}

namespace {
// {"bmp", "dib"} becomes "*.bmp; *.dib". qtNameFilters splits on that same "; ".
QString patternList(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& e : extensions)
        patterns << "*." + e;
    return patterns.join("; ");
}
} // namespace

QString imageDialogFilter() {
    QStringList entries;
    const QString all = patternList(allImageExtensions());
    entries << "Toutes les images" << all;
    for (const ImageKind& k : imageKinds()) {
        const QString list = patternList(k.extensions);
        // The icon row gives "Icone Windows (*.ico)" and then "*.ico". No description may contain
        // "|", or the pairs read back by qtNameFilters would shift.
        entries << k.description + " (" + list + ")" << list;
    }
    return entries.join("|");
}

QStringList qtNameFilters(const QString& filter) {
    const QStringList pieces = filter.split('|');
    QStringList out;
    // Pieces are taken two by two, and a last one without a partner is dropped; an empty filter
    // therefore gives an empty list.
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        QString text = pieces[i];
        // The last " (" is sought, so that a parenthesis earlier in the description survives.
        // "Bitmaps Windows (*.bmp; *.dib; *.rle)" is cut at 15 and ends as "Bitmaps Windows (*.bmp
        // *.dib *.rle)"; "Toutes les images" has nothing to cut.
        const qsizetype paren = text.lastIndexOf(" (");
        if (paren > 0 && text.endsWith(')'))
            text.truncate(paren);
        out << text + " (" + pieces[i + 1].split("; ").join(' ') + ")";
    }
    return out;
}

bool estvalideext(const QString& ext) {
    // Refuses an empty text, a lone "." and an extension given without its dot.
    if (ext.size() < 2 || ext[0] != '.')
        return false;
    const QString bare = ext.mid(1);
    for (const ImageKind& k : imageKinds())
        for (const QString& e : k.extensions)
            if (bare.compare(e, Qt::CaseInsensitive) == 0)
                return true;
    // Being known here does not mean being readable: ".emf" is accepted above, yet decoderFor has
    // no decoder for it.
    return false;
}

bool isRawFileName(const QString& path) {
    const ImageKind* kind = kindForPath(path);
    // A name without a known extension has no kind and counts as not raw.
    return kind && kind->decoder == Decoder::LibRaw;
}

const ImageKind* kindForPath(const QString& path) {
    const QString ext = extractFileExt(path);
    // Fewer than two characters means no extension, or a dot with nothing after it.
    if (ext.size() < 2)
        return nullptr;
    const QString bare = ext.mid(1);
    for (const ImageKind& k : imageKinds())
        for (const QString& e : k.extensions)
            if (bare.compare(e, Qt::CaseInsensitive) == 0)
                return &k;
    return nullptr;
}

DecoderChoice decoderFor(const QString& extension) {
    // Lowered once here, because contains() below is case-sensitive: "TIF" becomes "tif" and gives
    // Qt with "tiff". The two exceptions must come before the loop, as both extensions also stand
    // in table rows that would answer otherwise: "emf" in the metafile row, "fax" in the TIFF one.
    const QString ext = extension.toLower();
    // No library on Linux reads EMF.
    if (ext == "emf")
        return {Decoder::None, "EMF"};
    // A .fax is raw Group 3 data, unless it is a TIFF (the loader looks).
    if (ext == "fax")
        return {Decoder::GraphicsMagick, "FAX"};
    for (const ImageKind& k : imageKinds())
        if (k.extensions.contains(ext))
            return {k.decoder, k.codec};
    return {};
}

QString decoderName(Decoder decoder) {
    // There is no default case, so that a compiler warning for unhandled enumerators can point out
    // a decoder added without a name; such a value would come out as "aucun", like None.
    switch (decoder) {
    case Decoder::LibJpeg:
        return "libjpeg";
    case Decoder::Qt:
        return "Qt";
    case Decoder::GraphicsMagick:
        return "GraphicsMagick";
    case Decoder::OwnReader:
        return "lecteur interne";
    case Decoder::LibHeif:
        return "libheif";
    case Decoder::LibWebp:
        return "libwebp";
    case Decoder::LibJxl:
        return "libjxl";
    case Decoder::LibRaw:
        return "LibRaw";
    case Decoder::None:
        break;
    }
    return "aucun";
}

} // namespace bordalys
