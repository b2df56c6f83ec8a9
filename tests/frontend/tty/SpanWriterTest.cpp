#include <gtest/gtest.h>

#include "frontend/tty/SpanWriter.h"

namespace {
std::vector<Cell> Row(const std::u32string& text) {
    std::vector<Cell> cells(text.size());
    for (size_t i = 0; i < text.size(); ++i) cells[i].ch = text[i];
    return cells;
}
int Narrow(char32_t) { return 1; }
int Wide(char32_t ch) { return ch >= 0x3000 ? 2 : 1; }
}  // namespace

TEST(SpanWriterTest, ASpanIsACursorMoveOneColourChangeAndItsCharacters) {
    auto cells = Row(U"abcdef");
    const std::string out = SpanWriter::Bytes(cells, 6, 1, {{0, 2, 4}}, ColourDepth::True, Narrow);
    EXPECT_EQ(out, "\x1b[1;3H\x1b[0;38;2;255;255;255;48;2;0;0;127mcde\x1b[0m");
    // A colour change inside the span costs one SGR; a second span one more cursor move.
    cells[3].fore = Colors::Yellow;
    const std::string two = SpanWriter::Bytes(cells, 3, 2, {{0, 0, 2}, {1, 0, 0}}, ColourDepth::Standard16, Narrow);
    EXPECT_EQ(two, "\x1b[1;1H\x1b[0;97;44mabc\x1b[2;1H\x1b[0;93;44md\x1b[0m");
    EXPECT_TRUE(SpanWriter::Bytes(cells, 6, 1, {}, ColourDepth::True, Narrow).empty());
}

TEST(SpanWriterTest, WideCharactersAreWrittenWholeAndBlankedWhereTheTerminalTakesThemNarrow) {
    auto cells = Row(U"a\u65e5 b");
    cells[1].part = Cell::WideLead;
    cells[2].part = Cell::WideTrail;
    cells[2].ch = U' ';
    // A span that starts on the trail goes back to the lead.
    const std::string wide = SpanWriter::Bytes(cells, 4, 1, {{0, 2, 3}}, ColourDepth::Palette256, Wide);
    EXPECT_EQ(wide, "\x1b[1;2H\x1b[0;38;5;231;48;5;18m\xe6\x97\xa5" "b\x1b[0m");
    const std::string narrow = SpanWriter::Bytes(cells, 4, 1, {{0, 1, 3}}, ColourDepth::Palette256, Narrow);
    EXPECT_EQ(narrow, "\x1b[1;2H\x1b[0;38;5;231;48;5;18m\xe6\x97\xa5 b\x1b[0m");
}

TEST(SpanWriterTest, PaletteEntriesAreTheNearestOfTheCubeOrTheGreyRamp) {
    EXPECT_EQ(SpanWriter::Nearest256(0x000000), 16);
    EXPECT_EQ(SpanWriter::Nearest256(0xFFFFFF), 231);
    EXPECT_EQ(SpanWriter::Nearest256(0x0000FF), 196);  // red
    EXPECT_EQ(SpanWriter::Nearest256(0x7F0000), 18);   // dark blue
    EXPECT_EQ(SpanWriter::Nearest256(0x808080), 244);  // grey
}
