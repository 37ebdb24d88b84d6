#pragma once
// The one place where errors meet the user: a command runs under the
// hourglass, and whatever it raises ends it and is shown in a message box.

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace bordalys {

// The text the user reads for an exception (French for the library's own).
QString errorText(const std::exception_ptr& error);

// Runs command; returns false when it raised an error, which has been shown.
bool runCommand(QWidget* parent, const std::function<void()>& command);

} // namespace bordalys
