/*
 * Checks how text is measured, cut and padded in screen cells, where a character that is
 * double-byte in Shift-JIS takes two. A cut through a wide character leaves a blank for the half
 * that remains, so columns stay aligned. ShortenPath uses the same measure and puts dots in place
 * of the part it drops.
 */
#include <gtest/gtest.h>

#include "grid/CellWidth.h"
#include "grid/TextCells.h"
#include "support/QtPrinters.h"

TEST(CellWidth, ShiftJisScreenWidths) {
    struct Row {
        // A char32_t holds the emoji as one value, where UTF-16 needs two units.
        char32_t c;
        int cells;
    } rows[] = {{U'A', 1},  {U'ｱ', 1},  {U'あ', 2},
                {U'漢', 2}, {U'Ａ', 2}, {U'─', 2},  // box drawing is double-byte in Shift-JIS
                {U'é', 1},  {U'😀', 2},  {U'〜', 2}};
    for (const auto& row : rows)
        EXPECT_EQ(CharCells(row.c), row.cells) << std::hex << static_cast<uint32_t>(row.c);
}

TEST(TextCells, FittingTable) {
    EXPECT_EQ(TextCells(QStringLiteral("あいう")), 6);
    // The first character takes 2 cells, and the third cell would be half of the next one, so it
    // becomes a blank.
    EXPECT_EQ(LeftCells(QStringLiteral("あいう"), 3), QStringLiteral("あ "));
    // Text shorter than the limit is not padded here; PadCells does that.
    EXPECT_EQ(LeftCells(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    // Positions count from 1, so cell 2 is the second half of the first character.
    EXPECT_EQ(MidCells(QStringLiteral("あいう"), 2), QStringLiteral(" いう"));
    EXPECT_EQ(MidCells(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(RightBytes(QStringLiteral("xあい"), 3), QStringLiteral(" い"));
    // PadSide names the side the text is aligned to: 5 cells of text get 3 blanks in front.
    EXPECT_EQ(PadCells(QStringLiteral("1,234"), 8, PadSide::Right), QStringLiteral("   1,234"));
    EXPECT_EQ(PadCells(QStringLiteral("ab"), 4, PadSide::Left), QStringLiteral("ab  "));
    EXPECT_EQ(PadCells(QStringLiteral("abcdef"), 4, PadSide::Left), QStringLiteral("abcd"));
    EXPECT_EQ(PadCells(QStringLiteral("あいう"), 5, PadSide::Left), QStringLiteral("あい "));
}

TEST(ShortenPath, KeepsTheLastComponent) {
    EXPECT_EQ(ShortenPath(QStringLiteral("/home/user"), 20), QStringLiteral("/home/user"));
    // The result is exactly 20 cells: 6 for the start, 3 dots and 11 for the last component with
    // its slash.
    EXPECT_EQ(ShortenPath(QStringLiteral("/home/someone/projects/report.txt"), 20),
              QStringLiteral("/home/.../report.txt"));
    QString shortened = ShortenPath(QStringLiteral("/a/averyveryverylongfilename.txt"), 12);
    EXPECT_LE(TextCells(shortened), 12);
    EXPECT_TRUE(shortened.startsWith(QStringLiteral("...")));
}

// In the first case keeping the share name would take 27 cells; keeping just the server takes 21,
// which fits in 22.
TEST(ShortenPath, UncPaths) {
    // Earlier backslashes are tried from the right until the text fits.
    EXPECT_EQ(ShortenPath(QStringLiteral("\\\\server\\share\\dir\\file.txt"), 22),
              QStringLiteral("\\\\server\\...\\file.txt"));
    // Nothing fits: "\\..." followed by the path's end.
    QString s = ShortenPath(QStringLiteral("\\\\server\\share\\verylongname.txt"), 12);
    EXPECT_TRUE(s.startsWith(QStringLiteral("\\\\...")));
    EXPECT_LE(TextCells(s), 12);
    // A last backslash at position 2 or less leaves the path as it is.
    EXPECT_EQ(ShortenPath(QStringLiteral("\\\\serverwithlongname"), 5),
              QStringLiteral("\\\\serverwithlongname"));
}
