/*
 * Adds a preview label to Qt's file dialog and refills it whenever the current entry changes. Qt's
 * image reader is tried first, then the program's own loader for formats Qt cannot read, and the
 * result is converted for display with the file's colour profile.
 */
#include "widgets/picture_open_dialog.h"

#include "codecs/embedded_profile.h"
#include "codecs/picture_loader.h"
#include "colour/colour_conversion.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

namespace bordalys {
namespace {
constexpr int previewSide = 200;
// A preview reads at most this much of a picture: a huge file is not decoded
// just to be glanced at.
constexpr qint64 previewPixelBudget = qint64(64) * 1024 * 1024;
} // namespace

PictureOpenDialog::PictureOpenDialog(QWidget* parent, const QString& title, const QStringList& nameFilters)
    : QFileDialog(parent, title) {
    setObjectName("OPD1");
    // The preview is placed in the dialog's own layout, which a native dialog would not show.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(nameFilters);
    setSizeGripEnabled(true);
    preview_ = new QLabel(this);
    preview_->setObjectName("apercu");
    preview_->setAccessibleName(QString::fromUtf8("Aperçu"));
    preview_->setFixedSize(previewSide, previewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setWordWrap(true);
    // The label takes a new column after the last one and spans all the rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &PictureOpenDialog::showPreview);
    showPreview(QString());
}

void PictureOpenDialog::showPreview(const QString& path) {
    QImage picture;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // The product is taken in 64 bits so that it cannot overflow. The budget is 67,108,864
        // pixels: 8000 x 6000 passes, 10000 x 7000 does not. A 4000 x 3000 picture is then read at
        // 200 x 150; as the box is square, it still fits after a quarter turn by the automatic
        // transform.
        if (size.isValid() && qint64(size.width()) * size.height() <= previewPixelBudget) {
            // JPEG decodes straight at the reduced size.
            reader.setScaledSize(size.scaled(previewSide, previewSide, Qt::KeepAspectRatio));
            picture = reader.read();
        }
        // Today's photos that Qt has no reader for.
        if (picture.isNull() && !reader.canRead()) {
            // A picture over the budget does not come here when Qt can read it: it stays without a
            // preview.
            picture = loadPreviewPicture(path);
            if (!picture.isNull())
                picture =
                    picture.scaled(previewSide, previewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    // Folders and failed reads end here too; the message appears only when a path was given.
    if (picture.isNull()) {
        preview_->setPixmap(QPixmap());
        preview_->setText(path.isEmpty() ? QString() : QString::fromUtf8("Pas d'aperçu"));
        return;
    }
    preview_->setPixmap(QPixmap::fromImage(forDisplay(picture, fileColourProfile(path))));
}

} // namespace bordalys
