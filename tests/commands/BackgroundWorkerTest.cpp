/*
 * Checks that Run carries out its work on another thread, returns to the caller once that work is
 * done, and lets the caller's events run in the meantime.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <future>
#include <thread>

#include "commands/BackgroundWorker.h"

namespace {

TEST(BackgroundWorkerTest, RunsOnAnotherThreadAndReturnsWhenDone) {
    BackgroundWorker worker;
    std::thread::id ran;
    worker.Run([&] { ran = std::this_thread::get_id(); });
    EXPECT_NE(ran, std::this_thread::get_id());
    int sum = 0;
    // The sum has no lock: it relies on Run returning after the work ends. 1 + 2 + ... + 100 is
    // 5050.
    for (int i = 1; i <= 100; ++i) worker.Run([&sum, i] { sum += i; });
    EXPECT_EQ(sum, 5050);
}

TEST(BackgroundWorkerTest, WindowEventsRunWhileWorkIsWaitedFor) {
    BackgroundWorker worker;
    std::promise<void> released;
    // The work ends only when the window thread handles an event during the wait.
    QTimer::singleShot(0, [&] { released.set_value(); });
    bool finished = false;
    worker.Run([&] {
        released.get_future().wait();
        finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(worker.LoopWaits(), 1);
}

}  // namespace
