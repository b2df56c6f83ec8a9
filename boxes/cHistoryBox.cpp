/*
 * Runs a paged list from which one stored line is chosen. Show starts on the first row of the
 * first page, draws it and waits; page_ and row_ together name the entry under the cursor, and
 * EntryAt turns them into a list index. Moving within a page redraws two rows, while changing the
 * page redraws the whole box. A derived class supplies the file, the title and, through Fit, the
 * way a long entry is shortened; Answer stores the result and closes.
 */
#include "boxes/cHistoryBox.h"

#include <algorithm>

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
constexpr int kFirstRow = 2;  // rows 2 to 16 hold the entries
constexpr int kTextColumn = 3;
constexpr int kBarCells = 61;  // the cursor bar, columns 3 to 63
constexpr int kRightEnd = 63;  // page mark and hints end here
}  // namespace

cHistoryBox::cHistoryBox(BoxHost& main, const ListFilePlaces& places, int mode, int titleMessage,
                         const QString& extension, HistoryList::Kind kind)
    : cBox(main, mode, HostArea::Window),
      list_(ListFilePath(places, extension), kind),
      titleMessage_(titleMessage) {}

QString cHistoryBox::Show() {
    page_ = 1;
    row_ = 1;
    answer_.clear();
    // The row is counted from the bottom of the screen: with 25 rows the box covers rows 3 to 21
    // and leaves three free below it. Screens of fewer than 22 rows start it at row 0.
    Open(11, std::max(0, Screen().Rows() - 22), kWidth, kHeight);
    DrawPage();
    if (!Wait()) return {};
    return answer_.trimmed();
}

QString cHistoryBox::EntryAt(int page, int row) const {
    // Page 2, row 3 gives 15 * 1 + 3 - 1 = 17, the eighteenth entry. Positions past the end give
    // an empty text, which draws as a blank row and, when chosen, equals a cancelled box.
    const int index = kRows * (page - 1) + row - 1;
    return index < list_.Entries().size() ? list_.Entries().at(index) : QString();
}

void cHistoryBox::DrawPage() {
    Surface& area = Area();
    area.Clear();
    // The page hints register their hot spots on every draw, so the old ones are removed first.
    ClearHotSpots();
    area.DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(titleMessage_, true));

    // The 3 is written out here and has to follow kPages if that changes.
    const QString mark =
        QString::number(page_) + QStringLiteral("/3 ") + LoadMessage(Msg::PageLabel);
    const int markColumn = kRightEnd - TextCells(mark);
    area.ClearCells(markColumn - 1, 0, TextCells(mark) + 2, 1);
    PutText(markColumn, 0, mark);

    const QString next = QStringLiteral(":") + LoadMessage(Msg::NextLabel) + QStringLiteral("   ");
    const QString prev = QStringLiteral(":") + LoadMessage(Msg::PrevLabel);
    const int hintRow = kHeight - 1;
    int column =
        kRightEnd - TextCells(QStringLiteral("PgDn") + next + QStringLiteral("PgUp") + prev);
    const int nextColumn = column;
    column = PutHighlighted(column, hintRow, QStringLiteral("PgDn"));
    column = PutText(column, hintRow, next);
    // The three blanks that end the text of the first hint are left out of its hot spot.
    AddHotSpot(nextColumn, hintRow, column - 3 - nextColumn, Key(Vk::Next));
    const int prevColumn = column;
    column = PutHighlighted(column, hintRow, QStringLiteral("PgUp"));
    column = PutText(column, hintRow, prev);
    AddHotSpot(prevColumn, hintRow, column - prevColumn, Key(Vk::Prior));

    for (int row = 1; row <= kRows; ++row) DrawRow(row);
}

void cHistoryBox::DrawRow(int row) {
    Surface& area = Area();
    // The second cut holds the text to the bar even if a derived Fit returns more. Only the
    // display is shortened; the answer is taken from the full entry.
    const QString text = LeftCells(Fit(EntryAt(page_, row)), kBarCells);
    area.Locate(kTextColumn, kFirstRow + row - 1);
    if (row == row_)
        area.PrintCells(text, BoxColors::Highlight, -1, kBarCells);
    else
        area.PrintCells(text, BackColor(), BoxColors::Text, kBarCells);
}

void cHistoryBox::Answer(const QString& answer) {
    answer_ = answer;
    Close();
}

void cHistoryBox::OnKey(const KeyEvent& key) {
    // Any key with Shift ends here, so Shift with an arrow does not move the cursor.
    if (key.shift & Shift::ShiftKey) {
        if (key.keyCode == Vk::Return) OnShiftEnter();
        return;
    }
    switch (key.keyCode) {
        case Vk::Up:
        case Vk::Down: {
            // The cursor stops at both ends of the page instead of wrapping or turning it: Down on
            // row 15 stays there, and nothing is redrawn.
            const int row = std::clamp(row_ + (key.keyCode == Vk::Up ? -1 : 1), 1, kRows);
            if (row == row_) break;
            const int old = row_;
            // row_ changes before the draws, because DrawRow compares with it to tell the bar from
            // a plain row.
            row_ = row;
            DrawRow(old);
            DrawRow(row_);
            break;
        }
        case Vk::Prior:
        case Vk::Next: {
            const int page = std::clamp(page_ + (key.keyCode == Vk::Prior ? -1 : 1), 1, kPages);
            if (page == page_) break;
            page_ = page;
            // A new page begins at its first row, whatever row the cursor was on.
            row_ = 1;
            DrawPage();
            break;
        }
        case Vk::Return:
            Answer(EntryAt(page_, row_));
            break;
        case Vk::Escape:
            Answer(QString());
            break;
        default:
            break;
    }
}

void cHistoryBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    switch (event.kind) {
        case MouseEvent::Press:
            if (event.button == MouseEvent::Right) {
                OnKey(Key(Vk::Escape));
                return;
            }
            if (event.button != MouseEvent::Left) return;
            if (event.row >= kFirstRow && event.row < kFirstRow + kRows && event.column > 0 &&
                event.column < kWidth - 1) {
                const int old = row_;
                row_ = event.row - kFirstRow + 1;
                DrawRow(old);
                DrawRow(row_);
                OnKey(Key(Vk::Return));
                return;
            }
            cBox::OnMouse(event);
            return;
        default:
            return;
    }
}
