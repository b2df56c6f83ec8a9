#pragma once
// Draws the prepared glyph cells (frames, tag mark, tree lines, arrows) to the geometry of the
// glyph strip, in either frame style.
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include "grid/Surface.h"

void PaintGlyph(QPainter& painter, const QRect& cell, const Cell& glyphCell);

// Draws the character of one text cell with its baseline origin at `origin`, in the painter's
// font and pen, as drawText would. Characters that need no shaping come from a cache of the
// font's glyph indices and skip text layout, which a whole screen of cells would otherwise pay
// once per cell; everything else goes through drawText.
// The glyph indices of the characters drawn so far in one font; the window keeps one. Painting
// happens on the window's thread only; a new font starts it afresh (Qt keeps the glyph images).
class CellTextCache {
  public:
    // 0 when the font has no glyph of its own for the character (drawText then finds a
    // fallback font) or the font is one this cache does not handle.
    quint32 IndexOf(const QFont& font, char32_t c);
    const QRawFont& Raw() const { return raw_; }

  private:
    void Reset(const QFont& font);

    QFont font_;
    bool valid_ = false;
    bool usable_ = false;
    QRawFont raw_;
    QHash<char32_t, quint32> indices_;
};
void PaintCellText(QPainter& painter, const QPoint& origin, char32_t ch, CellTextCache& cache);
