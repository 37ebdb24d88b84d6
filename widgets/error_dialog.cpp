#include "widgets/error_dialog.h"

#include "util/error.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <new>

namespace bordalys {

QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QString::fromUtf8("Mémoire insuffisante pour terminer l'opération.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString::fromUtf8("Erreur inattendue.");
    }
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
    if (!error) return true;
    QMessageBox::critical(parent, "Bordalys", errorText(error));
    return false;
}

} // namespace bordalys
