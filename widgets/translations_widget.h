#pragma once
// Qt's own texts (dialog buttons, the file, font and colour dialogs, message
// boxes) in French, as every text of the program is, whatever the locale.

class QCoreApplication;

namespace bordalys {

// Installs Qt's French translations; false when they are not installed on
// this system (Qt then speaks English).
bool installQtFrenchTranslations(QCoreApplication& app);

} // namespace bordalys
