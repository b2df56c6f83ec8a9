#pragma once
// Measuring and fitting text in display cells.
#include <QString>

enum class PadSide { Left, Right };

int TextCells(const QString& text);
// Leading characters filling at most n cells; a full-width character that would straddle the
// limit becomes a blank. Shorter texts come back whole, not padded.
QString LeftCells(const QString& text, int n);
// The text from the 1-based cell `start` on; a full-width character cut by the start becomes a blank.
QString MidCells(const QString& text, int start);
// The trailing n cells of the text (n bytes of its Shift-JIS form); a full-width character cut
// by the start becomes a blank.
QString RightBytes(const QString& text, int n);
// Left: left-justified in exactly n cells (padded or cut). Right: right-justified in n cells.
QString PadCells(const QString& text, int n, PadSide side = PadSide::Left);
// A path shortened to `width` cells: an ellipsis in the middle keeps as much of the last
// component as possible; "\\server\share" paths follow their own shortening rule.
QString ShortenPath(const QString& path, int width);
