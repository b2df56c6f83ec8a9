// Where the window goes when its size changes or a stored position is given.
#include <gtest/gtest.h>

#include "frontend/qt/ScreenWindow.h"

TEST(ScreenWindowPlacement, TheFrameIsKeptOnTheScreen) {
    const QRect work(0, 0, 1280, 1024);
    const struct {
        QRect frame;
        QPoint kept;
    } cases[] = {
        {{100, 100, 640, 480}, {100, 100}},     // inside: left alone
        {{868, 10, 640, 480}, {640, 10}},       // a larger font ran it 228 px off the right
        {{10, 900, 640, 480}, {10, 544}},       // and off the bottom
        {{-50, -20, 640, 480}, {0, 0}},         // a stored position left of and above it
        {{300, 300, 1500, 1100}, {0, 0}},       // larger than the screen: top left stays on it
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenWindow::KeptOnScreen(c.frame, work), c.kept)
            << c.frame.x() << "," << c.frame.y();
    // A work area that does not start at the origin (a panel on the left, a second screen).
    EXPECT_EQ(ScreenWindow::KeptOnScreen({1900, 5, 640, 480}, {1280, 30, 1920, 1050}),
              QPoint(1900, 30));
}
