#include "batch/off_thread.h"

#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>

namespace bordalys {

void runOffThread(const std::function<void()>& work) {
    std::exception_ptr error;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued to the loop's thread: a thread that ends before exec() starts
    // still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    if (thread->isRunning() || thread->isFinished())
        loop.exec();
    else
        work(); // no thread to be had: slower, not wrong
    thread->wait();
    if (error) std::rethrow_exception(error);
}

} // namespace bordalys
