#pragma once
// One error convention for the whole core: an operation that cannot complete
// throws Error carrying the text the user reads (French where the program
// speaks; the few fixed English texts that other programs read, such as the
// EXIF reader's status words, stay English). The windows show it in a
// message box in one place; the command-line tool prints it.

#include <QString>
#include <exception>
#include <stdexcept>

namespace bordalys {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    explicit Error(const char* message) : Error(QString::fromUtf8(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// For every size and offset read from a file: throws when the condition fails.
inline void enforce(bool condition, const QString& message) {
    if (!condition)
        throw Error(message);
}
inline void enforce(bool condition, const char* message) {
    if (!condition)
        throw Error(message);
}

// The text the user reads for any exception: an Error's own, a French
// sentence for running out of memory or for what nobody expected.
QString errorText(const std::exception_ptr& error);

} // namespace bordalys
