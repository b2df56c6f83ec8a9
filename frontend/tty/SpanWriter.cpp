#include "frontend/tty/SpanWriter.h"

#include <QChar>
#include <QString>

#include "grid/GlyphStrip.h"

namespace {

int R(Color c) { return static_cast<int>(c & 0xFF); }
int G(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int B(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
        return;
    }
    const QByteArray bytes = QString::fromUcs4(&ch, 1).toUtf8();
    out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

struct Shown {
    char32_t ch;
    Color fore, back;
    bool underline;
    bool operator==(const Shown&) const = default;
};

Shown ShownOf(const Cell& cell) {
    Shown s{cell.glyph >= 0 ? GlyphChar(cell.glyph, cell.glyphStyle) : cell.ch, cell.fore, cell.back, cell.underline};
    if (s.ch == QChar::ReplacementCharacter) {
        // A byte of a name that is not UTF-8: an inverse "?" as in the window.
        s.ch = U'?';
        std::swap(s.fore, s.back);
    }
    if (s.ch < 0x20 || s.ch == 0x7F) s.ch = U' ';
    if (cell.part == Cell::WideTrail) s.ch = U' ';
    return s;
}

std::string Csi(int n, char final) {
    return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

constexpr int kShortestErase = 8;  // blanks in a row worth an erase and a move over them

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

void SpanWriter::Forget() {
    column_ = row_ = -1;
    lookKnown_ = false;
}

std::string SpanWriter::Reset() {
    if (!lookKnown_) return {};
    lookKnown_ = false;
    return "\x1b[0m";
}

std::string SpanWriter::LookBytes(const Look& look) const {
    if (lookKnown_ && look == look_) return {};
    std::string parameters;
    auto add = [&parameters](const std::string& p) {
        if (!parameters.empty()) parameters += ';';
        parameters += p;
    };
    if (!lookKnown_) {
        add("0");
        add(ColourParameters(look.fore, depth_, false));
        add(ColourParameters(look.back, depth_, true));
        if (look.underline) add("4");
    } else {
        // Only what differs, compared in the terminal's colours (two of ours may be one there).
        if (ColourParameters(look.fore, depth_, false) !=
            ColourParameters(look_.fore, depth_, false))
            add(ColourParameters(look.fore, depth_, false));
        if (ColourParameters(look.back, depth_, true) != ColourParameters(look_.back, depth_, true))
            add(ColourParameters(look.back, depth_, true));
        if (look.underline != look_.underline) add(look.underline ? "4" : "24");
    }
    return parameters.empty() ? std::string() : "\x1b[" + parameters + 'm';
}

std::string SpanWriter::SetLook(const Look& look) {
    std::string out = LookBytes(look);
    look_ = look;
    lookKnown_ = true;
    return out;
}

std::string SpanWriter::MoveBytes(int column, int row) const {
    if (row_ == row && column_ == column) return {};
    std::string out =
        column == 0 ? "\x1b[" + std::to_string(row + 1) + 'H'
                    : "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    if (row_ == row && column_ >= 0) {
        const std::string along = column == 0        ? std::string("\r")
                                  : column > column_ ? Csi(column - column_, 'C')
                                                     : Csi(column_ - column, 'D');
        if (along.size() <= out.size()) out = along;
    }
    return out;
}

std::string SpanWriter::MoveTo(int column, int row) {
    std::string out = MoveBytes(column, row);
    column_ = column;
    row_ = row;
    return out;
}

std::string SpanWriter::Bytes(const std::vector<Cell>& cells, const std::vector<Cell>& before,
                              int columns, int rows, const std::vector<CellSpan>& spans) {
    const bool known = before.size() == cells.size();
    // The changed cells as pieces: in a row, next to each other, in one look.
    struct Piece {
        int row, first, end;  // columns [first, end)
        Look look;
    };
    std::vector<Piece> pieces;
    for (const CellSpan& span : spans) {
        if (span.row < 0 || span.row >= rows) continue;
        const size_t rowStart = static_cast<size_t>(span.row) * columns;
        const int last = std::min(span.last, columns - 1);
        auto changed = [&](int c) {
            const size_t i = rowStart + c;
            return !known || !(cells[i] == before[i]);
        };
        int column = std::max(0, span.first);
        // A trail at the start belongs to the wide character before it.
        if (column > 0 && cells[rowStart + column].part == Cell::WideTrail) --column;
        while (column <= last) {
            const Cell& cell = cells[rowStart + column];
            const int width = cell.part == Cell::WideLead && column + 1 < columns ? 2 : 1;
            if (changed(column) || (width == 2 && changed(column + 1))) {
                const Shown s = ShownOf(cell);
                const Look look{s.fore, s.back, s.underline};
                if (!pieces.empty() && pieces.back().row == span.row &&
                    pieces.back().end == column && pieces.back().look == look)
                    pieces.back().end = column + width;
                else
                    pieces.push_back({span.row, column, column + width, look});
            }
            column += width;
        }
    }
    // Next always the piece that is cheapest to start from where the cursor and the colours
    // are (in screen order among equals): pieces in the colours set go first, and each set of
    // colours is sent about once.
    std::string out;
    std::vector<bool> written(pieces.size());
    for (size_t left = pieces.size(); left > 0; --left) {
        size_t next = pieces.size(), cheapest = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (written[i]) continue;
            const size_t cost =
                MoveBytes(pieces[i].first, pieces[i].row).size() + LookBytes(pieces[i].look).size();
            if (next == pieces.size() || cost < cheapest) {
                next = i;
                cheapest = cost;
            }
        }
        written[next] = true;
        WritePiece(out, cells, columns, pieces[next].row, pieces[next].first, pieces[next].end);
    }
    return out;
}

void SpanWriter::WritePiece(std::string& out, const std::vector<Cell>& cells, int columns, int row,
                            int first, int end) {
    const size_t rowStart = static_cast<size_t>(row) * columns;
    int column = first;
    while (column < end) {
        const Cell& cell = cells[rowStart + column];
        const bool wide = cell.part == Cell::WideLead && column + 1 < columns;
        const int width = wide ? 2 : 1;
        Shown s = ShownOf(cell);
        if (cell.part == Cell::WideLead && !wide) s.ch = U' ';  // no room for its second half
        // Blanks in a row: erased in their background, then moved over.
        int blanks = 0;
        if (eraseKeepsBackground_ && s.ch == U' ' && !s.underline && cell.part != Cell::WideLead) {
            while (column + blanks < end) {
                const Cell& next = cells[rowStart + column + blanks];
                if (next.part != Cell::Single || !(ShownOf(next) == s)) break;
                ++blanks;
            }
        }
        // A gap since the cursor's place on this row: written again when that is shorter than
        // moving over it (the cells as they are now, in the colours set).
        if (row_ == row && column_ >= 0 && column > column_ && lookKnown_) {
            const int gap = column - column_;
            bool rewrite = gap < 3 + (gap >= 10);
            for (int c = column_; rewrite && c < column; ++c) {
                const Cell& g = cells[rowStart + c];
                const Shown gs = ShownOf(g);
                rewrite = g.part == Cell::Single && gs.ch < 0x80 &&
                          Look{gs.fore, gs.back, gs.underline} == look_;
            }
            if (rewrite) {
                for (int c = column_; c < column; ++c)
                    out += static_cast<char>(ShownOf(cells[rowStart + c]).ch);
                column_ = column;
            }
        }
        out += MoveTo(column, row);
        out += SetLook(Look{s.fore, s.back, s.underline});
        if (blanks >= kShortestErase) {
            out += Csi(blanks, 'X');
            column += blanks;
            continue;
        }
        AppendUtf8(out, s.ch);
        const int shown = s.ch < 0x80 ? 1 : widthOf_(s.ch);
        if (wide && shown < 2) {
            // The terminal takes it as narrow: its second cell is blanked, never left to it.
            out += ' ';
        } else if (!wide && shown != 1) {
            column_ = row_ = -1;  // the terminal moved on by its own idea of the width
        }
        column += width;
        if (column_ >= 0) column_ = column;
        // At the last column the terminal waits to wrap: where it is is its own affair.
        if (column >= columns) column_ = row_ = -1;
    }
}
