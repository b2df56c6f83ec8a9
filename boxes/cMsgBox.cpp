/*
 * Shows one line of text and waits for an answer, which Show returns as a number. Show resets the
 * state left by an earlier call before it draws, so one object can be shown repeatedly. Keys and
 * clicks end in Answer, which stores result_ and closes the box. In a Yes/No box the wheel is
 * turned into arrow keys, and the buttons are hot spots that carry the Y and N keys, so OnKey
 * holds the rules for both.
 */
#include "boxes/cMsgBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

cMsgBox::cMsgBox(BoxHost& main) : cBox(main, InputMode::MessageBox, HostArea::MessageBox) {}

int cMsgBox::Show(const QString& prompt, int style, const QString& title) {
    yesNo_ = style & YesNo;
    yesSelected_ = true;
    result_ = yesNo_ ? No : AnyKey;
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(title);
    // Critical is tested first, so it decides the colour when Question is set as well.
    const Color color = (style & Critical)   ? BoxColors::Error
                        : (style & Question) ? Colors::Yellow
                                             : BoxColors::Text;
    PutText((kWidth - TextCells(prompt)) / 2, 2, prompt, color);
    if (yesNo_) {
        DrawButtons();
    } else {
        const QString hit = LoadMessage(Msg::HitAnyKey);
        PutText((kWidth - TextCells(hit)) / 2, kButtonRow, hit);
    }
    // A program closing under the box counts as No.
    Wait();
    return result_;
}

void cMsgBox::DrawButtons() {
    // Each change of selection draws the buttons again, so the spots of the previous drawing have
    // to go first.
    ClearHotSpots();
    const QString yes = QStringLiteral("Y:") + LoadMessage(Msg::Yes);
    const QString no = QStringLiteral("N:") + LoadMessage(Msg::No);
    // Right-aligned to end before column 32: a text of 4 cells starts at column 28.
    const int yesColumn = 12, noColumn = 32 - TextCells(no);
    if (yesSelected_) {
        PutHighlighted(yesColumn, kButtonRow, yes);
        PutText(noColumn, kButtonRow, no);
    } else {
        PutText(yesColumn, kButtonRow, yes);
        PutHighlighted(noColumn, kButtonRow, no);
    }
    AddHotSpot(yesColumn, kButtonRow, TextCells(yes), Key('Y'));
    AddHotSpot(noColumn, kButtonRow, TextCells(no), Key('N'));
}

void cMsgBox::Answer(int result) {
    result_ = result;
    Close();
}

void cMsgBox::OnKey(const KeyEvent& key) {
    if (!yesNo_) {
        Answer(AnyKey);
        return;
    }
    switch (key.keyCode) {
        case 'Y':
            Answer(Yes);
            break;
        case 'N':
        case Vk::Escape:
            Answer(No);
            break;
        case Vk::Left:
        case Vk::Right:
            yesSelected_ = !yesSelected_;
            DrawButtons();
            break;
        case Vk::Return:
            // With EnterDisabled set, the highlighted button cannot be taken by Enter; Y, N, Esc
            // or a click is needed.
            if (!EnterDisabled) Answer(yesSelected_ ? Yes : No);
            break;
        default:
            break;
    }
}

void cMsgBox::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::Wheel) {
        if (yesNo_ && event.wheelDelta != 0)
            OnKey(Key(event.wheelDelta > 0 ? Vk::Left : Vk::Right));
        return;
    }
    if (event.kind != MouseEvent::Press || event.button != MouseEvent::Left) return;
    if (!yesNo_) {
        // Without Yes/No, a left click anywhere in the hint's row counts, whatever the column.
        if (event.row == kButtonRow) Answer(AnyKey);
        return;
    }
    cBox::OnMouse(event);
}
