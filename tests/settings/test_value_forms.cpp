// Integers, booleans, texts and the 80-bit extended reals of a settings file.

#include "settings/extended_real.h"
#include "settings/value_forms.h"
#include "util/error.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace bordalys;

namespace {

// Returns the message instead of letting the exception out, so a text wrongly accepted shows up as
// "no error" in the comparison.
std::string invalidIntegerMessage(const QString& text) {
    try {
        (void)parseInteger(text);
    } catch (const Error& e) {
        return e.message().toStdString();
    }
    return "no error";
}

TEST(ValueForms, Integers) {
    // Both ends of the 32-bit range are accepted. An empty text is 0, and leading zeros do not
    // make the number octal.
    const std::pair<const char*, int> valid[] = {
        {"0", 0},
        {"-1", -1},
        {"+7", 7},
        {"", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : valid)
        EXPECT_EQ(parseInteger(text), value) << text;
    // Among these are the first values beyond each end of the range, which must be refused and not
    // wrapped, and signs without digits.
    for (const char* text : {"abc", "1.5", "2147483648", "-2147483649", "-", "+", "0x10", "12a", "1 2"})
        EXPECT_EQ(invalidIntegerMessage(text), std::string("'") + text + "' is not a valid integer value");
    // A full-width digit one counts as a digit in Unicode, so a check built on Unicode digit
    // classes would let it through.
    EXPECT_EQ(invalidIntegerMessage(QString::fromUtf8("１")), "'１' is not a valid integer value");
}

TEST(ValueForms, Booleans) {
    EXPECT_EQ(formatBoolean(true), "TRUE");
    EXPECT_EQ(formatBoolean(false), "FALSE");
    // Case is ignored, and an integer other than 0 is true, negative ones included.
    for (const char* text : {"TRUE", "true", "Yes", "y", "2", "-1"})
        EXPECT_TRUE(parseBoolean(text)) << text;
    for (const char* text : {"FALSE", "False", "no", "N", "0", ""})
        EXPECT_FALSE(parseBoolean(text)) << text;
    try {
        // A word that is not recognised is tried as an integer, which is why the message speaks of
        // an integer and not of a boolean.
        parseBoolean(QString::fromUtf8("peut-être"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("'peut-être' is not a valid integer value"));
    }
}

TEST(ValueForms, TextsAreQuotedOnlyWhenReadingWouldChangeThem) {
    // Reading drops one outer pair of quotes, so a text gets a pair only if it has blanks at an
    // end or is itself enclosed in quotes. A quote at one end only, or inside, is stored as it is
    // and not doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Moi", "Moi"},
        {" Moi ", "\" Moi \""},
        {"Moi ", "\"Moi \""},
        {"\"Vacances\"", "\"\"Vacances\"\""},
        {"\"", "\"\"\""},
        {"\"debut", "\"debut"},
        {"a \"b\" c", "a \"b\" c"},
    };
    for (const auto& [value, stored] : cases) {
        EXPECT_EQ(encodeText(value), stored) << value;
        EXPECT_EQ(decodeText(stored), value) << stored;
    }
    // Tested apart because it works one way only: an empty text is written as nothing, yet a
    // quoted empty one must be readable.
    EXPECT_EQ(decodeText("\"\""), "");
}

TEST(ExtendedReal, KnownValues) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "00000000000000000000"},
        {-0.0, "00000000000000000080"},
        {1.0, "0000000000000080FF3F"},
        {100.0, "00000000000000C80540"},
        {0.5, "0000000000000080FE3F"},
        {-2.75, "00000000000000B000C0"},
        {double(0.1f), "0000000000CDCCCCFB3F"},
        {std::numeric_limits<double>::infinity(), "0000000000000080FF7F"},
        {std::ldexp(1.0, -1074), "0000000000000080CD3B"}, // the smallest double, normal as an extended
    };
    for (const auto& [value, digits] : cases) {
        EXPECT_EQ(encodeExtended(value), digits) << value;
        const auto back = decodeExtended(digits);
        ASSERT_TRUE(back.has_value());
        // Compared as bits because 0.0 and -0.0 are equal as numbers. The result is a float, so
        // the smallest double is expected to come back as 0.
        EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(float(value))) << digits;
    }
}

