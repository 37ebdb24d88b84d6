/*
 * Loads Qt's French texts and installs them in the application. The translator must outlive this
 * call, so the application owns it; one that fails to load is deleted at once.
 */
#include "widgets/translations_widget.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace bordalys {

bool installQtFrenchTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace bordalys
