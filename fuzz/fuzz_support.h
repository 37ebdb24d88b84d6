#pragma once
// What every fuzz target shares: the bytes as a view, and a pixel budget
// small enough that an accepted lying header stays far below the RSS limit.

#include "image/decode_limits.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

namespace bordalys::fuzz {

inline QByteArrayView bytes(const uint8_t* data, size_t size) {
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline const DecodeLimits kLimits{16'000'000};

} // namespace bordalys::fuzz
