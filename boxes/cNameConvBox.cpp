/*
 * Lets the user pick one of two case conversions and returns Upper, Lower or Cancel. U and L
 * answer at once, while the arrows or the wheel move selected_ and Enter takes it. All answers
 * pass through Answer, which sets answer_ and closes the box, after which Show hands it back.
 */
#include "boxes/cNameConvBox.h"

#include "config/MessageIds.h"
#include "grid/Vk.h"

cNameConvBox::cNameConvBox(BoxHost& main) : cBox(main, InputMode::NameConv, HostArea::MessageBox) {}

int cNameConvBox::Show(const QString& subject) {
    selected_ = Upper;
    answer_ = Cancel;
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::CaseConversion, true) + QStringLiteral("  [") + subject +
              QStringLiteral("]"));
    DrawChoices();
    PutText(20, 6, QStringLiteral("Esc:") + LoadMessage(Msg::Cancel));
    // answer_ counts only when Wait succeeds; otherwise the caller gets Cancel and should convert
    // nothing.
    if (!Wait()) return Cancel;
    return answer_;
}

void cNameConvBox::DrawChoices() {
    const QString upper = QStringLiteral("U:") + LoadMessage(Msg::ChangeUpperCaseFile);
    const QString lower = QStringLiteral("L:") + LoadMessage(Msg::ChangeLowerCaseFile);
    if (selected_ == Upper) {
        PutHighlighted(8, 2, upper);
        PutText(8, 4, lower);
    } else {
        PutText(8, 2, upper);
        PutHighlighted(8, 4, lower);
    }
}

void cNameConvBox::Answer(int answer) {
    // A choice made by letter is highlighted before the box closes. Cancel has no row of its own,
    // so the highlight stays where it was.
    if (answer != Cancel) {
        selected_ = answer;
        DrawChoices();
    }
    answer_ = answer;
    Close();
}

void cNameConvBox::OnKey(const KeyEvent& key) {
    switch (key.keyCode) {
        case 'U':
            Answer(Upper);
            break;
        case 'L':
            Answer(Lower);
            break;
        case Vk::Up:
        case Vk::Down:
            // With two rows, Up and Down both move to the other one, so the selection wraps at
            // either end.
            selected_ = selected_ == Upper ? Lower : Upper;
            DrawChoices();
            break;
        case Vk::Return:
            Answer(selected_);
            break;
        case Vk::Escape:
            Answer(Cancel);
            break;
        default:
            break;
    }
}

void cNameConvBox::OnMouse(const MouseEvent& event) {
    // Only the wheel: the box takes no clicks.
    WheelAsArrows(event);
}
