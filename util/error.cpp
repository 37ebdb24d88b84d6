/*
 * Turns a captured exception into text by rethrowing it and sorting it by type. Error must be
 * caught before its base std::exception, or its Unicode message would go through the local 8-bit
 * decoding.
 */
#include "util/error.h"

#include <new>

namespace bordalys {

// error must hold an exception: rethrowing a null pointer is undefined.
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

} // namespace bordalys
