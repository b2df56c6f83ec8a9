#pragma once
// The strip of 26 prepared glyph cells that frames, tag marks, tree lines and arrows are copied
// from. The model keeps which glyph a cell shows and in which style; the front end draws it.
#include <cstdint>

#include "grid/Color.h"

namespace Glyph {
enum : int8_t {
    Horizontal = 0,
    Vertical = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    TeeRight = 6,  // vertical line with a branch to the right
    TeeLeft = 7,   // vertical line with a branch to the left
    TeeDown = 8,   // horizontal line with a branch down
    TeeUp = 9,     // horizontal line with a branch up
    TagMark = 10,  // two cells: 10 and 11
    TagMark2 = 11,
    Blank12 = 12,
    TreeLine = 13,
    Blank14 = 14,
    TreeBranch = 15,
    Blank16 = 16,
    TreeEnd = 17,
    Yellow18 = 18,
    TreeLineCursor = 19,
    Yellow20 = 20,
    TreeBranchCursor = 21,
    Yellow22 = 22,
    TreeEndCursor = 23,
    Arrow = 24,
    ArrowHighlighted = 25,
    Count = 26,
    // Not part of the strip: a block of the title screen's logo (outlined in the round style).
    LogoBlock = 26
};
}

// Style bits remembered per cell, so a frame keeps its look until it is drawn again.
namespace GlyphStyle {
enum : uint8_t { Round = 1, Asterisk = 2 };
}

struct GlyphStrip {
    bool round = true;
    bool tagAsterisk = false;
    Color frame = Colors::Cyan;
    Color back = Colors::DarkBlue;

    uint8_t Style() const {
        return static_cast<uint8_t>((round ? GlyphStyle::Round : 0) |
                                    (tagAsterisk ? GlyphStyle::Asterisk : 0));
    }
    Color ForeOf(int glyph) const;
    Color BackOf(int glyph) const;
};

// The character a glyph cell reads back as, for tests and text dumps.
char32_t GlyphChar(int glyph, uint8_t style);
