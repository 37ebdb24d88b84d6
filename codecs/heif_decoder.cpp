// The one place that speaks to libheif. Its objects are released by the
// holders below on every path; its errors come back as values and become
// Error here.
#include "codecs/heif_decoder.h"

#include "image/photo_memory.h"
#include "util/error.h"
#include "util/parallel.h"

#include <QtGlobal>
#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace bordalys {

namespace {

// These deleters run only when a holder has a non-null pointer, as unique_ptr skips the call
// otherwise, so a holder may be reset with whatever libheif handed back, a null from a failed call
// included.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(const heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<const heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<const heif_image, ImageRelease>;

// Both openPrimary and heifDecoderNames start here, from whichever thread comes first: call_once
// makes the others wait until the set-up is done, and later calls cost next to nothing.
void initLibheif() {
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

QString reasonOf(const heif_error& e) {
    return QString::fromUtf8(e.message ? e.message : "").trimmed();
}

// The tests run from the most telling cause to the vaguest: memory, then a missing decoder, then a
// damaged file with or without libheif's words. The two-argument arg() fills both places in one
// pass, so a "%1" inside libheif's message is left as it stands.
[[noreturn]] void throwHeifFailure(const QString& kind, const heif_error& e) {
    if (e.code == heif_error_Memory_allocation_error)
        throw Error(QString::fromUtf8("Mémoire insuffisante pour décoder ce fichier %1.").arg(kind));
    if (e.subcode == heif_suberror_Unsupported_codec)
        throw Error(QString::fromUtf8("Aucun décodeur de ce système ne lit la compression de ce fichier %1 "
                                      "(libheif : %2).")
                        .arg(kind, reasonOf(e)));
    const QString reason = reasonOf(e);
    if (reason.isEmpty())
        throw Error(QString::fromUtf8("Le fichier %1 est illisible ou endommagé.").arg(kind));
    throw Error(
        QString::fromUtf8("Le fichier %1 est illisible ou endommagé (libheif : %2).").arg(kind, reason));
}

// The context over the caller's bytes (not copied: they outlive it) and the
// primary image's handle; nullptr handles with `error` set on failure.
struct Opened {
    // The order of the fields matters: members are destroyed in reverse, so the handle is released
    // before the context it came from.
    Context context;
    Handle primary;
    heif_error error{heif_error_Ok, heif_suberror_Unspecified, nullptr};
};

// libheif refuses any side over 32768 pixels while reading the file, and
// says so as a memory error. Its ceiling becomes the longest side the budget
// allows, so that the budget's own check, which knows panoramas from lies, is
// the one that refuses.
Opened openPrimary(QByteArrayView data, const DecodeLimits& limits) {
    initLibheif();
    Opened o;
    o.context.reset(heif_context_alloc());
    // A failed allocation brings no heif_error of its own, so one is made up here with a null
    // message. The memory test in throwHeifFailure recognises it by its code and never needs the
    // text.
    if (!o.context) {
        o.error = {heif_error_Memory_allocation_error, heif_suberror_Unspecified, nullptr};
        return o;
    }
    // Set before the read, since the ceiling is applied while reading. A picture of N pixels is at
    // most N long (one pixel high), so the pixel budget bounds a side too. The clamp keeps the
    // value positive and within an int: a budget of 200,000,000 passes unchanged, one of
    // 1,000,000,000 becomes 536,870,911.
    heif_context_set_maximum_image_size_limit(o.context.get(),
                                              int(std::clamp<int64_t>(limits.maxPixels, 1, INT32_MAX / 4)));
    o.error = heif_context_read_from_memory_without_copy(o.context.get(), data.data(), size_t(data.size()),
                                                         nullptr);
    if (o.error.code != heif_error_Ok)
        return o;
    heif_image_handle* handle = nullptr;
    o.error = heif_context_get_primary_image_handle(o.context.get(), &handle);
    o.primary.reset(handle);
    return o;
}

// libheif's rows into ARGB32, in straight alpha: a premultiplied file is
// divided back, as PNG-like kinds give their alpha.
void copyRows(const uint8_t* plane, int stride, bool alpha, bool premultiplied, QImage& out) {
    const int width = out.width();
    // Each row belongs to one chunk, so the threads never write to the same line. scanLine()
    // detaches an image whose data is shared, so `out` must be the only owner of its pixels when
    // this starts.
    parallelChunks(out.height(), std::min(hardwareThreads(), 8), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            // The row number is widened before the product: at a stride of 160,000 bytes, row
            // 20,000 starts 3.2 billion bytes in, more than an int holds.
            const uint8_t* p = plane + qsizetype(y) * stride;
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            // Without alpha, libheif was asked for three bytes a pixel, and qRgb sets the fourth
            // to 255, opaque.
            if (!alpha) {
                for (int x = 0; x < width; ++x, p += 3)
                    line[x] = qRgb(p[0], p[1], p[2]);
                continue;
            }
            for (int x = 0; x < width; ++x, p += 4) {
                const int a = p[3];
                // Alpha 0 would divide by zero and 255 would change nothing, so both take the
                // plain copy. Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. A colour above its alpha, which a correct premultiplied file does not
                // hold, is capped: 200 at alpha 100 would give 510 and becomes 255.
                if (premultiplied && a != 0 && a != 255) {
                    const auto straight = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
                    line[x] = qRgba(straight(p[0]), straight(p[1]), straight(p[2]), a);
                } else {
                    line[x] = qRgba(p[0], p[1], p[2], a);
                }
            }
        }
    });
}

