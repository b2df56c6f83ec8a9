/*
 * Draws on a character-cell screen and reads back single cells or whole rows of text. The screen
 * composes its visible surfaces into the cells that CellAt and RowText return, and the glyph strip
 * built last decides the look of what is drawn afterwards. A wide character fills two cells but is
 * one character in RowText, so string positions fall behind columns after it.
 */
#include <gtest/gtest.h>

#include "grid/TextScreen.h"
#include "support/QtPrinters.h"

namespace {
struct ScreenFixture : ::testing::Test {
    // Declared before main, which refers to a surface obtained from it.
    TextScreen screen{80, 25};
    Surface& main = screen.Main();
};
}  // namespace

TEST_F(ScreenFixture, FrameCoversWidthPlusOneColumnsInBothStyles) {
    for (bool round : {true, false}) {
        GlyphStrip strip;
        strip.round = round;
        // The strip has to be built before drawing, because a frame takes its style when it is
        // drawn.
        screen.BuildGlyphStrip(strip);
        main.Clear();
        // 71 and 15 are the offsets of the far edges, so the frame covers columns 0..71 and rows
        // 0..15, and column 72 stays empty.
        main.DrawFrame(0, 0, 71, 15);
        EXPECT_EQ(screen.CellAt(0, 0).glyph, Glyph::TopLeft);
        EXPECT_EQ(screen.CellAt(71, 0).glyph, Glyph::TopRight);
        EXPECT_EQ(screen.CellAt(0, 15).glyph, Glyph::BottomLeft);
        EXPECT_EQ(screen.CellAt(71, 15).glyph, Glyph::BottomRight);
        EXPECT_EQ(screen.CellAt(72, 0).glyph, -1);
        EXPECT_EQ(screen.CellAt(35, 0).glyph, Glyph::Horizontal);
        EXPECT_EQ(screen.CellAt(0, 7).glyph, Glyph::Vertical);
        EXPECT_EQ(screen.CellAt(0, 0).fore, strip.frame);
        EXPECT_EQ(screen.RowText(0).left(3), round ? QStringLiteral("╭──") : QStringLiteral("╔══"));
    }
}

TEST_F(ScreenFixture, FramesKeepTheirStyleUntilRedrawn) {
    main.DrawFrame(0, 0, 5, 2);
    GlyphStrip doubled;
    doubled.round = false;
    screen.BuildGlyphStrip(doubled);
    EXPECT_EQ(screen.RowText(0).left(2), QStringLiteral("╭─"));
    main.DrawFrame(0, 0, 5, 2);
    EXPECT_EQ(screen.RowText(0).left(2), QStringLiteral("╔═"));
}

TEST_F(ScreenFixture, PrintCellsFillsAndAdvances) {
    main.Locate(2, 3);
    // The two letters are followed by three blanks to fill 5 cells, which moves the cursor from 2
    // to 7. The colour given fills the background, and the text takes the surface's own back
    // colour.
    main.PrintCells(QStringLiteral("ab"), Colors::Yellow, -1, 5);
    EXPECT_EQ(main.CurrentX(), 7);
    for (int c = 2; c < 7; ++c) EXPECT_EQ(screen.CellAt(c, 3).back, Colors::Yellow) << c;
    EXPECT_EQ(screen.CellAt(2, 3).fore, main.BackColor());  // reverse video
    EXPECT_EQ(screen.CellAt(7, 3).back, main.BackColor());
    EXPECT_EQ(screen.RowText(3).mid(2, 5), QStringLiteral("ab   "));
}

TEST_F(ScreenFixture, PrintAtLeavesTheBackgroundAlone) {
    main.Locate(0, 0);
    // Lays down a green background that the later PrintAt must not replace.
    main.PrintCells(QStringLiteral("     "), Colors::Green, -1);
    main.SetForeColor(Colors::White);
    main.PrintAt(QStringLiteral("x"), 1, 0);
    EXPECT_EQ(screen.CellAt(1, 0).back, Colors::Green);
    EXPECT_EQ(screen.CellAt(1, 0).fore, Colors::White);
}

TEST_F(ScreenFixture, WideCharactersTakeTwoCellsAndBreakCleanly) {
    // The two characters take columns 10 to 13 but string positions 10 and 11.
    main.PrintAt(QStringLiteral("日本"), 10, 1);
    EXPECT_EQ(screen.CellAt(10, 1).part, Cell::WideLead);
    EXPECT_EQ(screen.CellAt(11, 1).part, Cell::WideTrail);
    EXPECT_EQ(screen.RowText(1).mid(10, 2), QStringLiteral("日本"));
    // Overwriting the trail half blanks the lead half.
    main.PrintAt(QStringLiteral("x"), 11, 1);
    EXPECT_EQ(screen.RowText(1).mid(10, 3), QStringLiteral(" x本"));
    // A wide character in the last column shows as a blank instead of hanging over the edge.
    main.PrintAt(QStringLiteral("字"), 79, 2);
    // Column 79 is the last of 80, so there is no cell for the trailing half.
    EXPECT_EQ(screen.CellAt(79, 2).part, Cell::Single);
}

TEST_F(ScreenFixture, PanelsComposeOverTheMainSurfaceAndRestoreWhenHidden) {
    main.PrintAt(QStringLiteral("全角文字"), 0, 5);
    const QString before = screen.Text();
    Surface& panel = screen.AddSurface(QStringLiteral("picWindow"), 3, 1);
    // The panel covers columns 1 to 3: the second half of the first character and all of the
    // second one. The half left in column 0 shows as a blank, and the third character still starts
    // at column 4.
    panel.Move(1, 5);  // cuts the first wide character in half
    panel.PrintAt(QStringLiteral("abc"), 0, 0);
    panel.SetVisible(true);
    EXPECT_EQ(screen.RowText(5).left(6), QStringLiteral(" abc文字"));
    panel.SetVisible(false);
    // Getting the same text back shows that the panel did not overwrite the main surface's cells.
    EXPECT_EQ(screen.Text(), before);
}

TEST_F(ScreenFixture, TagMarkTakesTwoCellsInBothForms) {
    main.PutGlyph(0, 0, Glyph::TagMark, 2);
    // One PutGlyph call fills both cells, the second with a glyph of its own.
    EXPECT_EQ(screen.CellAt(1, 0).glyph, Glyph::TagMark2);
    EXPECT_EQ(screen.CellAt(0, 0).fore, Colors::White);
    GlyphStrip asterisk;
    asterisk.tagAsterisk = true;
    screen.BuildGlyphStrip(asterisk);
    main.PutGlyph(0, 1, Glyph::TagMark, 2);
    // The asterisk form keeps the two-cell width with a blank in front.
    EXPECT_EQ(screen.RowText(1).left(2), QStringLiteral(" *"));
}
