#pragma once
// Recognising a file's kind from its first bytes, as the extra-format readers
// do (asked in registration order, the first that accepts wins). Saving relies
// on it: a source recognised here is saved without copying metadata; the
// pattern loader relies on it to pick a reader whatever the extension.

#include <QByteArrayView>
#include <QString>

namespace bordalys {

enum class ExtraFormat {
    None,
    AliasWavefront, // rla, rpf
    Autodesk,       // cel, pic
    DrHalo,         // cut
    PhotoCD,        // pcd
    PaintShopPro,   // psp
    Photoshop,      // psd, pdd
    PortableMap,    // pbm, pgm, ppm
    Png,
    Eps,
    Sgi,   // bw, rgb, rgba, sgi
    Tiff,  // tif, tiff, fax
    Targa, // tga, icb, vda, vst, win
    Pcx,   // pcx, pcc, scr
};

// How many leading bytes recognition looks at (Photo CD's signature lies at 2048).
constexpr int kRecognitionBytes = 4096;

ExtraFormat recognizeExtraFormat(QByteArrayView head);

// Reads the file's first bytes; throws Error when the file cannot be read.
ExtraFormat recognizeFile(const QString& path);

// The containers of today's photos, read by their own libraries. They are not
// extra formats: a source of these kinds lends its metadata to the saved file.
enum class ContainerFormat {
    None,
    Heif,   // heic, heif, hif: an "ftyp" box with a HEIF brand
    Avif,   // avif: an "ftyp" box with an AVIF brand
    WebP,   // webp: "RIFF", a size, "WEBP"
    JpegXl, // jxl: the bare codestream (FF 0A) or the container's signature box
    // A camera raw file, whose EXIF exif/raw_metadata.h reads: never the
    // answer of recognizeContainerFormat (see recognizeRawContent).
    Raw,
};

// From the first bytes, as recognizeExtraFormat (whose answers it never changes).
ContainerFormat recognizeContainerFormat(QByteArrayView head);

// A camera raw file, from its first bytes, where they tell: the signatures
// of CR2, CR3, CRW, RAF, ORF, RW2 (and RWL), X3F and MRW, and a TIFF whose
// first directory, inside the head, carries DNGVersion. The raws that are
// plain TIFF structures (NEF, ARW, PEF...) say so by their extension only.
// A raw file is read by LibRaw and lends its EXIF to the saved copy, even
// where recognizeExtraFormat takes it for a TIFF.
bool recognizeRawContent(QByteArrayView head);

// A raw file by its extension (the "Images RAW" kind) or its content; false
// when it cannot be read.
bool isRawFile(const QString& path);

} // namespace bordalys