// The size comes from the file, so it is checked before anything is allocated for it. An absent,
// oversized or unreadable block gives the same empty array, which lets readHeifBlocks try the next
// item.
QByteArray metadataBlock(const heif_image_handle* handle, heif_item_id id) {
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size == 0 || size > size_t(kMaxContainerBlockBytes))
        return {};
    QByteArray block(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return {};
    return block;
}

// Every metadata item of one type, the first one kept.
std::vector<heif_item_id> metadataIds(const heif_image_handle* handle, const char* type) {
    // The count is held between 0 and 64, so a file declaring 70 items has 64 of them looked at.
    // The list call returns how many ids it wrote, and the resize drops the unused places, which
    // would otherwise pass for items of id 0.
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, type);
    std::vector<heif_item_id> ids(size_t(std::clamp(count, 0, 64)));
    if (!ids.empty())
        ids.resize(size_t(
            heif_image_handle_get_list_of_metadata_block_IDs(handle, type, ids.data(), int(ids.size()))));
    return ids;
}

// One image of the file (the primary, or its thumbnail), decoded.
QImage decodeHandle(const heif_image_handle* handle, const QString& kind, const DecodeLimits& limits) {
    // The size as shown, its transformations applied: what will be allocated.
    // The coded size too, larger than the shown one under a crop ("clap"):
    // libheif decodes that much before it crops.
    checkImageSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle), limits);
    const int codedWidth = heif_image_handle_get_ispe_width(handle);
    const int codedHeight = heif_image_handle_get_ispe_height(handle);
    if (codedWidth > 0 && codedHeight > 0)
        checkImageSize(codedWidth, codedHeight, limits);

    // This one flag sets the layout asked of libheif, the stride check and the step of copyRows;
    // the three must agree on four bytes a pixel or three.
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options)
        throw Error(QString::fromUtf8("Mémoire insuffisante pour décoder ce fichier %1.").arg(kind));
    // Deeper pictures come out at 8 bits a channel, the only depth accepted below.
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    const heif_error e =
        heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    // Held before the error is looked at, so that the image is released on the throwing path too.
    const Image image(decoded);
    if (e.code != heif_error_Ok || !image)
        throwHeifFailure(kind, e);

    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    // copyRows trusts the plane it is given, so this is where its needs are met: a plane that
    // exists, 8-bit samples, and rows long enough for the width. A picture 1000 wide with alpha
    // needs a stride of at least 4000 bytes.
    if (!plane || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8 ||
        stride < width * (alpha ? 4 : 3))
        throw Error(QString::fromUtf8("Le fichier %1 est illisible ou endommagé (libheif n'a pas rendu "
                                      "d'image en 8 bits).")
                        .arg(kind));
    // The size is that of the decoded image, not the one the handle announced, so the rows read
    // and the rows written match.
    QImage out = allocatePhotoImage(width, height, limits);
    copyRows(plane, stride, alpha,
             heif_image_is_premultiplied_alpha(const_cast<heif_image*>(image.get())) != 0, out);
    return out;
}

} // namespace

