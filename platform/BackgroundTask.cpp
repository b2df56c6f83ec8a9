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

// The work started and not yet finished, shared with the threads that may outlive the waiter.
struct BackgroundTask::Running {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};

BackgroundTask::BackgroundTask(ModalLoops& loops) : loops_(loops), running_(std::make_shared<Running>()) {}

BackgroundTask::~BackgroundTask() = default;

bool BackgroundTask::Run(std::function<void()> work, WhenClosing whenClosing) {
    static const bool watched = [] {
        qAddPostRoutine(ApplicationGoing);
        return true;
    }();
    (void)watched;

    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    {
        std::lock_guard lock(running_->mutex);
        ++running_->count;
    }
    try {
        std::thread([task, running = running_] {
            Work(task);
            std::lock_guard lock(running->mutex);
            --running->count;
            running->idle.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: do the work here, as before there were threads.
        {
            std::lock_guard lock(running_->mutex);
            --running_->count;
        }
        running_->idle.notify_all();
        task->work();
        return true;
    }

    {
        std::unique_lock lock(task->mutex);
        if (task->finished.wait_for(lock, kQuickWork, [&] { return task->done; })) return true;
    }
    ++loopWaits_;
    ModalLoop loop(loops_);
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
    if (!done && whenClosing == WhenClosing::Finish) {
        // Closing: the work is never cut short, so wait for it without the loop.
        std::unique_lock lock(task->mutex);
        task->finished.wait(lock, [&] { return task->done; });
        done = true;
    }
    return done;
}

bool BackgroundTask::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(running_->mutex);
    return running_->idle.wait_for(lock, limit, [this] { return running_->count == 0; });
}
