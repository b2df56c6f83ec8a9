#pragma once
// Draws the prepared glyph cells (frames, tag mark, tree lines, arrows) to the geometry of the
// glyph strip, in either frame style.
#include <QPainter>

#include "grid/Surface.h"

void PaintGlyph(QPainter& painter, const QRect& cell, const Cell& glyphCell);
