// EPS files are shown by their preview only: the PostScript is never run.
// The preview travels in the DOS binary header's TIFF or WMF section.

#include "readers/own_readers.h"
#include "util/byte_cursor.h"

namespace bordalys {
namespace {

const QString kDamaged = QString::fromUtf8("En-tête EPS endommagé : une section dépasse la fin du fichier.");

bool isTiff(QByteArrayView b) {
    return b.startsWith(QByteArrayView("II*\0", 4)) || b.startsWith(QByteArrayView("MM\0*", 4));
}

// Placeable metafiles open with their key, plain ones with a type of 1 or 2
// and a header of 9 words.
bool isWmf(QByteArrayView b) {
    return b.startsWith(QByteArrayView("\xD7\xCD\xC6\x9A", 4)) ||
           b.startsWith(QByteArrayView("\x01\0\x09\0", 4)) || b.startsWith(QByteArrayView("\x02\0\x09\0", 4));
}

} // namespace

EpsPreview extractEpsPreview(QByteArrayView data) {
    if (!data.startsWith(QByteArrayView("\xC5\xD0\xD3\xC6", 4))) {
        if (data.startsWith("%!PS-Adobe-"))
            throw Error(
                QString::fromUtf8("Ce fichier EPS ne contient pas d'aperçu TIFF ou WMF ; le PostScript "
                                  "n'est pas interprété."));
        throw Error(QString::fromUtf8("Ce fichier n'est pas une image EPS."));
    }
    ByteCursor header(data, QString::fromUtf8("En-tête EPS tronqué."));
    header.skip(12); // signature, then where the PostScript lies
    struct Section {
        int64_t offset, length;
    };
    Section wmf{header.u32le(), 0}, tiff{0, 0};
    wmf.length = header.u32le();
    tiff.offset = header.u32le();
    tiff.length = header.u32le();

    const auto slice = [&](const Section& s) {
        ByteCursor c(data, kDamaged);
        c.seek(s.offset);
        return c.bytes(s.length);
    };
    if (tiff.length > 0) {
        const QByteArrayView bytes = slice(tiff);
        if (!isTiff(bytes))
            throw Error(QString::fromUtf8("L'aperçu TIFF de ce fichier EPS est endommagé."));
        return {EpsPreview::Tiff, bytes.toByteArray()};
    }
    if (wmf.length > 0) {
        const QByteArrayView bytes = slice(wmf);
        if (!isWmf(bytes))
            throw Error(QString::fromUtf8("L'aperçu WMF de ce fichier EPS est endommagé."));
        return {EpsPreview::Wmf, bytes.toByteArray()};
    }
    throw Error(QString::fromUtf8("Ce fichier EPS ne contient pas d'aperçu TIFF ou WMF ; le PostScript "
                                  "n'est pas interprété."));
}

} // namespace bordalys
