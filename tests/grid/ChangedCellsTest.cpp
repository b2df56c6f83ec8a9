/*
 * Checks how one screen of cells is compared with the one before it. Each Take hands over a full
 * grid with its size, and that grid becomes the base of the next comparison, so a test first takes
 * a screen to set the base. The answer is either whole, meaning repaint everything, or spans of
 * row, first column and last column, both ends included.
 */
#include <gtest/gtest.h>

#include "grid/ChangedCells.h"

namespace {

std::vector<Cell> Blank(int columns, int rows) { return std::vector<Cell>(static_cast<size_t>(columns) * rows); }

void Put(std::vector<Cell>& cells, int columns, int column, int row, char32_t ch) {
    // Cells lie row by row: column 5 of row 1 in a 10-column grid is index 15.
    cells[static_cast<size_t>(row) * columns + column].ch = ch;
}

}  // namespace

TEST(ChangedCellsTest, FirstTakeAndSizeChangeRepaintEverything) {
    ChangedCells changed;
    EXPECT_TRUE(changed.Take(Blank(10, 3), 10, 3).whole);
    EXPECT_FALSE(changed.Take(Blank(10, 3), 10, 3).whole);
    EXPECT_TRUE(changed.Take(Blank(12, 3), 12, 3).whole);
    // Same cell count, other shape: still a new screen.
    EXPECT_TRUE(changed.Take(Blank(3, 12), 3, 12).whole);
    // After Forget there is no base left, so even the same grid is whole again.
    changed.Forget();
    EXPECT_TRUE(changed.Take(Blank(3, 12), 3, 12).whole);
}

TEST(ChangedCellsTest, UnchangedScreenHasNoSpans) {
    ChangedCells changed;
    changed.Take(Blank(80, 25), 80, 25);
    const auto again = changed.Take(Blank(80, 25), 80, 25);
    EXPECT_FALSE(again.whole);
    EXPECT_TRUE(again.spans.empty());
}

TEST(ChangedCellsTest, SpansCoverEachRowsChangesWidenedForWideCharacters) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells;  // column, row changed
        std::vector<CellSpan> spans;
    };
    // A span reaches one column past the change on both sides, so column 5 gives 4 to 6, while
    // changes at columns 0 and 9 stay within 0 to 9.
    const std::vector<Case> cases = {
        {"one cell mid-row", {{5, 1}}, {{1, 4, 6}}},
        {"two cells far apart on a row make one span", {{2, 0}, {7, 0}}, {{0, 1, 8}}},
        {"row edges do not widen past the screen", {{0, 2}, {9, 2}}, {{2, 0, 9}}},
        {"rows apart", {{3, 0}, {3, 2}}, {{0, 2, 4}, {2, 2, 4}}},
    };
    for (const Case& c : cases) {
        ChangedCells changed;
        auto cells = Blank(10, 3);
        changed.Take(cells, 10, 3);
        for (auto [column, row] : c.cells) Put(cells, 10, column, row, U'x');
        const auto result = changed.Take(cells, 10, 3);
        EXPECT_FALSE(result.whole) << c.what;
        EXPECT_EQ(result.spans, c.spans) << c.what;
        // At takes the column before the row and answers from the grid taken last.
        EXPECT_EQ(changed.At(c.cells.front().first, c.cells.front().second).ch, U'x') << c.what;
    }
}

TEST(ChangedCellsTest, ColourAndWidePartChangesCountAsChanges) {
    ChangedCells changed;
    auto cells = Blank(4, 1);
    changed.Take(cells, 4, 1);
    cells[1].back = Colors::Black;
    EXPECT_EQ(changed.Take(cells, 4, 1).spans, (std::vector<CellSpan>{{0, 0, 2}}));
    // The colour change is already in the base by now, so column 2 alone differs and the span is 1
    // to 3.
    cells[2].part = Cell::WideTrail;
    EXPECT_EQ(changed.Take(cells, 4, 1).spans, (std::vector<CellSpan>{{0, 1, 3}}));
}
