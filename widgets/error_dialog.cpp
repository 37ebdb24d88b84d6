/*
 * Runs a command under the wait cursor and reports its failure. The exception is kept until the
 * cursor is restored, so the message box does not appear under the hourglass.
 */
#include "widgets/error_dialog.h"

#include "util/error.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace bordalys {

void showError(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, "Bordalys", message);
}

bool runCommand(QWidget* parent, const std::function<void()>& command) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::exception_ptr error;
    try {
        command();
    } catch (...) {
        error = std::current_exception();
    }
    QGuiApplication::restoreOverrideCursor();
    if (!error)
        return true;
    showError(parent, errorText(error));
    return false;
}

} // namespace bordalys
