// Drives the program's own windows through the README's walk-through and
// saves each step as a PNG: run by make_screenshots.sh under Xvfb, so that
// the pictures can be made again after a change.
//
// take_screenshots OUTPUT_DIR

#include "app/exif_notes_widget.h"
#include "app/main_window.h"
#include "batch/window/batch_window.h"
#include "crop/selection_formats.h"
#include "crop/window/crop_window.h"
#include "editor/window/editor_window.h"
#include "editor/window/folding_panel_widget.h"
#include "exif/camera_block.h"
#include "exif/exif_fixtures.h"
#include "session/core_startup.h"
#include "session/session.h"
#include "widgets/translations_widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace bordalys;

namespace {

// A made-up landscape: sky, sea, two hills and a sun, with a camera's EXIF.
QString writePhoto(const QString& path) {
    QImage img(1500, 1000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 620);
    sky.setColorAt(0, QColor(58, 110, 180));
    sky.setColorAt(1, QColor(246, 196, 140));
    p.fillRect(img.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 236, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(1040, 430), 90, 90);
    QLinearGradient sea(0, 620, 0, 1000);
    sea.setColorAt(0, QColor(40, 96, 140));
    sea.setColorAt(1, QColor(12, 40, 70));
    p.fillRect(QRect(0, 620, 1500, 380), sea);
    p.setBrush(QColor(70, 62, 58));
    p.drawPolygon(QPolygonF({{0, 640}, {180, 380}, {420, 300}, {640, 520}, {760, 640}}));
    p.setBrush(QColor(96, 84, 74));
    p.drawPolygon(QPolygonF({{900, 640}, {1180, 500}, {1500, 420}, {1500, 640}}));
    p.end();
    exif_test::writeFile(
        path, exif_test::withExif(exif_test::encodeJpeg(img, 92), exif_test::CameraBlock().build()));
    return path;
}

void settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(QWidget* w, const QString& dir, const char* name) {
    settle();
    const QString path = QDir(dir).filePath(name);
    if (!w->grab().save(path))
        std::fprintf(stderr, "take_screenshots: cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// The modal window the next step opens, saved and closed once it is up.
void saveNextModal(const QString& dir, const char* name) {
    QTimer::singleShot(800, [dir, name] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            save(modal, dir, name);
            modal->close();
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshots OUTPUT_DIR\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QApplication::setApplicationName("Bordalys");
    installQtFrenchTranslations(app);
    startCore();
    QTemporaryDir work;
    const QString photo = writePhoto(work.filePath("calanque.jpg"));

    Session session;
    Windows w = createWindows(session);
    w.main->show();
    settle();
    // Open: the EXIF list, and its lines chosen for the notes image.
    w.main->ouvrirfichier(photo);
    // A few lines chosen, and a comment: the notes image they make.
    ExifNotesPanel* panel = w.main->exifNotes();
    std::vector<bool> chosen;
    for (const QString& line : panel->lines())
        chosen.push_back(line.startsWith("Exposure Time =") || line.startsWith("FNumber =") ||
                         line.startsWith("ISO Speed Ratings =") || line.startsWith("Focal Length ="));
    panel->setSelection(chosen);
    if (auto* memo = panel->findChild<QPlainTextEdit*>())
        memo->setPlainText(QString::fromUtf8("Calanque de Sugiton, au soir"));
    w.main->creenote();
    save(w.main, out, "01-main-window.png");

    // "Encadrer la photo...": the editor, with a frame worth showing.
    FrameSettings s = session.settings();
    s.taillecadre = 36;
    s.troisd = true;
    s.tailleombre = 14;
    s.ombreexterne = true;
    s.titre = QString::fromUtf8("Calanque de Sugiton");
    s.signature = "Bordalys";
    s.infosexifs = true;
    s.posexif = 2;
    session.setSettings(s);
    w.main->onFrame();
    w.editor->resize(1200, 800);
    save(w.editor, out, "02-editor.png");
    for (const char* panel : {"txtpanel", "ombrepanel"})
        if (auto* p = w.editor->findChild<FoldingPanel*>(panel))
            p->expand();
    save(w.editor, out, "03-editor-panels.png");

    // Saving under a weight limit: the result dialog after the save.
    w.main->chooseSaveName = [&](const QString&) { return work.filePath("calanque_cadre.jpg"); };
    saveNextModal(out, "04-save-result.png");
    w.main->onSaveFramed();

    // "Recadrer la photo...", "Cadre entier au rapport 4/3".
    w.main->onCrop();
    w.crop->onFormatChosen(
        int(selectionFormatCaptions().indexOf(QString::fromUtf8("Cadre entier au rapport 4/3"))));
    w.crop->resize(1100, 760);
    save(w.crop, out, "05-crop.png");
    w.crop->hide();
    w.editor->hide();

    // "Traitement par lot": the list and its options.
    w.batch->addPhotos({photo});
    w.batch->show();
    save(w.batch, out, "06-batch.png");
    w.batch->hide();

    for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
        delete *it;
    return 0;
}
