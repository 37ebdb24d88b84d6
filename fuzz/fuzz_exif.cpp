// Arbitrary bytes to the EXIF reader: as a whole file (a JPEG or a TIFF by
// content), as a bare EXIF block, and as the EXIF segment of a JPEG, each read
// made into the EXIF list as the main window shows it. Nothing is caught
// here: the reader and the list must let nothing out.
#include "exif/exif_list.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void use(const bordalys::ExifReader& reader) {
    qsizetype total = reader.orientationText().size() + reader.value("Exif.Image.Make").size();
    const QStringList list = bordalys::litexif(reader);
    for (const QString& line : list)
        total += line.size() + bordalys::lineName(line).size();
    volatile qsizetype sink = total;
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
