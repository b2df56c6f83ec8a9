#pragma once
// Drawing the tree list and the file panel into their surfaces. Both are plain functions of
// what they show, so the tree window only decides what is shown and where the cursor stands.
#include <QString>
#include <vector>

#include "grid/Color.h"
#include "tree/TreeEntryList.h"
#include "tree/TreeFilePanel.h"

class Surface;

namespace TreeDrawing {

// The first line shown of a list of `count` lines with the cursor on line `cursor` in `visible`
// rows: from the top while the cursor is in the upper half, the last page near the end, else
// the cursor on the middle row.
int TopRow(int count, int cursor, int visible);

// Clears the surface and draws its rows from line `top`; unselected lines in white, the cursor
// line with the highlighted glyphs and its name on a yellow bar in `colorBack` as wide as the
// surface.
void DrawTreeList(Surface& surface, const TreeEntryList& list, int top, int cursor,
                  Color colorBack);

// A file name in 12 cells: without a period left-aligned; else the part before the last period
// in 8 cells, ".", and the part after it in 3.
QString PanelName(const QString& fileName);

// Clears the inside of the framed panel and draws the names in two columns (panel columns 2
// and 16) from row 1, as many per column as the inside has rows; the rest are left out.
void DrawFilePanel(Surface& surface, const std::vector<PanelFile>& files, Color normal,
                   Color readOnly);

}  // namespace TreeDrawing
