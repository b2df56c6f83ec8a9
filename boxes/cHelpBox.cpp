/*
 * Shows two pages of key descriptions and lets Space switch between them. Show opens the box on
 * page 1 and waits; DrawPage rebuilds everything from page_, so a page change is a new value
 * followed by a full redraw. The text itself comes from HelpPage as lines made of a label and
 * message parts.
 */
#include "boxes/cHelpBox.h"

#include <algorithm>

#include "boxes/HelpPages.h"
#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
constexpr int kRightEnd = 73;
// Keys without a command are described in dark grey.
constexpr Color kGrey = 0x808080;
}  // namespace

cHelpBox::cHelpBox(BoxHost& main) : cBox(main, InputMode::HelpBox, HostArea::Window) {}

void cHelpBox::Show() {
    page_ = 1;
    // A screen of 100 by 40 gives column 12 and row 11. The lower bound of 0 keeps the box from
    // starting off a screen that is too small.
    Open(std::max(0, (Screen().Columns() - kWidth) / 2),
         std::max(0, (Screen().Rows() - 28) / 2 + 5), kWidth, kHeight);
    DrawPage();
    Wait();
}

void cHelpBox::DrawPage() {
    Surface& area = Area();
    area.Clear();
    // Each draw adds the hint hot spots again, so the earlier ones have to go first or they would
    // pile up with every page turn.
    ClearHotSpots();
    area.DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::CommandDescription));

    const QString mark =
        QString::number(page_) + QStringLiteral("/2") + LoadMessage(Msg::PageLabel);
    const int markColumn = kRightEnd - TextCells(mark);
    // One blank cell on either side separates the page mark from the frame line.
    area.ClearCells(markColumn - 1, 0, TextCells(mark) + 2, 1);
    PutText(markColumn, 0, mark);

    const int hintRow = kHeight - 1;
    const QString back = LoadMessage(Msg::HelpReturn);
    // The label tells where Space leads: on to page 2 from page 1, and back again from page 2.
    const QString turn = LoadMessage(page_ == 1 ? Msg::NextLabel : Msg::PrevLabel);
    int column =
        kRightEnd - TextCells(QStringLiteral("Esc:") + back + QStringLiteral("   Space:") + turn);
    column = DrawHint(QStringLiteral("Esc"), back, column, hintRow, Key(Vk::Escape), true);
    column = PutText(column, hintRow, QStringLiteral("   "));
    DrawHint(QStringLiteral("Space"), turn, column, hintRow, Key(Vk::Space), true);

    for (const HelpLine& line : HelpPage(page_)) {
        // at is the column where the next piece starts, so the parts follow the label without
        // gaps. A grey line turns all its parts grey; otherwise each part decides for itself.
        int at = PutText(line.column, line.row, line.label, line.grey ? kGrey : BoxColors::Text);
        for (const HelpPart& part : line.parts)
            at = PutText(at, line.row, LoadMessage(part.message),
                         line.grey || part.grey ? kGrey : BoxColors::Text);
    }
}

void cHelpBox::KeyDown(const KeyEvent& key) {
    // No modifier keys at all here, not even the Ctrl cursor keys.
    if (key.shift != 0) return;
    cBox::KeyDown(key);
}

void cHelpBox::OnKey(const KeyEvent& key) {
    switch (key.keyCode) {
        case Vk::Space:
            // DrawPage has to follow the change, since the frame mark, the hint and the text all
            // depend on page_.
            page_ = page_ == 1 ? 2 : 1;
            DrawPage();
            break;
        case Vk::Escape:
            Close();
            break;
        default:
            break;
    }
}
