/*
 * Shows up to ten macro lines and returns the chosen one. Show keeps the lines, draws a row for
 * each function key, filled or not, and waits. OnKey moves selected_ or picks a row, and Choose
 * stores the line in answer_ and closes. Each row is also a hot spot carrying its function key, so
 * a click needs no handling of its own.
 */
#include "boxes/cExtMacroBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
constexpr int kWidth = 74;
constexpr int kHeight = 14;
constexpr int kSelectionCells = 63;
constexpr int kFirstRow = 2;
constexpr int kValueColumn = 9;
}  // namespace

cExtMacroBox::cExtMacroBox(BoxHost& main) : cBox(main, InputMode::ExtMacroBox, HostArea::Window) {}

QString cExtMacroBox::Show(const QStringList& lines) {
    // Lines past the tenth are dropped, as there is no key for them.
    lines_ = lines.mid(0, kRows);
    const int w = Screen().Columns(), h = Screen().Rows();
    // Centred, then one row lower: on a screen of 80 by 25 the box opens at column 3, row 6.
    Open((w - kWidth) / 2, (h - kHeight) / 2 + 1, kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::ProgramSelect));
    const QString meaning = LoadMessage(Msg::Cancel);
    const int hintWidth = TextCells(QStringLiteral("Esc:") + meaning);
    DrawHint(QStringLiteral("Esc"), meaning, 71 - hintWidth + 1, kHeight - 1, Key(Vk::Escape),
             true);
    for (int row = 0; row < kRows; ++row) {
        const QString key =
            PadCells(QStringLiteral("F") + QString::number(row + 1), 4, PadSide::Left) + u':';
        PutText(3, kFirstRow + row, key);
        // The hot spot covers key and text together: 9 - 3 + 63 = 69 cells, columns 3 to 71.
        AddHotSpot(3, kFirstRow + row, kValueColumn - 3 + kSelectionCells, Key(Vk::F1 + row));
        DrawRow(row);
    }
    if (!Wait()) return {};
    return answer_;
}

void cExtMacroBox::DrawRow(int row) {
    // Cut and padded to the same width, so the highlight bar has one length on all rows, blank
    // ones included.
    const QString text =
        PadCells(LeftCells(lines_.value(row), kSelectionCells), kSelectionCells, PadSide::Left);
    if (row == selected_)
        PutHighlighted(kValueColumn, kFirstRow + row, text);
    else
        PutText(kValueColumn, kFirstRow + row, text);
}

void cExtMacroBox::Choose(int row) {
    // value() gives an empty text for a row beyond the list, so choosing a blank row looks like
    // Esc to the caller. The answer is the whole line, not the cut one on the screen.
    answer_ = lines_.value(row);
    Close();
}

void cExtMacroBox::OnKey(const KeyEvent& key) {
    // Only the two arrow cases reach the redraw below the switch; the others return first.
    const int before = selected_;
    switch (key.keyCode) {
        case Vk::Up:
            selected_ = (selected_ + kRows - 1) % kRows;
            break;
        case Vk::Down:
            selected_ = (selected_ + 1) % kRows;
            break;
        case Vk::Return:
            Choose(selected_);
            return;
        case Vk::Escape:
            answer_.clear();
            Close();
            return;
        default:
            if (key.keyCode >= Vk::F1 && key.keyCode < Vk::F1 + kRows) Choose(key.keyCode - Vk::F1);
            return;
    }
    DrawRow(before);
    DrawRow(selected_);
}

void cExtMacroBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    cBox::OnMouse(event);
}
