#pragma once
// The one place where errors meet the user: a command runs under the
// hourglass, and whatever it raises ends it and is shown in a message box.

#include <functional>

class QString;
class QWidget;

namespace bordalys {

// Shows a message the user must acknowledge.
void showError(QWidget* parent, const QString& message);

// Runs command; returns false when it raised an error, which has been shown.
bool runCommand(QWidget* parent, const std::function<void()>& command);

} // namespace bordalys
