#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/BackgroundTask.h"
#include "platform/ModalLoop.h"

namespace {

// Holds the work until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    // A test that never opens the gate fails instead of hanging.
    bool Wait() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [this] { return open; });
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
    ModalLoops loops;
    BackgroundTask task(loops);
    int value = 0;
    EXPECT_TRUE(task.Run([&value] { value = 42; }));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(loops.Depth(), 0);
}

TEST(BackgroundTask, WindowEventsRunWhileTheWorkIsHeld) {
    ModalLoops loops;
    BackgroundTask task(loops);
    auto gate = std::make_shared<Gate>();
    int depthDuringWait = -1;
    QTimer::singleShot(0, [&] {
        depthDuringWait = loops.Depth();
        gate->Open();
    });
    bool worked = false;
    EXPECT_TRUE(task.Run([gate, &worked] {
        gate->Wait();
        worked = true;
    }));
    EXPECT_TRUE(worked);
    EXPECT_EQ(depthDuringWait, 1);
    EXPECT_EQ(loops.Depth(), 0);
}

TEST(BackgroundTask, ClosingGivesUpTheWaitAndTheWorkDropsItsResultLater) {
    ModalLoops loops;
    BackgroundTask task(loops);
    auto gate = std::make_shared<Gate>();
    auto result = std::make_shared<int>(0);
    std::weak_ptr<int> watch = result;
    QTimer::singleShot(0, [&loops] { loops.AbortAll(); });
    EXPECT_FALSE(task.Run([gate, result = std::move(result)] {
        gate->Wait();
        *result = 42;
    }));
    EXPECT_FALSE(watch.expired());  // the work still runs and owns it

    gate->Open();
    ASSERT_TRUE(task.WaitIdle());
    EXPECT_TRUE(watch.expired());
    // Its late "done" finds nobody waiting.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loops.Depth(), 0);
    // The next wait is not aborted.
    bool ran = false;
    EXPECT_TRUE(task.Run([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

// File work: the same piece, with the wait that never gives up.
TEST(BackgroundTask, FinishRunsOnAnotherThreadAndReturnsWhenDone) {
    ModalLoops loops;
    BackgroundTask task(loops);
    std::thread::id ran;
    EXPECT_TRUE(
        task.Run([&] { ran = std::this_thread::get_id(); }, BackgroundTask::WhenClosing::Finish));
    EXPECT_NE(ran, std::this_thread::get_id());
    int sum = 0;
    for (int i = 1; i <= 100; ++i)
        task.Run([&sum, i] { sum += i; }, BackgroundTask::WhenClosing::Finish);
    EXPECT_EQ(sum, 5050);
}

TEST(BackgroundTask, FinishLetsWindowEventsRunWhileWorkIsWaitedFor) {
    ModalLoops loops;
    BackgroundTask task(loops);
    auto gate = std::make_shared<Gate>();
    // The work ends only when the window thread handles an event during the wait.
    QTimer::singleShot(0, [gate] { gate->Open(); });
    bool finished = false;
    EXPECT_TRUE(task.Run(
        [&] {
            EXPECT_TRUE(gate->Wait());
            finished = true;
        },
        BackgroundTask::WhenClosing::Finish));
    EXPECT_TRUE(finished);
    EXPECT_EQ(task.LoopWaits(), 1);
}

TEST(BackgroundTask, FinishWaitsOutTheWorkWhenTheProgramCloses) {
    ModalLoops loops;
    BackgroundTask task(loops);
    auto gate = std::make_shared<Gate>();
    // Closing ends the loop; the gate opens only later, from another thread.
    QTimer::singleShot(0, [&loops, gate] {
        loops.AbortAll();
        std::thread([gate] { gate->Open(); }).detach();
    });
    bool finished = false;
    EXPECT_TRUE(task.Run(
        [&] {
            EXPECT_TRUE(gate->Wait());
            finished = true;
        },
        BackgroundTask::WhenClosing::Finish));
    EXPECT_TRUE(finished);
    EXPECT_EQ(loops.Depth(), 0);
}
