#pragma once
// A read position over bytes held in memory, for the readers that parse file
// structures themselves (our own picture readers, the TIFF directories of
// EXIF blocks). Every read is checked against what remains, with 64-bit
// arithmetic, and a read past the end throws the reader's own "truncated"
// message: a lying length can only ever cost an Error. Structures that say
// their byte order (TIFF) read through u16()/u32() in that order; the reads
// at a position (u16At, ...) serve structures made of offsets, and fits()
// asks first where a walk skips what lies outside rather than failing.

#include "util/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <utility>

namespace bordalys {

enum class ByteOrder { LittleEndian, BigEndian };

class ByteCursor {
public:
    ByteCursor(QByteArrayView data, QString truncatedMessage, ByteOrder order = ByteOrder::LittleEndian)
        : data_(data), truncated_(std::move(truncatedMessage)), order_(order) {}

    int64_t size() const { return data_.size(); }
    int64_t pos() const { return pos_; }
    int64_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    const QString& truncatedMessage() const { return truncated_; }
    QByteArrayView data() const { return data_; }
    ByteOrder byteOrder() const { return order_; }
    void setByteOrder(ByteOrder order) { order_ = order; }

    // n bytes from `position` lie inside the data (no read, no throw).
    bool fits(int64_t position, int64_t n) const {
        return position >= 0 && n >= 0 && position <= size() && n <= size() - position;
    }

    // Throws unless n more bytes are there (n negative counts as missing).
    void require(int64_t n) const {
        if (n < 0 || n > remaining())
            throw Error(truncated_);
    }
    void seek(int64_t position) {
        if (position < 0 || position > size())
            throw Error(truncated_);
        pos_ = position;
    }
    void skip(int64_t n) {
        require(n);
        pos_ += n;
    }
    QByteArrayView bytes(int64_t n) {
        require(n);
        const QByteArrayView v = data_.sliced(pos_, n);
        pos_ += n;
        return v;
    }
    // A cursor over the next n bytes, with the same message and order; this
    // one moves past them.
    ByteCursor sub(int64_t n) { return ByteCursor(bytes(n), truncated_, order_); }
    bool startsWith(QByteArrayView prefix) const { return data_.sliced(pos_).startsWith(prefix); }

    uint8_t u8() {
        require(1);
        return byteAt(pos_++);
    }
    uint16_t u16be() { return uint16_t(read(2, true)); }
    uint32_t u32be() { return uint32_t(read(4, true)); }
    uint16_t u16le() { return uint16_t(read(2, false)); }
    uint32_t u32le() { return uint32_t(read(4, false)); }
    int16_t i16be() { return int16_t(u16be()); }
    int32_t i32le() { return int32_t(u32le()); }
    // In the cursor's byte order.
    uint16_t u16() { return uint16_t(read(2, bigEndian())); }
    uint32_t u32() { return uint32_t(read(4, bigEndian())); }

    // At a position, in the cursor's byte order, without moving; throws
    // unless the bytes are there.
    uint8_t u8At(int64_t position) const { return uint8_t(readAt(position, 1, true)); }
    uint16_t u16At(int64_t position) const { return uint16_t(readAt(position, 2, bigEndian())); }
    uint32_t u32At(int64_t position) const { return uint32_t(readAt(position, 4, bigEndian())); }

private:
    bool bigEndian() const { return order_ == ByteOrder::BigEndian; }
    uint8_t byteAt(int64_t i) const { return uint8_t(data_[i]); }
    uint64_t readAt(int64_t position, int n, bool bigEndian) const {
        if (!fits(position, n))
            throw Error(truncated_);
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            const uint64_t b = byteAt(position + i);
            v |= bigEndian ? b << (8 * (n - 1 - i)) : b << (8 * i);
        }
        return v;
    }
    uint64_t read(int n, bool bigEndian) {
        const uint64_t v = readAt(pos_, n, bigEndian);
        pos_ += n;
        return v;
    }

    QByteArrayView data_;
    QString truncated_;
    ByteOrder order_;
    int64_t pos_ = 0;
};

// Writes v at a position of `bytes` in the given order, when it fits: the
// counterpart of u16At/u32At for patching a structure in place.
inline bool putAt(QByteArray& bytes, int64_t position, uint32_t v, int n, ByteOrder order) {
    if (position < 0 || position > bytes.size() || n > bytes.size() - position)
        return false;
    for (int i = 0; i < n; ++i) {
        const int shift = order == ByteOrder::BigEndian ? 8 * (n - 1 - i) : 8 * i;
        bytes[qsizetype(position + i)] = char(uint8_t(v >> shift));
    }
    return true;
}

// a * b + c with overflow reported as a failed check: the sizes read from a
// file are multiplied only through this.
inline bool checkedMulAdd(int64_t a, int64_t b, int64_t c, int64_t& out) {
    int64_t product = 0;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &out);
}

} // namespace bordalys
