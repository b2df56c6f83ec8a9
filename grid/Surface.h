#pragma once
// A drawing surface of the text screen: a grid of cells placed in cell units over the screen.
// Every drawing primitive of the program acts on a surface; nothing measures pixels.
#include <QString>
#include <cstdint>
#include <vector>

#include "grid/Color.h"
#include "grid/GlyphStrip.h"

struct Cell {
    enum Part : uint8_t { Single = 0, WideLead = 1, WideTrail = 2 };
    char32_t ch = U' ';
    Color fore = Colors::White;
    Color back = Colors::DarkBlue;
    int8_t glyph = -1;  // index into the glyph strip, -1 for a character
    uint8_t glyphStyle = 0;
    Part part = Single;
    bool underline = false;  // drawn with the font underlined (links)
    bool operator==(const Cell&) const = default;
};

class TextScreen;

class Surface {
public:
    Surface(TextScreen* screen, QString name, int columns, int rows);

    const QString& Name() const { return name_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    bool Visible() const { return visible_; }

    // Placement over the text screen, in cells.
    void Move(int left, int top);
    void Resize(int columns, int rows);
    void SetVisible(bool visible);

    Color BackColor() const { return back_; }
    void SetBackColor(Color c) { back_ = c; }
    Color ForeColor() const { return fore_; }
    void SetForeColor(Color c) { fore_ = c; }
    int CurrentX() const { return x_; }
    int CurrentY() const { return y_; }

    // Fills the whole surface with the background colour.
    void Clear();
    void Locate(int column, int row);
    void ClearCells(int column, int row, int width, int height);
    // Fills `width` cells at the text position with `fill`, draws the text in `textColor`
    // (-1 = the background colour) and moves the text position `width` cells right.
    void PrintCells(const QString& text, Color fill, int64_t textColor = -1, int width = -1);
    // Draws the text at the cell in the surface's text colour, leaving the background as it is.
    void PrintAt(const QString& text, int column, int row);
    // Corners at (column,row) and (column+width,row+height): covers width+1 by height+1 cells.
    void DrawFrame(int column, int row, int width, int height);
    // Copies `count` consecutive glyph cells of the strip, starting at `glyph`.
    void PutGlyph(int column, int row, int glyph, int count = 1);
    void PutArrow(int column, int row, bool highlighted);
    // Draws a path at the text position shortened to `width` cells.
    void PrintPath(const QString& path, int width);

    const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
    // Raw cell write for callers that prepare cells themselves (e.g. copying another surface).
    void SetCell(int column, int row, const Cell& cell);
    // Draws text with explicit colours; `back` < 0 keeps each cell's background. Returns the
    // column after the text.
    int DrawText(int column, int row, const QString& text, Color fore, int64_t back);
    // Copies a rectangle of cells from another surface (the pixel program's block copy).
    void CopyFrom(const Surface& source, int srcColumn, int srcRow, int width, int height,
                  int column, int row);
    // One row read back as text; glyphs read as box-drawing characters, a wide character once.
    QString RowText(int row) const;

private:
    size_t Index(int column, int row) const {
        return static_cast<size_t>(row) * columns_ + column;
    }
    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns_ && row < rows_;
    }
    // Writing into one half of a wide character blanks its other half.
    void BreakWide(int column, int row);
    void Changed();

    TextScreen* screen_;
    QString name_;
    int columns_;
    int rows_;
    int left_ = 0;
    int top_ = 0;
    bool visible_ = false;
    Color back_ = Colors::DarkBlue;
    Color fore_ = Colors::White;
    int x_ = 0;
    int y_ = 0;
    std::vector<Cell> cells_;
};
