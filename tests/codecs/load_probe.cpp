// One picture opened in a process of its own, for the checks of what a
// refusal costs:
//   load_probe FILE
// prints "MILLISECONDS PEAK" (the time loadPicture took, and the process's
// peak resident bytes), then the loader's message on the next line (empty
// when the picture opened).

#include "codecs/picture_loader.h"
#include "util/error.h"
#include "util/peak_memory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

using namespace bordalys;

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_probe FILE\n");
        return 2;
    }
    initDecoders();
    QString message;
    QElapsedTimer clock;
    clock.start();
    try {
        loadPicture(QString::fromLocal8Bit(argv[1]));
    } catch (const Error& e) {
        message = e.message();
    }
    const qint64 ms = clock.elapsed();
    std::printf("%lld %lld\n%s\n", static_cast<long long>(ms), static_cast<long long>(peakResidentBytes()),
                message.simplified().toUtf8().constData());
    return 0;
}
