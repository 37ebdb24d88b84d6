/*
 * Converts integers, booleans, strings and floating-point numbers to and from the text of a
 * settings file. Integer parsing is the base: booleans fall back on it, and the hexadecimal reader
 * raises the same error through throwInvalidInteger. The readers do no trimming themselves, so
 * parseInteger refuses a blank anywhere in its text, and the quoting in encodeText exists to carry
 * outer blanks past the trimming done earlier.
 */
#include "settings/value_forms.h"

#include "settings/extended_real.h"
#include "util/error.h"

#include <QStringList>
#include <limits>

namespace bordalys {

bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

void throwInvalidInteger(const QString& text) {
    throw Error(QString("'%1' is not a valid integer value").arg(text));
}

int parseInteger(const QString& text) {
    if (text.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        ++i;
    if (i == text.size())
        throwInvalidInteger(text);
    // The bound is tested after every digit, so the 64-bit total never comes near overflow. One
    // past the largest int is let through until the sign is known: -2147483648 passes, while
    // 2147483648 is refused by the last test.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throwInvalidInteger(text);
        value = value * 10 + (c - u'0');
        if (value > int64_t(std::numeric_limits<int>::max()) + 1)
            throwInvalidInteger(text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        throwInvalidInteger(text);
    return int(value);
}

QString formatBoolean(bool value) {
    return value ? "TRUE" : "FALSE";
}

bool parseBoolean(const QString& text) {
    static const QStringList trueWords{"TRUE", "YES", "Y"};
    static const QStringList falseWords{"FALSE", "NO", "N"};
    if (trueWords.contains(text, Qt::CaseInsensitive))
        return true;
    if (falseWords.contains(text, Qt::CaseInsensitive))
        return false;
    return parseInteger(text) != 0;
}

QString encodeText(const QString& value) {
    if (value.isEmpty())
        return value;
    // front() and back() need a non-empty value, hence the early return. A lone double quote
    // counts as both ends, so it is written as three quotes, and decodeText takes one off each
    // side to give it back.
    const bool blankAtEnd = isBlank(value.front()) || isBlank(value.back());
    const bool quoted = value.front() == '"' && value.back() == '"';
    return blankAtEnd || quoted ? '"' + value + '"' : value;
}

QString decodeText(const QString& stored) {
    if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"')
        return stored.mid(1, stored.size() - 2);
    return stored;
}

QString encodeExtended(double value) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    for (const uint8_t byte : toExtended80(value)) {
        text += QChar(digits[byte >> 4]);
        text += QChar(digits[byte & 0xF]);
    }
    return text;
}

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

std::optional<float> decodeExtended(const QString& text) {
    // "ABC" is read as the pairs 0A and BC.
    const QString digits = text.size() % 2 ? '0' + text : text;
    Extended80 bytes{};
    const qsizetype count = digits.size() / 2;
    for (qsizetype i = 0; i < count; ++i) {
        const int high = hexDigit(digits[2 * i]), low = hexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            throwInvalidInteger('$' + digits.mid(2 * i, 2));
        // Pairs past the end of the array are still checked for valid digits but not stored.
        if (i < qsizetype(bytes.size()))
            bytes[size_t(i)] = uint8_t(high << 4 | low);
    }
    if (count < qsizetype(bytes.size()))
        return std::nullopt;
    return extended80ToFloat(bytes);
}

} // namespace bordalys
