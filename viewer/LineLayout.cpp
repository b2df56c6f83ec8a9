/*
 * Lays out a line in display cells, and can also count the resulting rows without building them.
 * Expand has to run before Wrap, which has no notion of tabs or control characters. The two
 * counters apply the same rules to raw bytes, so a change to tab stops, wrapping or the end mark
 * must be made in both places, or the counts stop matching the rows.
 */
#include "viewer/LineLayout.h"

#include <cstdint>

#include "grid/CellWidth.h"

namespace {
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
}  // namespace

namespace LineLayout {

QString Expand(const QString& line, int tab) {
    QString out;
    out.reserve(line.size() + 8);
    int cells = 0;
    ForEachCodePoint(line, [&](char32_t c) {
        if (c == U'\t') {
            // With a tab of 8, 3 cells give 5 blanks and 8 cells give 8. `tab` must be above zero.
            const int blanks = tab - cells % tab;
            out.append(QString(blanks, QLatin1Char(' ')));
            cells += blanks;
            return;
        }
        if (IsControl(c)) c = U'.';
        if (c > 0xFFFF) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(static_cast<char16_t>(c)));
        }
        cells += CharCells(c);
    });
    return out;
}

void Wrap(const QString& expanded, int width, bool lineEnds, std::vector<LayoutRow>* rows) {
    QString row;
    int cells = 0;
    const qsizetype n = expanded.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = expanded[i].unicode();
        int units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && expanded[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(expanded[i], expanded[i + 1]);
            units = 2;
        }
        const int w = CharCells(c);
        // A wide character that would pass the edge starts the next row.
        if (cells > 0 && cells + w > width) {
            rows->push_back({row, false});
            row.clear();
            cells = 0;
        }
        row.append(expanded.mid(i, units));
        cells += w;
        i += units;
    }
    if (!lineEnds) {
        if (!row.isEmpty() || rows->empty()) rows->push_back({row, false});
        return;
    }
    // At width 80, a line of 79 cells gives one row and a line of 80 gives two.
    if (cells >= width) {
        // The mark needs a cell of its own.
        rows->push_back({row, false});
        rows->push_back({QString(), true});
    } else {
        rows->push_back({row, true});
    }
}

int CountSevenBitRows(QByteArrayView bytes, int width, int tab, bool lineEnds) {
    int64_t cells = 0;
    for (char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        if (b >= 0x80) return -1;
        // Apart from tabs, each byte here takes one cell (controls show as "."), so no row has a
        // gap at its edge and plain division gives the count.
        cells += b == '\t' ? tab - cells % tab : 1;
    }
    if (!lineEnds) return cells == 0 ? 1 : static_cast<int>((cells + width - 1) / width);
    // At width 80, 79 cells give 1 row, 80 give 2 and 160 give 3, the last one for the mark.
    return static_cast<int>(cells / width + 1);
}

int CountUtf8Rows(QByteArrayView bytes, int width, int tab, bool lineEnds) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto* end = p + bytes.size();
    // Tab stops count from the line's start, not the row's. At width 10, a wide character after 9
    // cells opens a new row: `cells` is 2 but lineCells is 11, so a tab of 8 gives 5 blanks, as in
    // Expand.
    int64_t lineCells = 0;
    int cells = 0;
    int64_t rows = 0;
    auto put = [&](int w) {
        if (cells > 0 && cells + w > width) {
            ++rows;
            cells = 0;
        }
        cells += w;
        lineCells += w;
    };
    while (p < end) {
        char32_t c = *p;
        if (c < 0x80) {
            ++p;
            if (c == U'\t') {
                for (int64_t blanks = tab - lineCells % tab; blanks > 0; --blanks) put(1);
            } else {
                put(1);
            }
            continue;
        }
        int extra;
        char32_t min;
        // C0 and C1 could only begin overlong forms, and F5 and up would pass U+10FFFF, so neither
        // is accepted as a lead byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, min = 0x80, c &= 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, min = 0x800, c &= 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, min = 0x10000, c &= 0x07;
        } else {
            return -1;
        }
        if (end - p <= extra) return -1;
        // Each step adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80) return -1;
            c = (c << 6) | (p[k] & 0x3F);
        }
        // Well-placed bytes can still be wrong: E0 80 80 is overlong and ED A0 80 is a surrogate.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
        p += extra + 1;
        put(CharCells(c));
    }
    // `rows` holds only the rows already closed. The open row adds one, and the mark adds another
    // if that row is full.
    if (lineEnds) return static_cast<int>(rows + (cells >= width ? 2 : 1));
    return static_cast<int>(rows + (cells > 0 || rows == 0 ? 1 : 0));
}
}  // namespace LineLayout
