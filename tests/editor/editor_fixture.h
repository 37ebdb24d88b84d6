#pragma once
// The frame editor on the offscreen platform, over a session with a photo
// open, shown and active as when the user works in it, with the renders
// counted.

#include "editor/window/editor_window.h"
#include "session/session.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace editor_test {

struct EditorFixture : ::testing::Test {
    bordalys::Session session;
    bordalys::EditorWindow editor{session};
    QTemporaryDir dir;
    int renders = 0;

    void SetUp() override {
        QObject::connect(&session, &bordalys::Session::rendered, [this] { ++renders; });
        session.ouvrirfichier(writePhoto("photo.png", 600, 400));
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.dessine();
        renders = 0;
    }

    // Left and right halves of two colours, and a half-transparent corner.
    QString writePhoto(const QString& name, int width, int height) {
        QImage img(width, height, QImage::Format_ARGB32);
        img.fill(0xFF336699);
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x)
                img.setPixel(x, y, 0xFFCC8844);
        const QString path = dir.filePath(name);
        img.save(path);
        return path;
    }

    template <typename T> T* child(const char* name) {
        T* w = editor.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Near the left end: a check box or a radio button answers on its box and
    // caption only, not on the rest of its width.
    void click(const char* name) {
        QWidget* w = child<QWidget>(name);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
    }
};

} // namespace editor_test
