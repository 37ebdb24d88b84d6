#include "session/settings_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace bordalys {

SettingsLocation locateSettingsFile(const QString& exeDir, const QString& documentsDir) {
    const QString portable = exeDir + "/cadres.ini";
    if (QFileInfo::exists(portable)) {
        // The portable file is used only when it can be read and written back;
        // opening it read-write without truncating proves both.
        QFile f(portable);
        if (f.open(QIODevice::ReadWrite))
            return {portable, true};
    }
    return {documentsDir + "/bordalys.ini", false};
}

QString userDocumentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    QDir().mkpath(docs);
    return docs;
}

} // namespace bordalys
