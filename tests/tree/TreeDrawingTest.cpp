/*
 * Checks how the tree list and the file panel are laid out, without starting the program. The
 * drawing tests put a surface of the window's size on a TextScreen, draw into it with TreeDrawing
 * and read single cells or whole rows back, so the numbers in the checks are columns and rows of
 * that surface. The listing test runs on real files in a fixture directory.
 */
#include <gtest/gtest.h>

#include "grid/TextScreen.h"
#include "support/FixtureTree.h"
#include "support/QtPrinters.h"
#include "support/RealFiles.h"
#include "tree/TreeDrawing.h"
#include "tree/TreeFilePanel.h"

namespace {

TEST(TreeDrawing, TopRowKeepsTheCursorInTheMiddleExceptNearTheEnds) {
    struct Case {
        int count, cursor, visible, top;
    };
    // The top row is the cursor less half a page, held between 0 and count - visible. With 100
    // entries on 15 rows, cursor 50 gives 50 - 7 = 43, while 93 - 7 = 86 is cut to 85.
    const Case cases[] = {
        {10, 9, 15, 0},   // shorter than the list never scrolls
        {100, 7, 15, 0},  // upper half of the first page
        {100, 8, 15, 1},  // then the cursor stays on row 7
        {100, 50, 15, 43}, {100, 92, 15, 85}, {100, 93, 15, 85},  // the last page
        {100, 99, 15, 85},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeDrawing::TopRow(c.count, c.cursor, c.visible), c.top)
            << c.count << "/" << c.cursor;
}

TEST(TreeDrawing, LinesUseTreeGlyphsAndTheCursorBarFillsTheRow) {
    TextScreen screen(80, 25);
    Surface& s = screen.AddSurface(QStringLiteral("picTreeParent"), 43, 15);
    const TreeEntryList list(
        TreeEntryList::ParseLines({QStringLiteral("00 /"), QStringLiteral("01 /A"),
                                   QStringLiteral("02 /A/B"), QStringLiteral("01 /Z")})
            .entries);
    TreeDrawing::DrawTreeList(s, list, 0, 2, Colors::Blue);
    EXPECT_EQ(s.RowText(0).trimmed(), QStringLiteral("/"));
    EXPECT_EQ(s.At(0, 1).glyph, Glyph::Blank14);
    // Each level takes two columns: an entry of depth n has its mark in column 2n - 1 and its name
    // from column 2n.
    EXPECT_EQ(s.At(1, 1).glyph, Glyph::TreeBranch);
    EXPECT_EQ(s.At(2, 1).ch, U'A');
    EXPECT_EQ(s.At(2, 1).fore, Colors::White);
    // The cursor line: highlighted glyphs and a yellow bar to the last column.
    EXPECT_EQ(s.At(0, 2).glyph, Glyph::Yellow18);
    // A still has the sibling Z below it, so its vertical line passes through B's row.
    EXPECT_EQ(s.At(1, 2).glyph, Glyph::TreeLineCursor);
    EXPECT_EQ(s.At(3, 2).glyph, Glyph::TreeEndCursor);
    EXPECT_EQ(s.At(4, 2).ch, U'B');
    EXPECT_EQ(s.At(4, 2).fore, Colors::Blue);
    EXPECT_EQ(s.At(42, 2).back, Colors::Yellow);
    EXPECT_EQ(s.At(1, 3).glyph, Glyph::TreeEnd);
    EXPECT_EQ(s.At(42, 3).back, s.BackColor());
    EXPECT_EQ(s.RowText(4).trimmed(), QString());
}

TEST(TreeDrawing, BlankMarksOnTheCursorLineAreHighlighted) {
    TextScreen screen(80, 25);
    Surface& s = screen.AddSurface(QStringLiteral("picTreeParent"), 43, 15);
    const TreeEntryList list(
        TreeEntryList::ParseLines(
            {QStringLiteral("00 /"), QStringLiteral("01 /A"), QStringLiteral("02 /A/B")})
            .entries);
    TreeDrawing::DrawTreeList(s, list, 0, 2, Colors::Blue);
    EXPECT_EQ(s.At(0, 2).glyph, Glyph::Yellow18);
    // Here A is the root's last child, so no line passes through B's row, yet the blank in its
    // place still takes the bar's colour.
    EXPECT_EQ(s.At(1, 2).glyph, Glyph::Yellow18);
    EXPECT_EQ(s.At(3, 2).glyph, Glyph::TreeEndCursor);
}

TEST(TreeDrawing, PanelNamesTakeTwelveCells) {
    // Eight cells of name, then the last dot and three of extension; a wide character takes two
    // cells. In the last case abc日本 fills seven, 語 does not fit and ends the name, so x is not
    // moved up into the free cell.
    const std::pair<QString, QString> cases[] = {
        {"README", "README      "},
        {"a.txt", "a       .txt"},
        {"longfilename.html", "longfile.htm"},
        {"archive.tar.gz", "archive..gz "},
        {QString::fromUtf8("日本語ファイル.txt"), QString::fromUtf8("日本語フ.txt")},
        {QString::fromUtf8("a日本語.c"), QString::fromUtf8("a日本語 .c  ")},
        {QString::fromUtf8("ab日本語x.c"), QString::fromUtf8("ab日本語.c  ")},
        {QString::fromUtf8("abc日本語x.c"), QString::fromUtf8("abc日本 .c  ")},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(TreeDrawing::PanelName(name), shown);
}

TEST(TreeDrawing, FilePanelFillsTwoColumnsAndLeavesTheRestOut) {
    TextScreen screen(80, 25);
    Surface& s = screen.AddSurface(QStringLiteral("picFileView"), 30, 17);  // H - 8
    std::vector<PanelFile> files;
    for (int i = 0; i < 40; ++i) files.push_back({QStringLiteral("f%1.txt").arg(i), i == 1});
    TreeDrawing::DrawFilePanel(s, files, Colors::White, Colors::Green);
    // Rows 1 to 15 hold 15 files in each of the two columns, so f30 to f39 find no place.
    EXPECT_EQ(s.RowText(1).mid(2, 12), QStringLiteral("f0      .txt"));
    EXPECT_EQ(s.RowText(15).mid(2, 12), QStringLiteral("f14     .txt"));
    EXPECT_EQ(s.RowText(1).mid(16, 12), QStringLiteral("f15     .txt"));
    EXPECT_EQ(s.RowText(15).mid(16, 12), QStringLiteral("f29     .txt"));
    EXPECT_EQ(s.At(2, 2).fore, Colors::Green);
    EXPECT_EQ(s.At(2, 1).fore, Colors::White);
    // Drawing an empty list must wipe the names left by the draw before.
    TreeDrawing::DrawFilePanel(s, {}, Colors::White, Colors::Green);
    EXPECT_EQ(s.RowText(1).trimmed(), QString());
}

TEST(TreeFilePanel, ListsMatchingPlainFilesOnly) {
    FixtureTree fx;
    fx.CreateFiles({"a.txt", "b.doc", ".hidden.txt", "dir.txt/", "c.TXT", "ro.txt"});
    fx.SetReadOnly("ro.txt", true);
    auto files = TreeFilePanel::List(RealFiles(), fx.Path(), QStringLiteral("*.txt"));
    ASSERT_TRUE(files.ok());
    QStringList names;
    bool readOnly = false;
    for (const PanelFile& f : *files) {
        names << f.name;
        if (f.name == QStringLiteral("ro.txt")) readOnly = f.readOnly;
    }
    // Sorted here so that the check does not depend on the order of the listing.
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.txt", "c.TXT", "ro.txt"}));
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(TreeFilePanel::List(RealFiles(), fx.PathOf("nope"), QStringLiteral("*.*")).ok());
}

}  // namespace
