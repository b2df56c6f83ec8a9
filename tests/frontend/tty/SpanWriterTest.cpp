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

TEST(SpanWriterTest, ASpanIsACursorMoveTheColoursOnceAndItsCharacters) {
    auto cells = Row(U"abcdef");
    SpanWriter writer(ColourDepth::True, false, Narrow);
    EXPECT_EQ(writer.Bytes(cells, {}, 6, 1, {{0, 2, 4}}),
              "\x1b[1;3H\x1b[0;38;2;255;255;255;48;2;0;0;127mcde");
    // The colours are set already: a second span costs its move and a change of one colour.
    cells[3].fore = Colors::Yellow;
    const std::vector<Cell> before = cells;
    cells[0].ch = U'x';
    cells[5].fore = Colors::Yellow;
    EXPECT_EQ(writer.Bytes(cells, before, 3, 2, {{0, 0, 2}, {1, 0, 2}}),
              "\rx\x1b[2;3H\x1b[38;2;255;255;0mf");
    EXPECT_TRUE(writer.Bytes(cells, cells, 6, 1, {{0, 0, 5}}).empty());
    EXPECT_EQ(writer.Reset(), "\x1b[0m");
    EXPECT_EQ(writer.Reset(), "");
}

TEST(SpanWriterTest, OnlyChangedCellsAreWrittenReachedByTheShortestMove) {
    struct Case {
        const char* what;
        std::u32string before, after;
        bool erase;
        std::string bytes;
    };
    const Case cases[] = {
        {"one changed cell", U"abcdefghijklmnopqrst", U"Xbcdefghijklmnopqrst", false, "\x1b[1HX"},
        {"a short gap is rewritten", U"abcdefghijklmnopqrst", U"XbcDefghijklmnopqrst", false,
         "\x1b[1HXbcD"},
        {"a long gap is moved over", U"abcdefghijklmnopqrst", U"XbcdefghijklmnopqrsT", false,
         "\x1b[1HX\x1b[18CT"},
        {"blanks are erased where the terminal erases in the background", U"abcdefghijklmnopqrst",
         U"a          lmnopqrst", true, "\x1b[1;2H\x1b[10X"},
        {"without that they are written", U"abcdefghij", U"a    fghij", false, "\x1b[1;2H    "},
        {"a few blanks are written", U"abcdefghij", U"a  defghij", true, "\x1b[1;2H  "},
    };
    for (const Case& c : cases) {
        SpanWriter writer(ColourDepth::Standard16, c.erase, Narrow);
        const auto before = Row(c.before);
        const auto after = Row(c.after);
        // The colours are known after a first write, which the case does not count.
        writer.Bytes(before, {}, static_cast<int>(before.size()), 1, {{0, 0, 0}});
        writer.Forget();
        std::string bytes = writer.Bytes(after, before, static_cast<int>(after.size()), 1,
                                         {{0, 0, static_cast<int>(after.size()) - 1}});
        // Leave out the colours of the first change.
        const size_t sgr = bytes.find("\x1b[0;97;44m");
        if (sgr != std::string::npos) bytes.erase(sgr, 10);
        EXPECT_EQ(bytes, c.bytes) << c.what;
    }
}

TEST(SpanWriterTest, TheCheapestPieceGoesNextSoThatEachColourIsSetAboutOnce) {
    // A cursor key in a list: the old bar row back in the list's colours, the new one in the
    // bar's, and a status character. The bar's colours are still set: its row goes first.
    std::vector<Cell> before = Row(U"s....aaaa....bbbb");
    const Color bar = Colors::Yellow;
    for (int c = 5; c < 9; ++c) before[c].back = bar;
    std::vector<Cell> after = before;
    after[0].ch = U't';
    for (int c = 5; c < 9; ++c) after[c].back = Colors::DarkBlue;
    for (int c = 13; c < 17; ++c) after[c].back = bar;
    SpanWriter writer(ColourDepth::Standard16, false, Narrow);
    writer.Bytes(before, {}, 17, 1, {{0, 5, 5}});  // the bar's colours set, the cursor after it
    EXPECT_EQ(writer.Bytes(after, before, 17, 1, {{0, 0, 16}}),
              "\x1b[7Cbbbb\x1b[1H\x1b[44mt\x1b[4Caaaa");
}

TEST(SpanWriterTest, TheLastColumnLeavesTheCursorUnknown) {
    const auto before = Row(U"abcd");
    auto after = before;
    after[3].ch = U'X';
    after[0].ch = U'Y';
    SpanWriter writer(ColourDepth::Standard16, false, Narrow);
    writer.Bytes(before, {}, 4, 1, {{0, 2, 2}});  // the cursor after it, on the last column
    // The terminal waits to wrap after X: the way back is an absolute move, not a guess.
    EXPECT_EQ(writer.Bytes(after, before, 4, 1, {{0, 0, 3}}), "X\x1b[1HY");
}

TEST(SpanWriterTest, WideCharactersAreWrittenWholeAndBlankedWhereTheTerminalTakesThemNarrow) {
    auto cells = Row(U"a\u65e5 b");
    cells[1].part = Cell::WideLead;
    cells[2].part = Cell::WideTrail;
    cells[2].ch = U' ';
    // A span that starts on the trail goes back to the lead.
    SpanWriter wide(ColourDepth::Palette256, false, Wide);
    EXPECT_EQ(wide.Bytes(cells, {}, 4, 1, {{0, 2, 3}}),
              "\x1b[1;2H\x1b[0;38;5;231;48;5;18m\xe6\x97\xa5"
              "b");
    SpanWriter narrow(ColourDepth::Palette256, false, Narrow);
    EXPECT_EQ(narrow.Bytes(cells, {}, 4, 1, {{0, 1, 3}}),
              "\x1b[1;2H\x1b[0;38;5;231;48;5;18m\xe6\x97\xa5 b");
    // A character the terminal takes as wide where we do not: the next move is absolute.
    auto ambiguous = Row(U"\u00b1bc");
    auto shown = ambiguous;
    shown[0].ch = U'x';
    shown[2].ch = U'x';
    SpanWriter both(ColourDepth::Palette256, false, [](char32_t) { return 2; });
    EXPECT_EQ(both.Bytes(ambiguous, shown, 3, 1, {{0, 0, 2}}),
              "\x1b[1H\x1b[0;38;5;231;48;5;18m\xc2\xb1\x1b[1;3Hc");
}

TEST(SpanWriterTest, PaletteEntriesAreTheNearestOfTheCubeOrTheGreyRamp) {
    EXPECT_EQ(SpanWriter::Nearest256(0x000000), 16);
    EXPECT_EQ(SpanWriter::Nearest256(0xFFFFFF), 231);
    EXPECT_EQ(SpanWriter::Nearest256(0x0000FF), 196);  // red
    EXPECT_EQ(SpanWriter::Nearest256(0x7F0000), 18);   // dark blue
    EXPECT_EQ(SpanWriter::Nearest256(0x808080), 244);  // grey
}
