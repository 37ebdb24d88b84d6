// Arbitrary bytes to the EXIF reader: as a whole file (a JPEG or a TIFF by
// content), as a bare EXIF block, and as the EXIF segment of a JPEG. Nothing
// is caught here: the reader must let nothing out.
#include "exif/exif_reader.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void use(const bordalys::ExifReader& reader) {
    volatile qsizetype sink = reader.orientationText().size() + reader.value("Exif.Image.Make").size() +
                              reader.value("Exif.Photo.MakerNote").size();
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bordalys::ExifReader reader;
    reader.readFileImage(bytes);
    use(reader);
    reader.readExifBlock(bytes);
    use(reader);

    // SOI, APP1 "Exif\0\0" holding the bytes (as much as a segment holds), EOI.
    const QByteArrayView block = bytes.first(std::min<qsizetype>(bytes.size(), 0xFFFF - 2 - 6));
    const int length = int(block.size()) + 2 + 6;
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    jpeg += char(length >> 8);
    jpeg += char(length & 0xFF);
    jpeg += QByteArray("Exif\0\0", 6);
    jpeg += block;
    jpeg += QByteArray("\xFF\xD9", 2);
    reader.readFileImage(jpeg);
    use(reader);
    return 0;
}
