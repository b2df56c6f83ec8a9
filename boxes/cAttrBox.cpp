/*
 * Lets the user switch four attribute flags and returns the edited attribute text. Show pads the
 * text, reads the flags into edited_, draws old and new states side by side and waits. Keys and
 * mouse change only edited_ and the selection; the answer is put together from attributes_ and
 * edited_ when Enter is pressed.
 */
#include "boxes/cAttrBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
constexpr int kFirstRow = 3;
constexpr int kNewColumn = 32;
// The order is that of the letters in the attribute text and of the messages from Msg::ReadOnly
// on.
constexpr char kLetters[] = {'R', 'H', 'S', 'A'};

QString OnOff(bool on) { return on ? QStringLiteral("ON") : QStringLiteral("OFF"); }
}  // namespace

cAttrBox::cAttrBox(BoxHost& main) : cBox(main, InputMode::AttrBox, HostArea::Window) {}

QString cAttrBox::Show(const QString& title, const QString& attributes) {
    // A short text is filled with '-' to five characters, so the positions 0 to 3 read below exist
    // even for an empty one.
    attributes_ = attributes;
    while (attributes_.size() < 5) attributes_ += u'-';
    selected_ = 0;
    answer_.clear();
    OpenCentered(kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(title);
    PutText(27, 2, LoadMessage(Msg::OldNew));
    for (int i = 0; i < 4; ++i) {
        const int row = kFirstRow + i;
        // A flag is on only when its own letter stands at its position: "R--A-" starts with R and
        // A on, H and S off.
        edited_[i] = attributes_.at(i) == QLatin1Char(kLetters[i]);
        PutText(8, row, LoadMessage(Msg::ReadOnly + i));
        PutText(25, row, QStringLiteral(":"));
        PutText(27, row, OnOff(edited_[i]));
        DrawState(i);
    }
    const QString cancel = LoadMessage(Msg::EscCancel);
    const int cancelColumn = (kWidth - TextCells(cancel)) / 2;
    PutText(cancelColumn, 8, cancel);
    AddHotSpot(cancelColumn, 8, TextCells(cancel), Key(Vk::Escape));
    if (!Wait()) return {};
    return answer_;
}

void cAttrBox::DrawState(int index) {
    const int row = kFirstRow + index;
    // "ON" is a cell shorter than "OFF"; without clearing three cells the last F would stay behind
    // it.
    Area().ClearCells(kNewColumn, row, 3, 1);
    if (index == selected_)
        PutHighlighted(kNewColumn, row, OnOff(edited_[index]));
    else
        PutText(kNewColumn, row, OnOff(edited_[index]));
}

void cAttrBox::Select(int index) {
    const int old = selected_;
    // Wraps at both ends: Up from 0 gives 3, Down from 3 gives 0.
    selected_ = (index + 4) % 4;
    DrawState(old);
    DrawState(selected_);
}

void cAttrBox::Switch(int index) {
    edited_[index] = !edited_[index];
    DrawState(index);
}

void cAttrBox::OnKey(const KeyEvent& key) {
    switch (key.keyCode) {
        case Vk::Up:
            Select(selected_ - 1);
            break;
        case Vk::Down:
            Select(selected_ + 1);
            break;
        case Vk::Left:
        case Vk::Right:
            Switch(selected_);
            break;
        case Vk::Return:
            // Starts from the padded text so that everything after the fourth character is kept:
            // "R--A-" with H switched on becomes "RH-A-".
            answer_ = attributes_;
            for (int i = 0; i < 4; ++i)
                answer_[i] = edited_[i] ? QLatin1Char(kLetters[i]) : QLatin1Char('-');
            Close();
            break;
        case Vk::Escape:
            // Empty means cancelled. Enter gives at least five characters even when nothing was
            // changed, so the caller can tell the two apart.
            answer_.clear();
            Close();
            break;
        default:
            break;
    }
}

void cAttrBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    switch (event.kind) {
        // A left double click anywhere in the box accepts, as Enter does; a right press cancels,
        // as Esc does.
        case MouseEvent::DoubleClick:
            if (event.button == MouseEvent::Left) OnKey(Key(Vk::Return));
            return;
        case MouseEvent::Press:
            if (event.button == MouseEvent::Right) {
                OnKey(Key(Vk::Escape));
            } else if (event.button == MouseEvent::Left) {
                const int index = event.row - kFirstRow;
                // Only the three cells of the new state, columns 32 to 34, switch a flag; other
                // left presses go to the base class for the Esc hint.
                if (index >= 0 && index < 4 && event.column >= kNewColumn &&
                    event.column <= kNewColumn + 2) {
                    Select(index);
                    Switch(index);
                    return;
                }
                cBox::OnMouse(event);
            }
            return;
        default:
            return;
    }
}
