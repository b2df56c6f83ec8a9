#pragma once
// How one line of text becomes screen rows: tabs expanded in display cells, then cut into rows
// of the screen's width; the last row of a line carries the end-of-line mark, so a line that
// fills its last row exactly gets an empty row for the mark.
#include <QByteArrayView>
#include <QString>
#include <vector>

struct LayoutRow {
    QString text;
    bool endsLine = false;
};

namespace LineLayout {
// Tabs become blanks up to the next multiple of `tab` cells (a tab at a multiple gives a full
// tab width); other control characters show as "." so every cell holds something visible.
QString Expand(const QString& line, int tab);

// Appends the rows of an expanded line. `lineEnds` is false for a piece of a line too long to
// read at once: its rows go on in the next piece, so none ends the line.
void Wrap(const QString& expanded, int width, bool lineEnds, std::vector<LayoutRow>* rows);

// Row count of a line of 7-bit bytes without decoding it; -1 when it holds other bytes.
int CountSevenBitRows(QByteArrayView bytes, int width, int tab, bool lineEnds);
// Row count of a line of well-formed UTF-8 without making its text; -1 when it is not.
int CountUtf8Rows(QByteArrayView bytes, int width, int tab, bool lineEnds);
}  // namespace LineLayout
