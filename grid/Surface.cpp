/*
 * Keeps a grid of cells and carries out the drawing on it, clipping each write to the grid. Text
 * goes through DrawText and frames through PutGlyph; both call BreakWide before they overwrite a
 * cell, so that no half of a wide character is left behind. Changes are reported to the screen
 * through Changed, which does nothing without a screen. PrintCells and PrintPath draw at the text
 * position set by Locate, but only PrintCells moves it on.
 */
#include "grid/Surface.h"

#include <algorithm>

#include "grid/CellWidth.h"
#include "grid/TextCells.h"
#include "grid/TextScreen.h"

// Negative sizes become 0. The cell count uses the members already clamped, which works because
// columns_ and rows_ are declared before cells_.
Surface::Surface(TextScreen* screen, QString name, int columns, int rows)
    : screen_(screen),
      name_(std::move(name)),
      columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cells_(static_cast<size_t>(columns_) * rows_) {}

void Surface::Changed() {
    if (screen_) screen_->MarkChanged();
}

void Surface::Move(int left, int top) {
    if (left == left_ && top == top_) return;
    left_ = left;
    top_ = top;
    // Moving a hidden surface alters nothing on the screen, so no redraw is asked for.
    if (visible_) Changed();
}

// Keeps the overlapping top-left part and fills new cells with blanks in the current colours.
// Index still counts with the old columns_ during the copy, so the members may change only after
// it.
void Surface::Resize(int columns, int rows) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    std::vector<Cell> cells(static_cast<size_t>(columns) * rows, Cell{U' ', fore_, back_});
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(columns, columns_); ++c)
            cells[static_cast<size_t>(r) * columns + c] = cells_[Index(c, r)];
    columns_ = columns;
    rows_ = rows;
    cells_ = std::move(cells);
    Changed();
}

void Surface::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Changed();
}

void Surface::Clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{U' ', fore_, back_});
    x_ = y_ = 0;
    Changed();
}

void Surface::Locate(int column, int row) {
    x_ = column;
    y_ = row;
}

// Call before overwriting a cell. With a wide character in columns 4 and 5, a write to 5 blanks 4,
// and a write to 4 blanks 5. The cell itself keeps its character and only becomes Single, as the
// caller replaces it next.
void Surface::BreakWide(int column, int row) {
    if (!Inside(column, row)) return;
    Cell& cell = cells_[Index(column, row)];
    if (cell.part == Cell::WideLead && Inside(column + 1, row)) {
        Cell& other = cells_[Index(column + 1, row)];
        other.ch = U' ';
        other.part = Cell::Single;
    } else if (cell.part == Cell::WideTrail && Inside(column - 1, row)) {
        Cell& other = cells_[Index(column - 1, row)];
        other.ch = U' ';
        other.part = Cell::Single;
    }
    cell.part = Cell::Single;
}

void Surface::SetCell(int column, int row, const Cell& cell) {
    if (!Inside(column, row)) return;
    BreakWide(column, row);
    cells_[Index(column, row)] = cell;
    Changed();
}

void Surface::ClearCells(int column, int row, int width, int height) {
    for (int r = std::max(row, 0); r < std::min(row + height, rows_); ++r)
        for (int c = std::max(column, 0); c < std::min(column + width, columns_); ++c) {
            // Matters at the rectangle's sides, where the other half of a wide character may lie
            // outside it.
            BreakWide(c, r);
            cells_[Index(c, r)] = Cell{U' ', fore_, back_};
        }
    Changed();
}

// Characters outside the surface are not drawn but still advance the column, so text may start
// left of column 0 and the result may lie beyond the right edge. Control characters become blanks;
// a line break does not start a new row.
int Surface::DrawText(int column, int row, const QString& text, Color fore, int64_t back) {
    int c = column;
    ForEachCodePoint(text, [&](char32_t ch) {
        int w = CharCells(ch);
        if (ch < 0x20 || ch == 0x7F) ch = U' ';
        if (row >= 0 && row < rows_) {
            if (w == 2 && c == columns_ - 1) {
                // A wide character that would hang over the right edge shows as a blank.
                ch = U' ';
                // Narrowing the width also shortens the advance: with 80 columns, a wide character
                // at 79 gives one blank and the next column is 80.
                w = 1;
            }
            for (int i = 0; i < w; ++i) {
                if (!Inside(c + i, row)) continue;
                BreakWide(c + i, row);
                Cell& cell = cells_[Index(c + i, row)];
                cell.ch = i == 0 ? ch : U' ';
                cell.fore = fore;
                if (back >= 0) cell.back = static_cast<Color>(back);
                cell.glyph = -1;
                cell.glyphStyle = 0;
                cell.part = w == 1 ? Cell::Single : (i == 0 ? Cell::WideLead : Cell::WideTrail);
            }
            // A wide character whose lead fell left of the surface leaves its trail blank.
            if (w == 2 && c == -1 && Inside(0, row)) {
                cells_[Index(0, row)].part = Cell::Single;
                cells_[Index(0, row)].ch = U' ';
            }
        }
        c += w;
    });
    Changed();
    return c;
}

