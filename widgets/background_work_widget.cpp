#include "widgets/background_work_widget.h"

#include <QEventLoop>
#include <QThread>

namespace bordalys {

void runInBackground(const std::function<void()>& work, UserInput input) {
    std::exception_ptr failure;
    QEventLoop loop;
    QThread* thread = QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    // Paint and timer events go on; input waits until the work is done, or
    // is answered too.
    loop.exec(input == UserInput::Held ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    thread->wait();
    delete thread;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace bordalys
