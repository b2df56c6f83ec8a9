/*
 * Turns one cell of a character screen into pixels, either as a line-drawn glyph or as a text
 * character. PaintGlyph moves the painter to the cell's corner and hands width and height to a
 * helper chosen by glyph number and style, so the helpers work in coordinates that start at 0,0.
 * Its save and restore undo the pens, clips and hints the helpers set. PaintCellText takes a glyph
 * index from CellTextCache when a character can be drawn without shaping, and otherwise leaves it
 * to drawText. An index of 0 is the signal between the two for "use drawText".
 */
#include "frontend/qt/GlyphPainter.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include "frontend/qt/QtColor.h"

namespace {
// Double lines: two one-pixel lines one pixel either side of the centre line. Outer lines join
// outer lines, inner join inner; a tee's branch leaves a gap in the line it meets.
void PaintDouble(QPainter& p, int glyph, int w, int h) {
    // For an 8 by 16 cell, cx is 4 and cy is 8, so the vertical lines run at x 3 and 5 and the
    // horizontal ones at y 7 and 9. Line ends at 0, w - 1 and h - 1 reach the cell's edge pixels,
    // so neighbouring cells join without a gap.
    const int cx = w / 2, cy = h / 2;
    const int l = cx - 1, r = cx + 1, t = cy - 1, b = cy + 1;
    auto line = [&](int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); };
    switch (glyph) {
        case Glyph::Horizontal: line(0, t, w - 1, t); line(0, b, w - 1, b); break;
        case Glyph::Vertical: line(l, 0, l, h - 1); line(r, 0, r, h - 1); break;
        case Glyph::TopLeft: line(l, t, w - 1, t); line(l, t, l, h - 1); line(r, b, w - 1, b); line(r, b, r, h - 1); break;
        case Glyph::TopRight: line(0, t, r, t); line(r, t, r, h - 1); line(0, b, l, b); line(l, b, l, h - 1); break;
        case Glyph::BottomLeft: line(l, 0, l, b); line(l, b, w - 1, b); line(r, 0, r, t); line(r, t, w - 1, t); break;
        case Glyph::BottomRight: line(r, 0, r, b); line(0, b, r, b); line(l, 0, l, t); line(0, t, l, t); break;
        case Glyph::TeeRight: line(l, 0, l, h - 1); line(r, 0, r, t); line(r, t, w - 1, t); line(r, h - 1, r, b); line(r, b, w - 1, b); break;
        case Glyph::TeeLeft: line(r, 0, r, h - 1); line(l, 0, l, t); line(0, t, l, t); line(l, h - 1, l, b); line(0, b, l, b); break;
        case Glyph::TeeDown: line(0, t, w - 1, t); line(0, b, l, b); line(l, b, l, h - 1); line(w - 1, b, r, b); line(r, b, r, h - 1); break;
        case Glyph::TeeUp: line(0, b, w - 1, b); line(0, t, l, t); line(l, t, l, 0); line(w - 1, t, r, t); line(r, t, r, 0); break;
        default: break;
    }
}

// Single lines through the cell centres; corners are quarter circles of radius half a cell width.
void PaintRound(QPainter& p, int glyph, int w, int h) {
    // w / 2 is an integer division, so the added 0.5 puts the centre in the middle of a pixel (4.5
    // for a width of 8). An antialiased one-pixel stroke there fills one column instead of
    // smearing over two.
    const qreal cx = w / 2 + 0.5, cy = h / 2 + 0.5, rad = w / 2.0;
    QPainterPath path;
    switch (glyph) {
        case Glyph::Horizontal: path.moveTo(0, cy); path.lineTo(w, cy); break;
        case Glyph::Vertical: path.moveTo(cx, 0); path.lineTo(cx, h); break;
        case Glyph::TopLeft:
            path.moveTo(cx, h); path.lineTo(cx, cy + rad);
            path.quadTo(cx, cy, cx + rad, cy); path.lineTo(w, cy); break;
        case Glyph::TopRight:
            path.moveTo(cx, h); path.lineTo(cx, cy + rad);
            path.quadTo(cx, cy, cx - rad, cy); path.lineTo(0, cy); break;
        case Glyph::BottomLeft:
            path.moveTo(cx, 0); path.lineTo(cx, cy - rad);
            path.quadTo(cx, cy, cx + rad, cy); path.lineTo(w, cy); break;
        case Glyph::BottomRight:
            path.moveTo(cx, 0); path.lineTo(cx, cy - rad);
            path.quadTo(cx, cy, cx - rad, cy); path.lineTo(0, cy); break;
        case Glyph::TeeRight: path.moveTo(cx, 0); path.lineTo(cx, h); path.moveTo(cx, cy); path.lineTo(w, cy); break;
        case Glyph::TeeLeft: path.moveTo(cx, 0); path.lineTo(cx, h); path.moveTo(cx, cy); path.lineTo(0, cy); break;
        case Glyph::TeeDown: path.moveTo(0, cy); path.lineTo(w, cy); path.moveTo(cx, cy); path.lineTo(cx, h); break;
        case Glyph::TeeUp: path.moveTo(0, cy); path.lineTo(w, cy); path.moveTo(cx, cy); path.lineTo(cx, 0); break;
        default: break;
    }
    // The path is open and relies on the NoBrush that PaintGlyph set, since drawPath would fill it
    // with a current brush.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawPath(path);
}