// A negative width means the text's own width. The width limits the fill and the move of the text
// position, not the text, which DrawText draws in full up to the surface's edge.
void Surface::PrintCells(const QString& text, Color fill, int64_t textColor, int width) {
    if (width < 0) width = TextCells(text);
    const Color fore = textColor < 0 ? back_ : static_cast<Color>(textColor);
    for (int c = std::max(x_, 0); c < std::min(x_ + width, columns_); ++c) {
        if (y_ < 0 || y_ >= rows_) break;
        BreakWide(c, y_);
        cells_[Index(c, y_)] = Cell{U' ', fore, fill};
    }
    // Passing -1 keeps the fill colour just written as the background.
    DrawText(x_, y_, text, fore, -1);
    x_ += width;
}

void Surface::PrintAt(const QString& text, int column, int row) {
    DrawText(column, row, text, fore_, -1);
}

// Needs a screen, because the strip's colours and style come from it. LogoBlock equals Count, so
// the range test turns it away.
void Surface::PutGlyph(int column, int row, int glyph, int count) {
    const GlyphStrip& strip = screen_->Strip();
    for (int i = 0; i < count; ++i) {
        int g = glyph + i;
        if (g < 0 || g >= Glyph::Count || !Inside(column + i, row)) continue;
        BreakWide(column + i, row);
        Cell& cell = cells_[Index(column + i, row)];
        cell.ch = GlyphChar(g, strip.Style());
        cell.glyph = static_cast<int8_t>(g);
        cell.glyphStyle = strip.Style();
        cell.fore = strip.ForeOf(g);
        cell.back = strip.BackOf(g);
        cell.part = Cell::Single;
    }
    Changed();
}

void Surface::PutArrow(int column, int row, bool highlighted) {
    PutGlyph(column, row, highlighted ? Glyph::ArrowHighlighted : Glyph::Arrow);
}

// With width 10 and height 3 at (0,0) the corners lie in columns 0 and 10 and rows 0 and 3. The
// loops leave the corners out.
void Surface::DrawFrame(int column, int row, int width, int height) {
    PutGlyph(column, row, Glyph::TopLeft);
    PutGlyph(column + width, row, Glyph::TopRight);
    PutGlyph(column, row + height, Glyph::BottomLeft);
    PutGlyph(column + width, row + height, Glyph::BottomRight);
    for (int c = column + 1; c < column + width; ++c) {
        PutGlyph(c, row, Glyph::Horizontal);
        PutGlyph(c, row + height, Glyph::Horizontal);
    }
    for (int r = row + 1; r < row + height; ++r) {
        PutGlyph(column, r, Glyph::Vertical);
        PutGlyph(column + width, r, Glyph::Vertical);
    }
}

void Surface::PrintPath(const QString& path, int width) {
    DrawText(x_, y_, ShortenPath(path, width), fore_, -1);
}

// Cells outside either surface are skipped, leaving the target as it was. Copying runs row by row
// from the top left, so an overlapping copy within one surface works upward, or leftward in the
// same rows.
void Surface::CopyFrom(const Surface& source, int srcColumn, int srcRow, int width, int height,
                       int column, int row) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int sc = srcColumn + c, sr = srcRow + r;
            if (!source.Inside(sc, sr) || !Inside(column + c, row + r)) continue;
            cells_[Index(column + c, row + r)] = source.At(sc, sr);
        }
    Changed();
}

QString Surface::RowText(int row) const {
    QString out;
    if (row < 0 || row >= rows_) return out;
    for (int c = 0; c < columns_; ++c) {
        const Cell& cell = cells_[Index(c, row)];
        // The lead already gave the character, so a row with wide characters yields fewer
        // characters than columns.
        if (cell.part == Cell::WideTrail) continue;
        out += QString::fromUcs4(&cell.ch, 1);
    }
    return out;
}
