/*
 * Runs blocking work on a separate thread while the GUI thread waits in a loop that handles
 * window-system events every few milliseconds, so the windows keep painting but no program code
 * runs. A test observer, kept in a function-local static, is copied before the thread starts and
 * is called on that thread ahead of the work.
 */
#include "ui/besideguithread.h"

#include "ui/windowsystempump.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace kyv::vyro::gui {

namespace {

// The interval at which the waiting GUI thread handles the window system, as a blocking
// keyboard request's wait does.
constexpr int kBesideGuiPumpIntervalMs = 10;

std::function<void()> &besideGuiObserver()
{
    static std::function<void()> observer;
    return observer;
}

}  // namespace

void runBesideGuiThread(const std::function<void()> &work)
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application, or off its GUI thread, there is no GUI to keep alive, so the work
    // runs inline.
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    const std::function<void()> observer = besideGuiObserver();
    std::thread worker([&] {
        try {
            if (observer)
                observer();
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_all();
    });
    for (;;) {
        WindowSystemPump::pumpIfDue(kBesideGuiPumpIntervalMs);
        std::unique_lock<std::mutex> lock(mutex);
        // Waits at most one interval and then pumps again; done is set under the mutex, so the
        // notification cannot be missed.
        if (ended.wait_for(lock, std::chrono::milliseconds(kBesideGuiPumpIntervalMs), [&done] { return done; }))
            break;
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

void setBesideGuiThreadObserver(std::function<void()> observer)
{
    besideGuiObserver() = std::move(observer);
}

}  // namespace kyv::vyro::gui
