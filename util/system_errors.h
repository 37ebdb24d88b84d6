#pragma once
// The system's reasons in French, for every message that carries one: the
// C library and Qt give them in English whatever the user's language.

#include <QString>

class QFileDevice;

namespace bordalys {

// The reason an errno value stands for, in lower case without a final full
// stop, to follow "... : ". A value outside the table keeps its number.
QString systemErrorText(int errnum);

// Why an operation on `file` failed: its system error in French when Qt
// reports one, else Qt's own text.
QString fileErrorText(const QFileDevice& file);

} // namespace bordalys
