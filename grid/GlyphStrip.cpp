/*
 * Turns a glyph number into its colours and its character. Colours follow the strip's present
 * settings, while the character depends only on the style byte passed in, so a cell that stored
 * its style still reads back the same after the strip's settings change.
 */
#include "grid/GlyphStrip.h"

Color GlyphStrip::ForeOf(int glyph) const {
    if (glyph <= Glyph::TeeUp) return frame;
    if (glyph == Glyph::TagMark || glyph == Glyph::TagMark2) return Colors::White;
    if (glyph >= Glyph::Blank12 && glyph <= Glyph::TreeEnd) return Colors::White;
    // Within 18 to 23 the odd numbers are the tree lines under the cursor, drawn in the background
    // colour on yellow; the even ones are yellow on yellow and so look blank. Glyph 21 gets back,
    // glyph 20 gets yellow.
    if (glyph >= Glyph::Yellow18 && glyph <= Glyph::TreeEndCursor)
        return (glyph % 2 == 1) ? back : Colors::Yellow;
    if (glyph == Glyph::Arrow) return Colors::Yellow;
    return back;  // highlighted arrow
}

Color GlyphStrip::BackOf(int glyph) const {
    if (glyph >= Glyph::Yellow18 && glyph <= Glyph::TreeEndCursor) return Colors::Yellow;
    if (glyph == Glyph::ArrowHighlighted) return Colors::Yellow;
    return back;
}

char32_t GlyphChar(int glyph, uint8_t style) {
    const bool round = style & GlyphStyle::Round;
    switch (glyph) {
        case Glyph::Horizontal: return round ? U'─' : U'═';
        case Glyph::Vertical: return round ? U'│' : U'║';
        case Glyph::TopLeft: return round ? U'╭' : U'╔';
        case Glyph::TopRight: return round ? U'╮' : U'╗';
        case Glyph::BottomLeft: return round ? U'╰' : U'╚';
        case Glyph::BottomRight: return round ? U'╯' : U'╝';
        case Glyph::TeeRight: return round ? U'├' : U'╠';
        case Glyph::TeeLeft: return round ? U'┤' : U'╣';
        case Glyph::TeeDown: return round ? U'┬' : U'╦';
        case Glyph::TeeUp: return round ? U'┴' : U'╩';
        // The tag mark spans two cells: the asterisk style leaves the first blank and puts the
        // star in the second.
        case Glyph::TagMark: return (style & GlyphStyle::Asterisk) ? U' ' : U'▶';
        case Glyph::TagMark2: return (style & GlyphStyle::Asterisk) ? U'*' : U'▶';
        case Glyph::TreeLine:
        case Glyph::TreeLineCursor: return U'│';
        case Glyph::TreeBranch:
        case Glyph::TreeBranchCursor: return U'├';
        case Glyph::TreeEnd:
        case Glyph::TreeEndCursor: return U'└';
        case Glyph::Arrow:
        case Glyph::ArrowHighlighted: return U'↓';
        case Glyph::LogoBlock: return U'■';
        default: return U' ';
    }
}
