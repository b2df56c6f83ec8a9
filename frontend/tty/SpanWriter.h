#pragma once
// The bytes that bring a terminal from the cells last shown to the new ones: for each changed
// span a cursor move (CUP), the colours (SGR) where they change, and the characters. termpaint
// 0.3 sends its whole surface on every flush (13 KB for one cursor key on a 120x40 screen), so
// it draws only the full repaints and this writes the spans ChangedCells names in between.
#include <functional>
#include <string>
#include <vector>

#include "frontend/tty/TerminalColours.h"
#include "grid/ChangedCells.h"

class SpanWriter {
  public:
    // The cells the terminal shows for a character (1 or 2); the terminal's own idea of it.
    using WidthOf = std::function<int(char32_t)>;

    static std::string Bytes(const std::vector<Cell>& cells, int columns, int rows, const std::vector<CellSpan>& spans,
                             ColourDepth depth, const WidthOf& widthOf);
    // The SGR parameters of a foreground (or background) colour at a depth: "38;2;r;g;b",
    // "38;5;n", "31" / "91".
    static std::string ColourParameters(Color color, ColourDepth depth, bool background);
    // The nearest entry of the xterm 256-colour palette (the 6x6x6 cube and the grey ramp).
    static int Nearest256(Color color);
};
