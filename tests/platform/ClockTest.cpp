/*
 * Moves a manual clock forward and records when each timer callback runs, so firing order can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ManualClock.h"

TEST(ManualClock, FiresDueTimersInOrderAndStopsOnDestruction) {
    ManualClock clock;
    std::vector<int> fired;
    auto every = clock.StartTimer(1000, [&] { fired.push_back(static_cast<int>(clock.SteadyMs())); });
    {
        auto once = clock.StartSingleShot(1500, [&] { fired.push_back(static_cast<int>(clock.SteadyMs())); });
        // The step passes 1000, 1500 and 2000, and each callback must see its own due time, not
        // 2500.
        clock.Advance(2500);
        EXPECT_FALSE(once->Active());
    }
    EXPECT_EQ(fired, (std::vector<int>{1000, 1500, 2000}));
    auto gone = clock.StartSingleShot(10, [&] { fired.push_back(-1); });
    gone.reset();
    every->Stop();
    clock.Advance(5000);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(clock.SteadyMs(), 7500);
}
