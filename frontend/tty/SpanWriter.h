#pragma once
// The bytes that bring a terminal from the cells last shown to the new ones. termpaint 0.3
// sends its whole surface on every flush (13 KB for one cursor key on a 120x40 screen), so it
// draws only the full repaints and this writes what changed in between: within the spans
// ChangedCells names only the cells that differ from those shown, each next the one cheapest
// to reach from the cursor and the colours set, by the shortest cursor move, with only the
// colours that change, and runs of blanks erased instead of written where the terminal erases
// in the current background. It remembers where it left the cursor and which colours are set,
// until something else writes to the terminal (Forget).
#include <functional>
#include <string>
#include <vector>

#include "frontend/tty/TerminalColours.h"
#include "grid/ChangedCells.h"

class SpanWriter {
  public:
    // The cells the terminal shows for a character (1 or 2); the terminal's own idea of it.
    using WidthOf = std::function<int(char32_t)>;

    SpanWriter(ColourDepth depth, bool eraseKeepsBackground, WidthOf widthOf)
        : depth_(depth),
          eraseKeepsBackground_(eraseKeepsBackground),
          widthOf_(std::move(widthOf)) {}

    // The changed cells of `spans`; `before` holds the cells the terminal shows (empty: not
    // known, every cell of the spans is written).
    std::string Bytes(const std::vector<Cell>& cells, const std::vector<Cell>& before, int columns,
                      int rows, const std::vector<CellSpan>& spans);
    // The shortest way from where the cursor is to (column, row), zero-based.
    std::string MoveTo(int column, int row);
    // Someone else wrote to the terminal: cursor and colours are unknown.
    void Forget();
    // Colours back to the terminal's defaults, where the writer left others set.
    std::string Reset();

    // The SGR parameters of a foreground (or background) colour at a depth: "38;2;r;g;b",
    // "38;5;n", "31" / "91".
    static std::string ColourParameters(Color color, ColourDepth depth, bool background);
    // The nearest entry of the xterm 256-colour palette (the 6x6x6 cube and the grey ramp).
    static int Nearest256(Color color);

  private:
    struct Look {
        Color fore = 0, back = 0;
        bool underline = false;
        bool operator==(const Look&) const = default;
    };
    std::string LookBytes(const Look& look) const;
    std::string SetLook(const Look& look);
    std::string MoveBytes(int column, int row) const;
    void WritePiece(std::string& out, const std::vector<Cell>& cells, int columns, int row,
                    int first, int end);

    ColourDepth depth_;
    bool eraseKeepsBackground_;
    WidthOf widthOf_;
    int column_ = -1, row_ = -1;  // the cursor; -1: not known
    bool lookKnown_ = false;
    Look look_;
};
