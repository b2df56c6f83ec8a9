/*
 * Hands one job at a time from Run to a worker thread and holds the caller until done_ is set. Run
 * first waits briefly on a condition variable; if that times out it enters a modal loop, which the
 * worker ends through a queued call to receiver_. job_, done_, waiting_ and stop_ are shared under
 * mutex_.
 */
#include "commands/BackgroundWorker.h"

#include <QMetaObject>
#include <chrono>

#include "platform/ModalLoop.h"

namespace {
// Work done within this time does not start a nested event loop (small files).
constexpr auto kQuickWork = std::chrono::milliseconds(20);
}  // namespace

BackgroundWorker::BackgroundWorker() : thread_([this] { Loop(); }) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // done_ stays true until Run clears job_, so a finished job is not picked up twice.
        wake_.wait(lock, [this] { return stop_ || (job_ && !done_); });
        if (stop_) return;
        const std::function<void()>* job = job_;
        lock.unlock();
        (*job)();
        lock.lock();
        done_ = true;
        finished_.notify_one();
        if (waiting_)
            QMetaObject::invokeMethod(
                &receiver_,
                [this] {
                    if (quit_) quit_();
                },
                Qt::QueuedConnection);
    }
}

void BackgroundWorker::Run(const std::function<void()>& work) {
    std::unique_lock lock(mutex_);
    job_ = &work;
    done_ = false;
    waiting_ = false;
    wake_.notify_one();
    if (!finished_.wait_for(lock, kQuickWork, [this] { return done_; })) {
        waiting_ = true;
        ++loopWaits_;
        lock.unlock();
        ModalLoop loop;
        quit_ = [&loop] { loop.Quit(); };
        bool finishedInLoop = false;
        // A quit may stem from an earlier run's queued call, so done_ decides whether the wait is
        // over.
        while (!finishedInLoop) {
            bool quitted = loop.Exec();
            std::lock_guard check(mutex_);
            finishedInLoop = done_;
            if (!quitted && !finishedInLoop) break;  // closing: wait below without the loop
        }
        lock.lock();
        finished_.wait(lock, [this] { return done_; });
        quit_ = nullptr;
        waiting_ = false;
    }
    job_ = nullptr;
}
