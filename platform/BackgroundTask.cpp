#include "platform/BackgroundTask.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/ModalLoop.h"

namespace {

// Work done within this time does not start a nested event loop: a small directory's notice
// would only flash.
constexpr auto kQuickWork = std::chrono::milliseconds(20);

// Shared by the waiting window thread and the worker; whoever lets go last frees it.
struct Task {
    std::function<void()> work;  // worker only once the thread runs
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    ModalLoop* loop = nullptr;  // window thread only
};

std::mutex runningMutex;
std::condition_variable idle;
int running = 0;

// The worker tells the window thread through a posted call on the application object, which
// must not be used once the application is being destroyed (a given-up read may end then).
std::mutex postMutex;
bool applicationGone = false;

void ApplicationGoing() {
    std::lock_guard lock(postMutex);
    applicationGone = true;
}

void TellWindowThread(const std::shared_ptr<Task>& task) {
    std::lock_guard lock(postMutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (applicationGone || !app) return;
    QMetaObject::invokeMethod(
        app,
        [task] {
            if (task->loop) task->loop->Quit();
        },
        Qt::QueuedConnection);
}

void Work(const std::shared_ptr<Task>& task) {
    task->work();
    task->work = nullptr;  // what the work owns goes here, also when nobody waits any more
    {
        std::lock_guard lock(task->mutex);
        task->done = true;
    }
    task->finished.notify_all();
    TellWindowThread(task);
}

}  // namespace

bool BackgroundTask::Run(std::function<void()> work) {
    static const bool watched = [] {
        qAddPostRoutine(ApplicationGoing);
        return true;
    }();
    (void)watched;

    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    {
        std::lock_guard lock(runningMutex);
        ++running;
    }
    try {
        std::thread([task] {
            Work(task);
            std::lock_guard lock(runningMutex);
            --running;
            idle.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: do the work here, as before there were threads.
        {
            std::lock_guard lock(runningMutex);
            --running;
        }
        idle.notify_all();
        task->work();
        return true;
    }

    {
        std::unique_lock lock(task->mutex);
        if (task->finished.wait_for(lock, kQuickWork, [&] { return task->done; })) return true;
    }
    ModalLoop loop;
    task->loop = &loop;
    bool done = false;
    for (;;) {
        const bool quitted = loop.Exec();
        {
            std::lock_guard lock(task->mutex);
            done = task->done;
        }
        if (done || !quitted) break;
    }
    task->loop = nullptr;
    return done;
}

void BackgroundTask::WaitIdle() {
    std::unique_lock lock(runningMutex);
    idle.wait(lock, [] { return running == 0; });
}
