/*
 * Builds the program's cursors from pictures in the Qt resources and hands them out by id. The
 * table is filled at the first request and kept until the program ends, so the references returned
 * stay valid. That first request needs a running QGuiApplication, as pixmaps and cursors do.
 */
#include "widgets/cursors_widget.h"

#include <QCursor>
#include <QImage>
#include <QMap>
#include <QPixmap>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence a function outside bordalys.
static void initProgramResources() {
    Q_INIT_RESOURCE(resources);
}

namespace bordalys {
namespace {

struct CursorFile {
    int id;
    const char* file;
    int hotX, hotY;
};

// The droppers take the colour under their tip, the arrows at their centre.
constexpr CursorFile cursorFiles[] = {
    {crPipette, ":/cursors/pipette.xpm", 1, 30},
    {crMotif, ":/cursors/motif.xpm", 1, 30},
    {crSelect1, ":/cursors/select1.xpm", 16, 16},
    {crSelect, ":/cursors/select.xpm", 16, 16},
};

QMap<int, QCursor> loadCursors() {
    initProgramResources();
    QMap<int, QCursor> table;
    for (const CursorFile& f : cursorFiles) {
        const QPixmap picture = QPixmap::fromImage(QImage(f.file));
        // A picture that fails to load gives a cross, so the id still has a cursor.
        table.insert(f.id, picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture, f.hotX, f.hotY));
    }
    return table;
}

} // namespace

const QCursor& programCursor(int id) {
    static const QMap<int, QCursor> table = loadCursors();
    static const QCursor arrow(Qt::ArrowCursor);
    const auto it = table.constFind(id);
    return it == table.constEnd() ? arrow : *it;
}

} // namespace bordalys
