#include "frontend/tty/SpanWriter.h"

#include <QChar>
#include <QString>

#include "grid/GlyphStrip.h"

namespace {

int R(Color c) { return static_cast<int>(c & 0xFF); }
int G(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int B(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

void AppendUtf8(std::string& out, char32_t ch) {
    const QByteArray bytes = QString::fromUcs4(&ch, 1).toUtf8();
    out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

struct Shown {
    char32_t ch;
    Color fore, back;
    bool underline;
};

Shown ShownOf(const Cell& cell) {
    Shown s{cell.glyph >= 0 ? GlyphChar(cell.glyph, cell.glyphStyle) : cell.ch, cell.fore, cell.back, cell.underline};
    if (s.ch == QChar::ReplacementCharacter) {
        // A byte of a name that is not UTF-8: an inverse "?" as in the window.
        s.ch = U'?';
        std::swap(s.fore, s.back);
    }
    if (s.ch < 0x20 || s.ch == 0x7F) s.ch = U' ';
    return s;
}

}  // namespace

int SpanWriter::Nearest256(Color color) {
    auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    static constexpr int kSteps[] = {0, 95, 135, 175, 215, 255};
    const int r = level(R(color)), g = level(G(color)), b = level(B(color));
    auto distance = [&](int cr, int cg, int cb) {
        const int dr = R(color) - cr, dg = G(color) - cg, db = B(color) - cb;
        return dr * dr * 3 + dg * dg * 4 + db * db * 2;
    };
    const int cube = 16 + 36 * r + 6 * g + b;
    const int cubeDistance = distance(kSteps[r], kSteps[g], kSteps[b]);
    const int average = (R(color) + G(color) + B(color)) / 3;
    const int grey = std::clamp((average - 3) / 10, 0, 23);
    const int greyValue = 8 + grey * 10;
    return distance(greyValue, greyValue, greyValue) < cubeDistance ? 232 + grey : cube;
}

std::string SpanWriter::ColourParameters(Color color, ColourDepth depth, bool background) {
    switch (depth) {
        case ColourDepth::True:
            return std::string(background ? "48;2;" : "38;2;") + std::to_string(R(color)) + ';' + std::to_string(G(color)) +
                   ';' + std::to_string(B(color));
        case ColourDepth::Palette256:
            return std::string(background ? "48;5;" : "38;5;") + std::to_string(Nearest256(color));
        case ColourDepth::Standard16: {
            const int i = TerminalColours::Nearest16(color);
            return std::to_string((i < 8 ? (background ? 40 : 30) : (background ? 100 : 90)) + (i & 7));
        }
    }
    return {};
}

std::string SpanWriter::Bytes(const std::vector<Cell>& cells, int columns, int rows, const std::vector<CellSpan>& spans,
                              ColourDepth depth, const WidthOf& widthOf) {
    std::string out;
    bool haveColours = false;
    Shown last{};
    for (const CellSpan& span : spans) {
        if (span.row < 0 || span.row >= rows) continue;
        int first = std::max(0, span.first);
        const size_t rowStart = static_cast<size_t>(span.row) * columns;
        // A trail at the start belongs to the wide character before it.
        if (first > 0 && cells[rowStart + first].part == Cell::WideTrail) --first;
        out += "\x1b[" + std::to_string(span.row + 1) + ';' + std::to_string(first + 1) + 'H';
        int column = first;
        const int last_column = std::min(span.last, columns - 1);
        while (column <= last_column) {
            const Cell& cell = cells[rowStart + column];
            Shown s = ShownOf(cell);
            const bool wide = cell.part == Cell::WideLead && column + 1 < columns;
            if (cell.part == Cell::WideTrail) s.ch = U' ';  // a lone trail: its lead was cut off
            if (!haveColours || s.fore != last.fore || s.back != last.back || s.underline != last.underline) {
                out += "\x1b[0;" + ColourParameters(s.fore, depth, false) + ';' + ColourParameters(s.back, depth, true) +
                       (s.underline ? ";4m" : "m");
                last = s;
                haveColours = true;
            }
            AppendUtf8(out, s.ch);
            if (wide) {
                // The terminal may take an ambiguous character as narrow: its second cell is then
                // blanked, never left to it.
                if (widthOf(s.ch) < 2) out += ' ';
                column += 2;
            } else {
                ++column;
            }
        }
    }
    if (haveColours) out += "\x1b[0m";
    return out;
}
