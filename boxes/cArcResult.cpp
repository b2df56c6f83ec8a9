/*
 * Breaks a text into screen rows and shows them in a modal box that fills the screen. Show fills
 * lines_ through Lines and sets top_, the index of the first row in view, before it opens, draws
 * and waits. While it waits, OnKey moves top_ within bounds and calls Draw again, or closes the
 * box.
 */
#include "boxes/cArcResult.h"

#include <QRegularExpression>
#include <algorithm>

#include "grid/Vk.h"
#include "grid/TextCells.h"

cArcResult::cArcResult(BoxHost& main) : cBox(main, InputMode::ArcResult, QStringLiteral("txtArcResult")) {}

QStringList cArcResult::Lines(const QString& text, int tab, int width) {
    if (tab < 1) tab = 8;
    QStringList out;
    // "\r\n" stands first in the pattern so that the pair counts as one line end, not two.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        QString expanded;
        int cells = 0;
        for (QChar c : line) {
            if (c == u'\t') {
                // Fills up to the next tab stop: with tab 8, a tab at cell 3 gives 5 blanks, one
                // at cell 8 gives 8.
                const int n = tab - cells % tab;
                expanded += QString(n, u' ');
                cells += n;
            } else {
                expanded += c;
                cells += TextCells(QString(c));
            }
        }
        // Width 0, the default, means no cutting; 1 is treated alike, as a two-cell character
        // would never fit.
        if (width < 2 || cells <= width) {
            out << expanded;
            continue;
        }
        // Cut by cells; a wide character that would straddle the edge begins the next row.
        QString row;
        int rowCells = 0;
        for (qsizetype i = 0; i < expanded.size(); ++i) {
            const bool pair = expanded[i].isHighSurrogate() && i + 1 < expanded.size();
            const QString ch = pair ? expanded.mid(i, 2) : QString(expanded[i]);
            const int w = TextCells(ch);
            if (rowCells + w > width) {
                out << row;
                row.clear();
                rowCells = 0;
            }
            row += ch;
            rowCells += w;
            if (pair) ++i;
        }
        out << row;
    }
    return out;
}

void cArcResult::Show(const QString& text) {
    lines_ = Lines(text, Main().settings().ViewerTab, Screen().Columns());
    const int rows = Screen().Rows();
    top_ = std::max(0, static_cast<int>(lines_.size()) - rows);
    Open(0, 0, Screen().Columns(), rows);
    Draw();
    Wait();
}

void cArcResult::Draw() {
    const int rows = Screen().Rows(), columns = Screen().Columns();
    Area().ClearCells(0, 0, columns, rows);
    for (int r = 0; r < rows && top_ + r < lines_.size(); ++r)
        PutText(0, r, LeftCells(lines_[top_ + r], columns));
}

void cArcResult::OnKey(const KeyEvent& key) {
    const int last = std::max(0, static_cast<int>(lines_.size()) - Screen().Rows());
    switch (key.keyCode) {
        case Vk::Up:
            top_ = std::max(0, top_ - 1);
            break;
        case Vk::Down:
            top_ = std::min(last, top_ + 1);
            break;
        case Vk::Left:
        case Vk::Right:
            return;
        default:
            Close();
            return;
    }
    Draw();
}
