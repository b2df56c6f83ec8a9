/*
 * Paints the viewer's frame, page rows, links and status into the cells of a surface. DrawFrame
 * comes first: it lays out the rules and key help and resets the status column and tab digit,
 * which DrawTabWidth and DrawStatus then share. DrawPage clears the page, asks the model for the
 * rows the state points at, collects their links, and finishes with the not-found message and the
 * status. Clicks are answered from what was drawn: LinkAt uses the links of the last page,
 * KeyForClick fixed column ranges of the help line.
 */
#include "viewer/ViewerRenderer.h"

#include <algorithm>

#include "grid/CellWidth.h"
#include "grid/GlyphStrip.h"

namespace {
// Width in screen cells, not in QString units: a surrogate pair is measured once, as one code
// point.
int Cells(const QString& text) {
    int cells = 0;
    ForEachCodePoint(text, [&](char32_t c) { cells += CharCells(c); });
    return cells;
}

QString RightAligned(int64_t n, int width) {
    return QString::number(n).rightJustified(width, QLatin1Char(' '));
}

struct HelpKey {
    const char* key;
    int message;
};
// Order and texts must agree with the column spans in KeyForClick, which are written out by hand.
constexpr HelpKey kHelpKeys[] = {
    {"Esc", 1169}, {"PgUp", 1078}, {"PgDn", 1077}, {"Home", 1131}, {"Shift+Home", 1132}};
constexpr int kHelpColumn = 7;
}  // namespace

// 14 is the 11 cells of "00000/00000" plus the 3 columns kept free at the right edge; on 80
// columns the status starts at 66.
ViewerRenderer::ViewerRenderer(Surface& surface, const ViewerTexts& texts, Color back)
    : surface_(surface), texts_(texts), back_(back), statusColumn_(surface.Columns() - 14) {}

void ViewerRenderer::DrawFrame(const QString& title) {
    surface_.SetBackColor(back_);
    statusColumn_ = W() - 14;  // the area may have been sized since the renderer was made
    // No digit is drawn until DrawTabWidth is called, so DrawStatus must not move one left from an
    // earlier frame.
    tab_ = -1;
    if (!title.isEmpty()) {
        surface_.Clear();
        for (int c = 0; c < W(); ++c) {
            surface_.PutGlyph(c, 0, Glyph::Horizontal);
            surface_.PutGlyph(c, H() - 1, Glyph::Horizontal);
        }
        // The title starts at column 3; the extra two cells leave a blank on either side of it in
        // the rule.
        surface_.ClearCells(2, 0, Cells(title) + 2, 1);
    }
    // Room for tab digit and status with a blank at each end: on 80 columns cells 63 to 77, the
    // digit at 64 and the status at 66 to 76.
    surface_.ClearCells(W() - 17, 0, Cells(QStringLiteral("0 00000/00000")) + 2, 1);
    if (!title.isEmpty()) surface_.DrawText(3, 0, title, Colors::Yellow, back_);
    DrawKeyHelp();
}

void ViewerRenderer::DrawKeyHelp() {
    QString line;
    for (const HelpKey& k : kHelpKeys) {
        line += QString::fromLatin1(k.key) + QLatin1Char(':') + texts_.Message(k.message) +
                QStringLiteral("   ");
    }
    // The line is put together first only to measure it; the drawing below repeats it piece by
    // piece in two colours.
    line.chop(3);
    surface_.ClearCells(kHelpColumn - 1, H() - 1, Cells(line) + 2, 1);
    int column = kHelpColumn;
    for (const HelpKey& k : kHelpKeys) {
        column =
            surface_.DrawText(column, H() - 1, QString::fromLatin1(k.key), back_, Colors::Yellow);
        QString text = QLatin1Char(':') + texts_.Message(k.message);
        // Comparing addresses finds the last entry, which gets no trailing gap, matching the chop
        // above.
        if (&k != &kHelpKeys[std::size(kHelpKeys) - 1]) text += QStringLiteral("   ");
        column = surface_.DrawText(column, H() - 1, text, Colors::White, back_);
    }
}

void ViewerRenderer::DrawTabWidth(int tab) {
    tab_ = tab;
    // Normally column W() - 16; a status grown to the left pushes the digit further, so that it
    // stays two columns before the status.
    surface_.DrawText(std::min(W() - 16, statusColumn_ - 2), 0, QString::number(tab), Colors::White,
                      back_);
}

void ViewerRenderer::DrawPictureSize(int width, int height) {
    surface_.DrawText(W() - 16, 0, RightAligned(width, 4) + QChar(0x00D7) + RightAligned(height, 4),
                      Colors::White, back_);
}

void ViewerRenderer::ClearPage() {
    surface_.SetBackColor(back_);
    surface_.ClearCells(0, 1, W(), H() - 2);
    // Links of the former page go with its rows, so LinkAt cannot answer for text no longer shown.
    links_.clear();
}

