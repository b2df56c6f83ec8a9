/*
 * Checks the arithmetic that places a numbered list on a text screen, from column origins to pages
 * and the choice of column count. The expected figures are written out, so a changed margin shows
 * as a wrong number. Entries and pages count from 1, column slots from 0.
 */
#include "screen/ListGeometry.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ListGeometry, OriginsAndWidthsPerMode) {
    struct Row {
        int width, columns;
        std::vector<int> origins;
        int entryWidth;
    } rows[] = {
        {80, 1, {3}, 75},
        {80, 2, {3, 42}, 36},
        {80, 3, {3, 30, 57}, 21},
        {80, 5, {3, 18, 33, 48, 63}, 13},
        {100, 1, {3}, 95},
        {100, 2, {3, 52}, 46},
        {100, 3, {3, 36, 69}, 28},
        {100, 5, {3, 22, 41, 60, 79}, 17},
        {81, 2, {3, 42}, 36},
    };
    // The 81-cell row expects the same figures as the 80-cell one: the odd cell left over widens
    // neither column.
    for (const auto& row : rows) {
        ListGeometry g(row.width, 25, row.columns);
        for (size_t k = 0; k < row.origins.size(); ++k)
            EXPECT_EQ(g.Origin(static_cast<int>(k)), row.origins[k]) << row.width << "x" << row.columns;
        EXPECT_EQ(g.EntryWidth(), row.entryWidth) << row.width << "x" << row.columns;
    }
}

TEST(ListGeometry, PagingArithmetic) {
    // 80 x 25, two columns: 17 lines, 34 per page; entry 35 opens page 2 at row 7, origin 3.
    ListGeometry g(80, 25, 2);
    EXPECT_EQ(g.Lines(), 17);
    EXPECT_EQ(g.PerPage(), 34);
    EXPECT_EQ(g.PageOf(34), 1);
    EXPECT_EQ(g.PageOf(35), 2);
    EXPECT_EQ(g.RowOf(35), 7);
    EXPECT_EQ(g.OriginOf(35), 3);
    EXPECT_EQ(g.RowOf(18), 7);
    EXPECT_EQ(g.OriginOf(18), 42);
    EXPECT_EQ(g.RowOf(17), 23);
    EXPECT_EQ(g.PageCount(40), 2);
    EXPECT_EQ(g.PageCount(34), 1);
    EXPECT_EQ(g.PageCount(0), 0);
    EXPECT_EQ(g.FirstOfPage(2), 35);
    EXPECT_EQ(g.LastOfPage(2, 40), 40);
    EXPECT_EQ(g.LastOfPage(1, 40), 34);

    // A column takes 42 entries, so entry 43 opens slot 1; five columns take 210, so 211 is back
    // in slot 0.
    ListGeometry tall(80, 50, 5);
    EXPECT_EQ(tall.Lines(), 42);
    EXPECT_EQ(tall.PerPage(), 210);
    EXPECT_EQ(tall.SlotOf(43), 1);
    EXPECT_EQ(tall.SlotOf(211), 0);
}

TEST(ListGeometry, AutomaticColumns) {
    struct Row {
        int entries, rows, columns;
    } rows[] = {{0, 25, 1},  {17, 25, 1}, {18, 25, 2}, {30, 25, 2}, {34, 25, 2},
                {35, 25, 3}, {51, 25, 3}, {52, 25, 5}, {60, 25, 5}, {60, 50, 2}};
    // At 25 rows a column takes 17 entries: 18 need two columns, 35 three, and 52 go straight to
    // five, as there is no four-column mode.
    for (const auto& row : rows)
        EXPECT_EQ(ListGeometry::AutoColumns(row.entries, row.rows), row.columns) << row.entries;
}

// A count between modes drops to the next lower one, 4 to 3; 0 is raised to 1.
TEST(ListGeometry, OddColumnSettingsFallBackToARealMode) {
    EXPECT_EQ(ListGeometry(80, 25, 0).Columns(), 1);
    EXPECT_EQ(ListGeometry(80, 25, 4).Columns(), 3);
    EXPECT_EQ(ListGeometry(80, 25, 9).Columns(), 5);
}
