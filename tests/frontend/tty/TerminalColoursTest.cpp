/*
 * Checks how a colour depth is picked from what is known of the terminal, and how a 0xBBGGRR
 * colour is turned into a termpaint colour at that depth.
 */
#include <gtest/gtest.h>
#include <termpaint.h>

#include "frontend/tty/TerminalColours.h"

TEST(TerminalColoursTest, DepthFollowsTheTerminal) {
    EXPECT_EQ(TerminalColours::Detect(true, "", "xterm-256color"), ColourDepth::True);
    // "truecolor" outranks the terminal's name, which alone would give only 256 colours.
    EXPECT_EQ(TerminalColours::Detect(false, "truecolor", "tmux-256color"), ColourDepth::True);
    EXPECT_EQ(TerminalColours::Detect(false, "", "xterm-256color"), ColourDepth::Palette256);
    EXPECT_EQ(TerminalColours::Detect(false, "", "linux"), ColourDepth::Standard16);
    EXPECT_EQ(TerminalColours::Detect(false, "", ""), ColourDepth::Standard16);
}

TEST(TerminalColoursTest, StandardColoursMapToThemselvesAndOthersToTheNearest) {
    struct Case {
        Color color;  // 0xBBGGRR
        int index;
    };
    // Blue is the high byte: 0x7A0005 is red 5, green 0, blue 122, nearest to dark blue (4), and
    // 0x10F0F0 is red 240, green 240, blue 16, nearest to yellow (11).
    const Case cases[] = {
        {Colors::Black, 0},   {Colors::DarkBlue, 4}, {Colors::White, 15}, {Colors::Yellow, 11},
        {Colors::Red, 9},     {Colors::Cyan, 14},    {0xC0C0C0, 7},       {0x808080, 8},
        {0x7A0005, 4},        {0x10F0F0, 11},        {0x202020, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalColours::Nearest16(c.color), c.index) << std::hex << c.color;
        EXPECT_EQ(TerminalColours::Map(c.color, ColourDepth::Standard16), TERMPAINT_NAMED_COLOR + unsigned(c.index));
    }
    // True colour and 256 colours hand termpaint the colour itself, red first.
    EXPECT_EQ(TerminalColours::Map(0x563412, ColourDepth::True), TERMPAINT_RGB_COLOR(0x12, 0x34, 0x56));
    EXPECT_EQ(TerminalColours::Map(0x563412, ColourDepth::Palette256), TERMPAINT_RGB_COLOR(0x12, 0x34, 0x56));
}
