#pragma once
// Every window of the program as createWindows makes them, over one session,
// with a photo that can be opened, and the few things the window tests look
// at: a child by name, a click where a check box or radio button answers,
// the accessible name.

#include "app/main_window.h"
#include "batch/window/batch_window.h"
#include "crop/window/crop_window.h"
#include "editor/window/editor_window.h"
#include "session/session.h"

#include <QAccessible>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace windows_test {

struct AllWindows {
    bordalys::Session session;
    bordalys::Windows w = bordalys::createWindows(session);
    QTemporaryDir dir;

    AllWindows() {
        // No dialog ever opens: every chooser answers "cancelled".
        w.main->chooseSaveName = [](const QString&) { return QString(); };
        w.crop->chooseSaveName = [](const QString&) { return QString(); };
        w.editor->chooseFile = [](const QString&, const QString&, const QString&, bool) { return QString(); };
        w.editor->chooseFont = [](const QFont&, const QString&) { return std::optional<QFont>(); };
        w.batch->chooseSaveName = [](const QString&) { return QString(); };
        w.batch->choosePhotos = [] { return QStringList(); };
    }
    ~AllWindows() {
        for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
            delete *it;
    }
    AllWindows(const AllWindows&) = delete;
    AllWindows& operator=(const AllWindows&) = delete;

    // Two colours, so that a pipette or a format has something to take.
    QString writePhoto(const QString& name, int width, int height) {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(0xFF336699);
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x)
                img.setPixel(x, y, 0xFFCC8844);
        const QString path = dir.filePath(name);
        img.save(path);
        return path;
    }
    void openPhoto(int width = 160, int height = 100) {
        w.main->ouvrirfichier(writePhoto("photo.png", width, height));
    }
};

inline bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Near the left end: a check box or a radio button answers on its box and
// caption only, not on the rest of its width.
inline void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
}

inline QString accessibleName(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace windows_test