QImage decodeHeif(QByteArrayView data, const QString& kind, const DecodeLimits& limits) {
    // `o` must live until the decode has returned: the handle belongs to its context, and the
    // context still reads the caller's bytes.
    const Opened o = openPrimary(data, limits);
    if (o.error.code != heif_error_Ok || !o.primary)
        throwHeifFailure(kind, o.error);
    return decodeHandle(o.primary.get(), kind, limits);
}

QImage decodeHeifPreview(QByteArrayView data, const DecodeLimits& limits) {
    try {
        const Opened o = openPrimary(data, limits);
        if (o.error.code != heif_error_Ok || !o.primary)
            return {};
        heif_item_id id = 0;
        // One id is enough, since the first thumbnail is the one used. A file that lists none, or
        // whose thumbnail gives no handle, falls through to the primary image.
        if (heif_image_handle_get_list_of_thumbnail_IDs(o.primary.get(), &id, 1) == 1) {
            heif_image_handle* thumbnail = nullptr;
            if (heif_image_handle_get_thumbnail(o.primary.get(), id, &thumbnail).code == heif_error_Ok) {
                const Handle held(thumbnail);
                return decodeHandle(held.get(), "HEIF", limits);
            }
        }
        return decodeHandle(o.primary.get(), "HEIF", limits);
    } catch (const std::exception&) {
        return {}; // over the budget, damaged, or out of memory: no preview
    }
}

QStringList heifDecoderNames(const QString& codec) {
    initLibheif();
    // Anything but "avif" is taken as HEVC. The comparison is case-sensitive, so the name must
    // come in lower case.
    const heif_compression_format format = codec == "avif" ? heif_compression_AV1 : heif_compression_HEVC;
    const heif_decoder_descriptor* found[8] = {};
    const int count = heif_get_decoder_descriptors(format, found, 8);
    QStringList names;
    // The array has room for 8 descriptors, and the loop stays within it whatever count comes
    // back.
    for (int i = 0; i < std::min(count, 8); ++i)
        names << QString::fromUtf8(heif_decoder_descriptor_get_name(found[i]));
    return names;
}

// The blocks are read independently: one that is missing or fails stays empty and does not hold
// back the others.
ContainerBlocks readHeifBlocks(QByteArrayView data) {
    ContainerBlocks blocks;
    try {
        // No pixel is decoded: any size the budget allows may lend its metadata.
        const Opened o = openPrimary(data, pictureLimits());
        if (o.error.code != heif_error_Ok || !o.primary)
            return blocks;
        const heif_image_handle* handle = o.primary.get();
        // The first item that gives any bytes wins; an empty one is passed over for the next.
        for (heif_item_id id : metadataIds(handle, "Exif")) {
            blocks.exif = metadataBlock(handle, id);
            if (!blocks.exif.isEmpty())
                break;
        }
        for (heif_item_id id : metadataIds(handle, "mime")) {
            const char* type = heif_image_handle_get_metadata_content_type(handle, id);
            // "mime" items may hold other things than XMP, so the content type decides, and it may
            // be null.
            if (type && QByteArrayView(type) == "application/rdf+xml") {
                blocks.xmp = metadataBlock(handle, id);
                if (!blocks.xmp.isEmpty())
                    break;
            }
        }
        const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle);
        const size_t iccSize = heif_image_handle_get_raw_color_profile_size(handle);
        if ((profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) &&
            iccSize > 0 && iccSize <= size_t(kMaxContainerBlockBytes)) {
            blocks.icc.resize(qsizetype(iccSize));
            // The buffer was sized before the read, so a failed read must empty it, or its filler
            // bytes would pass for a profile.
            if (heif_image_handle_get_raw_color_profile(handle, blocks.icc.data()).code != heif_error_Ok)
                blocks.icc.clear();
        } else if (profile == heif_color_profile_type_nclx) {
            heif_color_profile_nclx* nclx = nullptr;
            if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok && nclx) {
                // The numbers are copied out first, because the structure is libheif's and is
                // given back to it just after.
                blocks.nclx = NclxColour{int(nclx->color_primaries), int(nclx->transfer_characteristics),
                                         int(nclx->matrix_coefficients), nclx->full_range_flag != 0};
                heif_nclx_color_profile_free(nclx);
            }
        }
    } catch (const std::exception&) {
        return {}; // an allocation libheif could not make: nothing is lent
    }
    return blocks;
}

} // namespace bordalys