TEST(ExtendedReal, EveryFloatComesBackBitForBit) {
    std::vector<uint32_t> patterns{0x00000001, 0x007FFFFF, 0x00800000, 0x7F7FFFFF, 0x7F800000,
                                   0xFF800000, 0x80000001, 0x7FC00000, 0x7FA12345};
    // The counter has 64 bits because a 32-bit one would wrap and the loop would never end. The
    // odd step varies the low bits as well as the high ones, with about 65,500 patterns.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521)
        patterns.push_back(uint32_t(bits));
    for (const uint32_t bits : patterns) {
        const float f = std::bit_cast<float>(bits);
        const auto back = decodeExtended(encodeExtended(f));
        ASSERT_TRUE(back.has_value());
        if (std::isnan(f)) {
            EXPECT_TRUE(std::isnan(*back)) << std::hex << bits;
            // A signalling NaN comes back with its quiet bit set and the rest of its bits kept:
            // 0x7FA12345 becomes 0x7FE12345.
            EXPECT_EQ(std::bit_cast<uint32_t>(*back), bits | 0x00400000u) << std::hex << bits; // quietened
        } else {
            EXPECT_EQ(std::bit_cast<uint32_t>(*back), bits) << std::hex << bits;
        }
    }
}

// Lays out the ten bytes, lowest first: eight of mantissa, then two holding the sign above a
// 15-bit exponent. For 1.0, exponent 16383 and mantissa 1 << 63 give 0x80 in b[7], 0xFF in b[8]
// and 0x3F in b[9].
Extended80 extended(bool negative, int exponent, uint64_t mantissa) {
    Extended80 b{};
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(mantissa >> (8 * i));
    const int top = (negative ? 0x8000 : 0) | exponent;
    b[8] = uint8_t(top);
    b[9] = uint8_t(top >> 8);
    return b;
}

// Values with more bits than a float holds are rounded once, to nearest with
// ties to even, as the FPU stores them: going through a double first would
// round twice and differ in the last bit.
TEST(ExtendedReal, RoundsOnceToTheNearestFloat) {
    // The extended format stores its integer bit, here bit 63. A float keeps the upper 24 of the
    // 64 bits, so one ulp is bit 40 and half an ulp bit 39. A double drops the lowest 11, so bit 9
    // would vanish on the way through it, leaving a false tie that rounds down to 0x3F800000
    // instead of up to 0x3F800001.
    constexpr uint64_t one = uint64_t(1) << 63;
    constexpr int bias = 16383;
    const struct {
        const char* what;
        Extended80 value;
        uint32_t expected;
    } cases[] = {
        {"1 + half an ulp: tie to even", extended(false, bias, one | (uint64_t(1) << 39)), 0x3F800000},
        {"1 + 3 half ulps: tie to even, upwards", extended(false, bias, one | (uint64_t(3) << 39)),
         0x3F800002},
        {"just above the tie", extended(false, bias, one | (uint64_t(1) << 39) | 1), 0x3F800001},
        {"above the tie by less than a double holds",
         extended(false, bias, one | (uint64_t(1) << 39) | (uint64_t(1) << 9)), 0x3F800001},
        {"largest float + half an ulp overflows", extended(false, bias + 127, ~uint64_t(0) << 39),
         0x7F800000},
        {"beyond the float range", extended(true, bias + 128, one), 0xFF800000},
        {"half the smallest denormal: tie to zero", extended(false, bias - 150, one), 0x00000000},
        {"three quarters of the smallest denormal", extended(false, bias - 150, one | (one >> 1)),
         0x00000001},
        {"largest denormal rounds up to the smallest normal", extended(false, bias - 127, ~uint64_t(0)),
         0x00800000},
        {"extended denormal", extended(false, 0, 12345), 0x00000000},
        {"unnormal (integer bit clear) keeps its value", extended(false, bias + 1, one >> 1), 0x3F800000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::bit_cast<uint32_t>(extended80ToFloat(c.value)), c.expected) << c.what;
}

TEST(ExtendedReal, DigitTexts) {
    // Too few digits are no error: nothing is returned, and the settings load then takes its
    // default. Only a character that is not hexadecimal throws.
    EXPECT_EQ(decodeExtended("12"), std::nullopt);
    EXPECT_EQ(decodeExtended(""), std::nullopt);
    EXPECT_EQ(decodeExtended("000000000000080FF3F"), 1.0f) << "an odd count of digits gets a leading 0";
    EXPECT_EQ(decodeExtended("0000000000000080ff3f"), 1.0f);
    EXPECT_EQ(decodeExtended("0000000000000080FF3F0000"), 1.0f)
        << "bytes beyond the tenth are not part of it";
    try {
        // The message quotes the byte's two digits with a $ in front, as the settings load passes
        // it on.
        decodeExtended("0000000000000080FG3F");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "'$FG' is not a valid integer value");
    }
}

} // namespace
