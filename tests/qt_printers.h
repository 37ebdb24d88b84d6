#pragma once
// How gtest prints Qt's text types in a failure: as the text itself, not as
// a list of 2-byte objects. Every test source gets this header ahead of its
// own (tests/CMakeLists.txt), so EXPECT_EQ compares QStrings directly.
// A QStringList prints as a list of these.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
