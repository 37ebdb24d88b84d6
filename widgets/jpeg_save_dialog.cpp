/*
 * Runs a modal save dialog for one JPEG name and passes the choice through recoverFileName before
 * returning it.
 */
#include "widgets/jpeg_save_dialog.h"
#include "util/file_name_bytes.h"

#include <QFileDialog>
#include <QFileInfo>

namespace bordalys {

QString askJpegSaveName(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent, "Enregistrer");
    dialog.setObjectName("spd1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("Fichier image JPEG (*.jpg)");
    // With an empty proposal the dialog keeps its own starting folder.
    if (!proposed.isEmpty())
        dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return recoverFileName(dialog.selectedFiles().first());
}

} // namespace bordalys
