/*
 * Checks a progress bar wrapper against the QProgressBar it drives. The wrapper holds value,
 * minimum and maximum in its own units, while the Qt widget gets the filled fraction scaled to
 * 10000 steps.
 */
#include <gtest/gtest.h>

#include <QProgressBar>

#include "frontend/qt/ProgressBar.h"

namespace {

struct ValueCase {
    float value;
    double fraction;
};

class ProgressBarValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ProgressBarValueTest, IsKeptBetweenMinAndMax) {
    ProgressBar bar;
    bar.SetMin(10);
    bar.SetMax(20);
    bar.SetValue(GetParam().value);
    EXPECT_DOUBLE_EQ(bar.Fraction(), GetParam().fraction);
    // 15 in the range 10..20 is a fraction of 0.5, so the widget holds 5000; adding 0.5 before the
    // cast rounds to the nearest step.
    EXPECT_EQ(bar.Bar()->value(), int(GetParam().fraction * 10000 + 0.5));
}

INSTANTIATE_TEST_SUITE_P(Values, ProgressBarValueTest,
                         ::testing::Values(ValueCase{5, 0.0}, ValueCase{10, 0.0},
                                           ValueCase{15, 0.5}, ValueCase{20, 1.0},
                                           ValueCase{500, 1.0}));

TEST(ProgressBarTest, DefaultsAndStyles) {
    ProgressBar bar;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.Appearance(), 1);
    bar.SetOrientation(1);
    EXPECT_EQ(bar.Bar()->orientation(), Qt::Vertical);
    bar.SetMarquee(true);
    EXPECT_EQ(bar.Bar()->maximum(), 0);  // busy indicator
    bar.SetMarquee(false);
    bar.SetValue(40);
    // 40 in the default range 0..100 is 0.4, or 4000 steps.
    EXPECT_EQ(bar.Bar()->value(), 4000);
    bar.SetMax(20);  // a lower maximum pulls the value down with it
    EXPECT_EQ(bar.Value(), 20);
}

}  // namespace
