/*
 * Shows a box of ten archive types and returns the index of the chosen one, or -1 when it is
 * cancelled. Show draws the fixed parts once and then blocks in Wait, while OnKey either moves the
 * highlight or stores answer_ and closes. The index is what ties kItems, Types() and the key codes
 * together, so their orders must stay the same.
 */
#include "archive/cArchiverBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {

const QStringList kItems = {"1:LHA", "2:ZIP", "3:CAB", "4:TAR", "5:BGA",
                            "6:YZ1", "7:7Z",  "8:RK",  "9:GCA", "A:HKI"};

// Items stand four to a row, eight cells apart, on every second row: item 6 lands at column 2 * 8
// + 4 = 20 and row (10 / 4) * 2 = 4.
int ItemColumn(int i) { return (i % 4) * 8 + 4; }
int ItemRow(int i) { return ((i + 4) / 4) * 2; }

}  // namespace

cArchiverBox::cArchiverBox(BoxHost& main)
    : cBox(main, InputMode::ArchiverBox, HostArea::MessageBox) {}

const QList<ArcType>& cArchiverBox::Types() {
    static const QList<ArcType> types = {
        ArcType::Lha, ArcType::Zip,      ArcType::Cab, ArcType::Tar, ArcType::Bga,
        ArcType::Yz1, ArcType::SevenZip, ArcType::Rk,  ArcType::Gca, ArcType::Hki};
    return types;
}

int cArchiverBox::Show(int current) {
    // An out-of-range value falls back to the first item, because selected_ later indexes kUp and
    // kDown without a check.
    selected_ = current >= 0 && current <= 9 ? current : 0;
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::ChangeCompressArchiver, true));
    const QString hint = QStringLiteral("ESC:") + LoadMessage(Msg::Cancel);
    const int column = (kWidth - TextCells(hint)) / 2;
    PutText(column, 8, hint);
    AddHotSpot(column, 8, TextCells(hint), Key(Vk::Escape));
    // Each label is registered with its own first character as the key, which OnKey maps back to
    // the same item, 'A' giving 9.
    for (int i = 0; i < kItems.size(); ++i)
        AddHotSpot(ItemColumn(i), ItemRow(i), TextCells(kItems[i]), Key(kItems[i].at(0).unicode()));
    Draw();
    if (!Wait()) return -1;
    return answer_;
}

void cArchiverBox::Draw() {
    for (int i = 0; i < kItems.size(); ++i) {
        if (i == selected_)
            PutHighlighted(ItemColumn(i), ItemRow(i), kItems[i]);
        else
            PutText(ItemColumn(i), ItemRow(i), kItems[i]);
    }
}

void cArchiverBox::Select(int item) {
    selected_ = item;
    Draw();
}

void cArchiverBox::Answer(int item) {
    answer_ = item;
    Close();
}

void cArchiverBox::KeyDown(const KeyEvent& key) {
    if (key.shift & (Shift::ShiftKey | Shift::Alt)) return;
    cBox::KeyDown(key);
}

void cArchiverBox::OnKey(const KeyEvent& key) {
    const int k = key.keyCode;
    if (k >= '1' && k <= '9') return Answer(k - '1');
    if (k >= 97 && k <= 105) return Answer(k - 97);  // keypad 1 to 9
    if (k == 'A') return Answer(9);
    switch (k) {
        case Vk::Return:
            return Answer(selected_);
        case Vk::Escape:
            answer_ = -1;
            return Close();
        case Vk::Left:
            return Select(selected_ == 0 ? 9 : selected_ - 1);
        case Vk::Right:
            return Select(selected_ == 9 ? 0 : selected_ + 1);
        case Vk::Up: {
            // Moves one row up and wraps within the column: item 2 has nothing above it, so it
            // goes to 6, as the last row holds just 8 and 9.
            static constexpr int kUp[] = {8, 9, 6, 7, 0, 1, 2, 3, 4, 5};
            return Select(kUp[selected_]);
        }
        case Vk::Down: {
            static constexpr int kDown[] = {4, 5, 6, 7, 8, 9, 2, 3, 0, 1};
            return Select(kDown[selected_]);
        }
        default:
            return;
    }
}

void cArchiverBox::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::Wheel) {
        // One wheel event moves one item, whatever the size of its delta.
        if (event.wheelDelta != 0) OnKey(Key(event.wheelDelta > 0 ? Vk::Left : Vk::Right));
        return;
    }
    if (event.kind == MouseEvent::Press && event.button == MouseEvent::Right) {
        answer_ = -1;
        return Close();
    }
    cBox::OnMouse(event);
}
