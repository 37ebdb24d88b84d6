// The program's own options, and a later start handing its photo to the
// running window.

#include "app/main_window.h"
#include "app/single_instance.h"
#include "process_run.h"
#include "session/session.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

TEST(ProgramOptions, HelpAndVersionPrintAndEndWithoutAWindow) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all: a window would abort the program.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Only the beginning of the output is compared, so the rest of the help text may change. The
    // third case shows that the option is obeyed even after a photo name.
    const struct {
        QStringList args;
        const char* starts;
    } cases[] = {
        {{"--help"}, "Usage: bordalys [PHOTO]\n"},
        {{"-h"}, "Usage: bordalys [PHOTO]\n"},
        {{"photo.jpg", "--help"}, "Usage: bordalys [PHOTO]\n"},
        {{"--version"}, "bordalys " BORDALYS_VERSION "\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runProgram(BORDALYS_APP, c.args, {}, env, 30000);
        EXPECT_TRUE(r.ok()) << c.args.join(' ').toStdString() << r.err.constData();
        EXPECT_TRUE(r.out.startsWith(c.starts)) << r.out.constData();
    }
}

// The destructor deletes the windows in reverse order before the session member, which they were
// created with, is destroyed.
struct Running {
    Session session;
    Windows w = createWindows(session);
    ~Running() {
        for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
            delete *it;
    }
};

// Both instances live in this process, so the hand-over advances only while events are processed
// here. Gives up after 10 s; the last call to done() still counts a condition met during the final
// round.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST(SecondStart, TheRunningWindowOpensThePhotoTheSecondStartWasGiven) {
    QTemporaryDir dir;
    // The spaces in the name check that the path is handed over in one piece.
    const QString photo = dir.filePath("from the file manager.png");
    QImage img(320, 200, QImage::Format_RGB32);
    img.fill(0xFF336699);
    ASSERT_TRUE(img.save(photo));

    // A fresh key for each run keeps a running program, or another test run, from answering in
    // place of "first".
    const QString key = "bordalys-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Running running;
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    // Connected before the second claim, so that the signal cannot be missed.
    QObject::connect(&first, &SingleInstance::filesHandedOver, running.w.main, &MainWindow::openHandedOver);

    SingleInstance second(key);
    // claim() returns false when another instance already holds the key. Of the two names handed
    // over, the first is the one opened.
    EXPECT_FALSE(second.claim({photo, dir.filePath("second.png")}));
    EXPECT_TRUE(waitFor([&] { return running.session.photoPath() == photo; }))
        << running.session.photoPath().toStdString();
    EXPECT_EQ(running.session.photosource().size(), QSize(320, 200));
    // The test never shows the window itself, so it is the hand-over that made it visible.
    EXPECT_TRUE(running.w.main->isVisible()) << "brought to the front";

    // A start without a photo, or with a name the program cannot read,
    // leaves the opened photo as it is.
    for (const QStringList& files : {QStringList{}, QStringList{dir.filePath("notes.txt")}}) {
        int activations = 0;
        const auto c = QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
        SingleInstance later(key);
        EXPECT_FALSE(later.claim(files));
        // Waiting for the activation first makes the next check meaningful: the unchanged path is
        // read after the message has arrived, not before.
        EXPECT_TRUE(waitFor([&] { return activations > 0; }));
        EXPECT_EQ(running.session.photoPath(), photo);
        // The lambda refers to the counter of this pass, which is about to go out of scope, while
        // "first" lives on into the next one.
        QObject::disconnect(c);
    }
}

} // namespace
