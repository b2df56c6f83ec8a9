#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Headless unless a display is asked for explicitly (the screenshot run under Xvfb).
    if (qEnvironmentVariableIsEmpty("OSTRUM_SHOTS")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