// The vertical runs down the cell's left edge, x 0, not its centre. A branch keeps it at full
// height, while an end stops it at the middle row. The cursor variants have the same shape here,
// and a glyph number without a case draws nothing.
void PaintTreeLine(QPainter& p, int glyph, int w, int h) {
    const int cy = h / 2;
    switch (glyph) {
        case Glyph::TreeLine: case Glyph::TreeLineCursor: p.drawLine(0, 0, 0, h - 1); break;
        case Glyph::TreeBranch: case Glyph::TreeBranchCursor: p.drawLine(0, 0, 0, h - 1); p.drawLine(0, cy, w - 1, cy); break;
        case Glyph::TreeEnd: case Glyph::TreeEndCursor: p.drawLine(0, 0, 0, cy); p.drawLine(0, cy, w - 1, cy); break;
        default: break;
    }
}

// Points down. For a height of 16 the shaft runs from y 4 to 12, and the two barbs start at the
// cell's sides at y 8 and meet at its tip.
void PaintArrow(QPainter& p, int w, int h) {
    const int cx = w / 2;
    p.drawLine(cx, h / 4, cx, h - h / 4);
    p.drawLine(0, h / 2, cx, h - h / 4);
    p.drawLine(w - 1, h / 2, cx, h - h / 4);
}

// The tag mark spans two cells: a shaft through the first and the head filling the second.
void PaintTagMark(QPainter& p, int glyph, const QRect& cell, const QColor& color) {
    const int w = cell.width(), h = cell.height();
    // Both cells draw the same whole arrow, and the second shifts it one cell left. With a width
    // of 8 the head spans x 7 to 15 from the first cell and -1 to 7 from the second, so the halves
    // meet at the border.
    const int origin = glyph == Glyph::TagMark ? 0 : -w;
    QPolygon arrow;
    arrow << QPoint(origin, h / 4) << QPoint(origin, h - h / 4 - 1) << QPoint(origin + w - 1, h - h / 4 - 1)
          << QPoint(origin + w - 1, h - 1) << QPoint(origin + 2 * w - 1, h / 2 - 1) << QPoint(origin + w - 1, 0)
          << QPoint(origin + w - 1, h / 4);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // Cuts off the half that belongs to the neighbouring cell, which is painted by its own call.
    p.setClipRect(QRect(0, 0, w, h));
    p.drawPolygon(arrow);
}
// A character drawn alone looks the same with or without shaping: no marks, format or control
// characters, and only scripts without contextual forms.
bool DrawnAlone(char32_t c) {
    // Every range ends below 0x10000, which IndexOf depends on when it narrows the character to
    // one UTF-16 unit. A range added above that needs a change there too.
    const bool plainRange = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x0300) ||
                            (c >= 0x0370 && c < 0x0530) || (c >= 0x2010 && c < 0x2028) ||
                            (c >= 0x2030 && c < 0x205F) || (c >= 0x2070 && c < 0x2C00) ||
                            (c >= 0x3000 && c < 0xA000) || (c >= 0xFF01 && c < 0xFFF0);
    if (!plainRange) return false;
    // The ranges still contain some marks and format characters, such as the combining Cyrillic
    // marks from U+0483 and the soft hyphen U+00AD, so the category is checked as well.
    const QChar::Category category = QChar::category(c);
    return category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
           category != QChar::Mark_Enclosing && category != QChar::Other_Format &&
           category != QChar::Other_Control;
}

}  // namespace

