#pragma once
// Draws the prepared glyph cells (frames, tag mark, tree lines, arrows) to the geometry of the
// glyph strip, in either frame style.
#include <QPainter>

#include "grid/Surface.h"

void PaintGlyph(QPainter& painter, const QRect& cell, const Cell& glyphCell);

// Draws the character of one text cell with its baseline origin at `origin`, in the painter's
// font and pen, as drawText would. Characters that need no shaping come from a cache of the
// font's glyph indices and skip text layout, which a whole screen of cells would otherwise pay
// once per cell; everything else goes through drawText.
void PaintCellText(QPainter& painter, const QPoint& origin, char32_t ch);
