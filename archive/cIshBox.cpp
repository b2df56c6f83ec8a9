/*
 * Lets the user choose between two ish library sets and returns 0 or 1, or -1 when the box is
 * cancelled. Show blocks in Wait; OnKey either flips the highlight or stores answer_ and closes,
 * and the wheel is turned into a key so that it takes the same path.
 */
#include "archive/cIshBox.h"

#include "config/MessageIds.h"
#include "grid/Vk.h"

cIshBox::cIshBox(BoxHost& main) : cBox(main, InputMode::IshBox, HostArea::MessageBox) {}

int cIshBox::Show(int current) {
    selected_ = current == 1 ? 1 : 0;
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::ChangeIshTool));
    PutText(13, 4, QStringLiteral("Esc:") + LoadMessage(Msg::Cancel));
    // The cells must match the labels in Draw: "1:Ish32.DLL" takes 11 cells from column 4 and
    // "2:Aish32.DLL" takes 12 from column 18.
    AddHotSpot(4, 2, 11, Key('1'));
    AddHotSpot(18, 2, 12, Key('2'));
    AddHotSpot(13, 4, 8, Key(Vk::Escape));
    Draw();
    if (!Wait()) return -1;
    return answer_;
}

void cIshBox::Draw() {
    const QString first = QStringLiteral("1:Ish32.DLL"), second = QStringLiteral("2:Aish32.DLL");
    selected_ == 0 ? PutHighlighted(4, 2, first) : PutText(4, 2, first);
    selected_ == 1 ? PutHighlighted(18, 2, second) : PutText(18, 2, second);
}

void cIshBox::KeyDown(const KeyEvent& key) {
    if (key.shift & (Shift::ShiftKey | Shift::Alt)) return;
    cBox::KeyDown(key);
}

void cIshBox::OnKey(const KeyEvent& key) {
    switch (key.keyCode) {
        case '1':
        // 97 and 98 are the keypad's 1 and 2.
        case 97:
            answer_ = 0;
            return Close();
        case '2':
        case 98:
            answer_ = 1;
            return Close();
        case Vk::Return:
            answer_ = selected_;
            return Close();
        case Vk::Escape:
            answer_ = -1;
            return Close();
        case Vk::Left:
        case Vk::Right:
            // With two choices, left and right both flip between 0 and 1.
            selected_ = 1 - selected_;
            return Draw();
        default:
            return;
    }
}

void cIshBox::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::Wheel) {
        // Either wheel direction sends the same key, since one step in any direction reaches the
        // other choice.
        if (event.wheelDelta != 0) OnKey(Key(Vk::Right));
        return;
    }
    cBox::OnMouse(event);
}
