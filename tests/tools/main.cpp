#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // The tests' own windows never need a display; the clipboard tests talk to one through
    // the programs they start.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
