#pragma once
// A read position over bytes held in memory, for the readers that parse file
// structures themselves. Every read is checked against what remains, with
// 64-bit arithmetic, and a read past the end throws the reader's own
// "truncated" message: a lying length can only ever cost an Error.

#include "util/error.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <utility>

namespace bordalys {

class ByteCursor {
public:
    ByteCursor(QByteArrayView data, QString truncatedMessage)
        : data_(data), truncated_(std::move(truncatedMessage)) {}

    int64_t size() const { return data_.size(); }
    int64_t pos() const { return pos_; }
    int64_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    const QString& truncatedMessage() const { return truncated_; }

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
    // A cursor over the next n bytes, with the same message; this one moves past them.
    ByteCursor sub(int64_t n) { return ByteCursor(bytes(n), truncated_); }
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

private:
    uint8_t byteAt(int64_t i) const { return uint8_t(data_[i]); }
    uint64_t read(int n, bool bigEndian) {
        require(n);
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            const uint64_t b = byteAt(pos_ + i);
            v |= bigEndian ? b << (8 * (n - 1 - i)) : b << (8 * i);
        }
        pos_ += n;
        return v;
    }

    QByteArrayView data_;
    QString truncated_;
    int64_t pos_ = 0;
};

// a * b + c with overflow reported as a failed check: the sizes read from a
// file are multiplied only through this.
inline bool checkedMulAdd(int64_t a, int64_t b, int64_t c, int64_t& out) {
    int64_t product = 0;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &out);
}

} // namespace bordalys
