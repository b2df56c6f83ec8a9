#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/BackgroundTask.h"
#include "platform/ModalLoop.h"

namespace {

// Holds the work until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    void Wait() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

}  // namespace

TEST(BackgroundTask, QuickWorkIsDoneWhenRunReturns) {
    int value = 0;
    EXPECT_TRUE(BackgroundTask::Run([&value] { value = 42; }));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ModalLoop::Depth(), 0);
}

TEST(BackgroundTask, WindowEventsRunWhileTheWorkIsHeld) {
    auto gate = std::make_shared<Gate>();
    int depthDuringWait = -1;
    QTimer::singleShot(0, [&] {
        depthDuringWait = ModalLoop::Depth();
        gate->Open();
    });
    bool worked = false;
    EXPECT_TRUE(BackgroundTask::Run([gate, &worked] {
        gate->Wait();
        worked = true;
    }));
    EXPECT_TRUE(worked);
    EXPECT_EQ(depthDuringWait, 1);
    EXPECT_EQ(ModalLoop::Depth(), 0);
}

TEST(BackgroundTask, ClosingGivesUpTheWaitAndTheWorkDropsItsResultLater) {
    auto gate = std::make_shared<Gate>();
    auto result = std::make_shared<int>(0);
    std::weak_ptr<int> watch = result;
    QTimer::singleShot(0, [] { ModalLoop::AbortAll(); });
    EXPECT_FALSE(BackgroundTask::Run([gate, result = std::move(result)] {
        gate->Wait();
        *result = 42;
    }));
    EXPECT_FALSE(watch.expired());  // the work still runs and owns it

    gate->Open();
    BackgroundTask::WaitIdle();
    EXPECT_TRUE(watch.expired());
    // Its late "done" finds nobody waiting.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ModalLoop::Depth(), 0);
    // The next wait is not aborted.
    bool ran = false;
    EXPECT_TRUE(BackgroundTask::Run([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}
