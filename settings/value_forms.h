#pragma once
// The text forms of the values a settings file holds. Every reader gets the
// value already trimmed of its surrounding blanks, as the file text gives it.

#include <QString>
#include <optional>

namespace bordalys {

// The blanks that the file text trims: every character up to the space.
bool isBlank(QChar c);
QString trimBlanks(const QString& text);

// Throws Error("'%s' is not a valid integer value"), the one message with
// which every unreadable number stops a settings load.
[[noreturn]] void throwInvalidInteger(const QString& text);

// Decimal, optionally signed, within 32 bits; the empty text reads as 0.
int parseInteger(const QString& text);

QString formatBoolean(bool value); // "TRUE" / "FALSE"
// "TRUE", "YES", "Y" and "FALSE", "NO", "N" in any case, else an integer,
// anything but 0 being true.
bool parseBoolean(const QString& text);

// Values that begin or end with a blank, or that both begin and end with a
// double quote, are enclosed in double quotes, since reading trims blanks and
// strips one pair of quotes.
QString encodeText(const QString& value);
QString decodeText(const QString& stored);

// 20 upper-case hexadecimal digits, the bytes of the 80-bit extended form in
// memory order.
QString encodeExtended(double value);
// nullopt when the digits give fewer than 10 bytes (the caller's default
// applies); an odd count of digits gets a leading "0". A pair that is not
// hexadecimal throws the invalid-integer error with the text "$" + the pair.
std::optional<float> decodeExtended(const QString& digits);

} // namespace bordalys
