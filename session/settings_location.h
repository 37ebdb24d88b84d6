#pragma once
// Where the user's settings live: "cadres.ini" beside the executable makes the
// program portable when it exists and can be used; otherwise the per-user file
// in the documents folder, created by the first write.

#include <QString>

namespace bordalys {

struct SettingsLocation {
    QString path;
    bool portable = false;
};

// exeDir and documentsDir without trailing separator.
SettingsLocation locateSettingsFile(const QString& exeDir, const QString& documentsDir);

// The documents folder of the user (created when missing).
QString userDocumentsFolder();

} // namespace bordalys