void ViewerRenderer::DrawPage(const ViewerState& state, const ViewerModel* model) {
    ClearPage();
    if (model) {
        const int pageRows = H() - 2;
        const bool tail = state.AtTail() && model->CanShowTail();
        const int64_t top = tail ? -1 : state.TopRow();
        const auto rows =
            tail ? model->TailRows(state.TailBack(), pageRows) : model->Rows(top, pageRows);
        const bool text = state.View() == ViewerView::Text;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const ViewRow& row = rows[i];
            const int screenRow = 1 + i;
            if (text) finder_.Find(row.text, screenRow, &links_);
            // The tail test matters: top is -1 there and so is Highlighted() without a hit, so the
            // first row would pass for the hit.
            if (!tail && top + i == state.Highlighted()) {
                surface_.ClearCells(0, screenRow, W(), 1);
                for (int c = 0; c < W(); ++c) {
                    // The whole row turns yellow, past the end of its text as well.
                    surface_.SetCell(c, screenRow, Cell{U' ', back_, Colors::Yellow});
                }
                const int end = surface_.DrawText(0, screenRow, row.text, back_, Colors::Yellow);
                if (text && row.endsLine) surface_.PutArrow(end, screenRow, true);
            } else if (row.eof) {
                surface_.DrawText(0, screenRow, row.text, back_, Colors::Yellow);
            } else {
                const int end = surface_.DrawText(0, screenRow, row.text, Colors::White, back_);
                if (text && row.endsLine && end < W()) surface_.PutArrow(end, screenRow, false);
            }
        }
    }
    // Done after the rows are drawn, because Underline changes cells that already hold their text.
    for (const ViewerLink& link : links_) Underline(link);
    if (state.NotFound()) {
        surface_.DrawText(0, H() - 2, texts_.NotFound(), Colors::Red, back_);
    }
    DrawStatus(state, model);
}

void ViewerRenderer::Underline(const ViewerLink& link) {
    for (int c = link.startColumn; c <= link.endColumn && c < W(); ++c) {
        // The cell is read back so that its character and colours stay and only the underline is
        // added.
        Cell cell = surface_.At(c, link.row);
        cell.underline = true;
        surface_.SetCell(c, link.row, cell);
    }
}

void ViewerRenderer::DrawProgress(int percent) {
    // On the bottom rule, right of the key help: how much of the file has been read.
    const int column = W() - 6;
    if (column < 0) return;
    if (percent < 0) {
        // Puts the rule back over the four cells that the three-digit number and its percent sign
        // take.
        for (int c = column; c < column + 4; ++c) surface_.PutGlyph(c, H() - 1, Glyph::Horizontal);
        return;
    }
    surface_.DrawText(column, H() - 1, RightAligned(std::clamp(percent, 0, 100), 3) + u'%',
                      Colors::White, back_);
}

void ViewerRenderer::DrawStatus(const ViewerState& state, const ViewerModel* model) {
    if (!model) return;
    const int64_t count = model->RowCount();
    // Five digits each, as many as the numbers need beyond that.
    const int digits = std::max<int>(5, QString::number(count).size());
    // The last page read from the file's end: its row numbers are not known yet.
    const QString top = state.AtTail() && model->CanShowTail()
                            ? QStringLiteral("?").rightJustified(digits, QLatin1Char(' '))
                            : RightAligned(state.TopRow() + 1, digits);
    const QString status = top + QLatin1Char('/') + RightAligned(count, digits);
    // Clears from the previous start column, so nothing is left of a longer status when the new
    // one is shorter.
    surface_.ClearCells(statusColumn_, 0, W() - 3 - statusColumn_, 1);
    const int before = statusColumn_;
    // The right end is fixed and the start moves: a count of 123456 makes 13 cells, which on 80
    // columns start at 64 instead of 66.
    statusColumn_ = W() - 3 - Cells(status);
    surface_.DrawText(statusColumn_, 0, status, Colors::White, back_);
    // Counts of 100,000 rows and more grow the status to the left: the tab width moves with
    // it instead of being written over.
    if (tab_ >= 0 && statusColumn_ < before && statusColumn_ - 2 < W() - 16) {
        // In that example cells 61 and 62 are cleared and the digit goes to 62; its old place at
        // 64 is already covered by the status.
        surface_.ClearCells(statusColumn_ - 3, 0, 2, 1);
        DrawTabWidth(tab_);
    }
}

std::optional<QString> ViewerRenderer::LinkAt(int column, int row) const {
    for (const ViewerLink& link : links_) {
        // Both end columns belong to the link.
        if (link.row == row && column >= link.startColumn && column <= link.endColumn) {
            return link.url;
        }
    }
    return std::nullopt;
}

// Only the column is looked at, so the caller must have made sure that the click was on the help
// line.
int ViewerRenderer::KeyForClick(int column, int* shift) const {
    struct Span {
        int from, to, key, shift;
    };
    // Columns of the key-help line in each language.
    static constexpr Span kJapanese[] = {
        {7, 14, 27, 0}, {18, 26, 33, 0}, {30, 38, 34, 0}, {42, 50, 36, 0}, {54, 68, 36, 1}};
    // Both ends count: "Esc:" and a three-cell text fill 7 to 13, the gap 14 to 16 gives no key,
    // and PgUp begins at 17. A changed message, key order or kHelpColumn needs new spans.
    static constexpr Span kEnglish[] = {
        {7, 13, 27, 0}, {17, 25, 33, 0}, {29, 37, 34, 0}, {41, 48, 36, 0}, {52, 68, 36, 1}};
    for (const Span& s : texts_.Japanese() ? kJapanese : kEnglish) {
        if (column >= s.from && column <= s.to) {
            *shift = s.shift;
            return s.key;
        }
    }
    *shift = 0;
    return 0;
}
