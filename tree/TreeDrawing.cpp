/*
 * Paints tree lines and file names cell by cell. TopRow turns the cursor position into the first
 * visible line, and DrawTreeList paints from such a line, marks first and then the name.
 * DrawFilePanel lays out its names through PanelName. No state is kept between calls, so the
 * caller passes in everything that is shown.
 */
#include "tree/TreeDrawing.h"

#include <algorithm>

#include "grid/Surface.h"
#include "grid/TextCells.h"

namespace TreeDrawing {

// With 100 lines and 20 rows, cursor 10 gives 0, cursor 11 gives 1, cursor 89 gives 79, and from
// cursor 90 on the result stays at 80.
int TopRow(int count, int cursor, int visible) {
    const int half = visible / 2;
    if (count <= visible || cursor <= half) return 0;
    if (cursor > count - half - 1) return std::max(0, count - visible);
    return cursor - half;
}

namespace {

// Each mark is two cells of the glyph strip: a blank cell and the line.
int MarkGlyph(TreeMark mark, bool cursor) {
    // Returns the first of the mark's two cells, or -1 for a blank mark, which the caller must
    // handle itself.
    switch (mark) {
        case TreeMark::Vertical:
            return cursor ? Glyph::Yellow18 : Glyph::Blank12;
        case TreeMark::Tee:
            return cursor ? Glyph::Yellow20 : Glyph::Blank14;
        case TreeMark::Corner:
            return cursor ? Glyph::Yellow22 : Glyph::Blank16;
        case TreeMark::Blank:
            break;
    }
    return -1;
}

}  // namespace

void DrawTreeList(Surface& surface, const TreeEntryList& list, int top, int cursor,
                  Color colorBack) {
    surface.Clear();
    const int width = surface.Columns();
    for (int row = 0; row < surface.Rows(); ++row) {
        const int index = top + row;
        // The surface was cleared first, so the rows below the last entry stay empty.
        if (index < 0 || index >= list.Count()) break;
        const TreeDisplayLine& line = list.Display()[static_cast<size_t>(index)];
        const bool selected = index == cursor;
        int column = 0;
        for (TreeMark mark : line.marks) {
            if (column >= width) break;
            const int glyph = MarkGlyph(mark, selected);
            if (glyph >= 0) {
                surface.PutGlyph(column, row, glyph, 2);
            } else if (selected) {
                // A blank mark on the cursor line is filled with the mark's blank yellow cell
                // twice, so the highlight has no gap between the levels.
                surface.PutGlyph(column, row, Glyph::Yellow18);
                surface.PutGlyph(column + 1, row, Glyph::Yellow18);
            }
            column += 2;
        }
        // On a deeply nested line the marks can use up the whole width; the name is then left out.
        if (column >= width) continue;
        if (selected) {
            surface.Locate(column, row);
            surface.PrintCells(LeftCells(line.name, width - column), Colors::Yellow, colorBack,
                               width - column);
        } else {
            surface.DrawText(column, row, LeftCells(line.name, width - column), Colors::White, -1);
        }
    }
}

// "a.tar.gz" splits at the last period: "a.tar" is padded to 8 cells, then come the period and
// "gz" padded to 3.
QString PanelName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return PadCells(fileName, 12);
    return PadCells(fileName.left(dot), 8) + QLatin1Char('.') + PadCells(fileName.mid(dot + 1), 3);
}

void DrawFilePanel(Surface& surface, const std::vector<PanelFile>& files, Color normal,
                   Color readOnly) {
    const int inside = std::max(0, surface.Rows() - 2);
    surface.ClearCells(1, 1, std::max(0, surface.Columns() - 2), inside);
    // With no inside rows this is 0, so the loop and its division by inside are not reached. With
    // 8 inside rows up to 16 files fit, and file index 9 lands in column 16, row 2.
    const size_t shown = std::min(files.size(), static_cast<size_t>(2 * inside));
    for (size_t i = 0; i < shown; ++i) {
        const int column = i < static_cast<size_t>(inside) ? 2 : 16;
        const int row = 1 + static_cast<int>(i % static_cast<size_t>(inside));
        surface.DrawText(column, row, PanelName(files[i].name),
                         files[i].readOnly ? readOnly : normal, -1);
    }
}

}  // namespace TreeDrawing