// Expects a character that fits in 16 bits, which PaintCellText ensures by asking DrawnAlone
// first. valid_ covers the first call, when the default font_ might happen to equal the given font
// and the raw font would never be loaded.
quint32 CellTextCache::IndexOf(const QFont& font, char32_t c) {
    if (!(font == font_) || !valid_) Reset(font);
    if (!usable_) return 0;
    auto found = indices_.constFind(c);
    if (found != indices_.constEnd()) return *found;
    const QChar unit(static_cast<char16_t>(c));
    quint32 index = 0;
    int count = 1;
    if (!raw_.glyphIndexesForChars(&unit, 1, &index, &count) || count != 1) index = 0;
    // A result of 0 is stored too, so a character the font lacks is looked up only once.
    indices_.insert(c, index);
    return index;
}

// An unsupported font is also remembered in font_ with valid_ set, so further cells in it return 0
// at once instead of loading the raw font again.
void CellTextCache::Reset(const QFont& font) {
    font_ = font;
    valid_ = true;
    indices_.clear();
    // Styles that drawText adds itself (lines, synthesized bold or slant) stay with it.
    usable_ = !font.bold() && !font.italic() && !font.underline() && !font.strikeOut() &&
              !font.overline();
    raw_ = usable_ ? QRawFont::fromFont(font) : QRawFont();
    usable_ = usable_ && raw_.isValid();
}

void PaintCellText(QPainter& painter, const QPoint& origin, char32_t ch, CellTextCache& cache) {
    // IndexOf also switches the cache to the painter's font, so cache.Raw() below matches the
    // index whenever that is not 0.
    const quint32 index = DrawnAlone(ch) ? cache.IndexOf(painter.font(), ch) : 0;
    if (index == 0) {
        painter.drawText(origin, QString::fromUcs4(&ch, 1));
        return;
    }
    QGlyphRun run;
    run.setRawFont(cache.Raw());
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(0, 0)});
    painter.drawGlyphRun(origin, run);
}

void PaintGlyph(QPainter& painter, const QRect& cell, const Cell& glyphCell) {
    const int glyph = glyphCell.glyph;
    const QColor fore = ToQColor(glyphCell.fore);
    painter.save();
    painter.translate(cell.topLeft());
    painter.setPen(QPen(fore, 1));
    painter.setBrush(Qt::NoBrush);
    // Relies on the frame glyphs having the lowest numbers, up to TeeUp. A number in this range
    // without a case in the helper draws nothing.
    if (glyph <= Glyph::TeeUp) {
        if (glyphCell.glyphStyle & GlyphStyle::Round)
            PaintRound(painter, glyph, cell.width(), cell.height());
        else
            PaintDouble(painter, glyph, cell.width(), cell.height());
    } else if (glyph == Glyph::TagMark || glyph == Glyph::TagMark2) {
        // In asterisk style the mark's first cell stays empty and the star goes in the second.
        if (glyphCell.glyphStyle & GlyphStyle::Asterisk) {
            if (glyph == Glyph::TagMark2)
                painter.drawText(QRect(0, 0, cell.width(), cell.height()), Qt::AlignCenter, QStringLiteral("*"));
        } else {
            PaintTagMark(painter, glyph, cell, fore);
        }
    } else if (glyph >= Glyph::Blank12 && glyph <= Glyph::TreeEndCursor) {
        PaintTreeLine(painter, glyph, cell.width(), cell.height());
    } else if (glyph == Glyph::Arrow || glyph == Glyph::ArrowHighlighted) {
        PaintArrow(painter, cell.width(), cell.height());
    } else if (glyph == Glyph::LogoBlock) {
        // drawRect with a one-pixel pen covers one pixel more than the given size, hence the extra
        // - 1. In an 8 by 16 cell the outline covers columns 2 to 6 and rows 3 to 12.
        if (glyphCell.glyphStyle & GlyphStyle::Round)
            painter.drawRect(2, 3, cell.width() - 3 - 1, cell.height() - 6 - 1);
        else
            painter.fillRect(QRect(0, 0, cell.width(), cell.height()), fore);
    }
    painter.restore();
}
