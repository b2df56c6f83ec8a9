// The generated width table must answer as its rules do for every code point it holds.
#include <gtest/gtest.h>

#include "grid/CellWidth.h"
#include "grid/CellWidthRules.h"

TEST(CellWidth, GeneratedTableAgreesWithItsRules) {
    int differ = 0;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (CharCells(c) != CellsByRule(c) && ++differ < 5) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(differ, 0);
    // A few known widths, so a table of all ones or all twos cannot pass.
    EXPECT_EQ(CharCells(U'A'), 1);
    EXPECT_EQ(CharCells(U'ｱ'), 1);
    EXPECT_EQ(CharCells(U'あ'), 2);
    EXPECT_EQ(CharCells(U'漢'), 2);
    EXPECT_EQ(CharCells(U'é'), 1);
    EXPECT_EQ(CharCells(U'\U0001F600'), 2);  // outside the table: asked of the rules
}
