/*
 * Lets the user switch the display of system and hidden files on or off. Show copies both settings
 * into state_, the keys and clicks change only that copy, and it is written back when the box is
 * accepted. selected_ is the row that the arrows act on: 0 for system files, 1 for hidden ones.
 * Show returns true only after acceptance, so the caller can tell whether the settings were
 * written.
 */
#include "boxes/cViewAttrBox.h"

#include "config/MessageIds.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"

namespace {
constexpr int kHeight = 8;
constexpr int kFirstRow = 2;
constexpr int kHintRow = 5;
}  // namespace

cViewAttrBox::cViewAttrBox(BoxHost& main) : cBox(main, InputMode::ViewAttr, HostArea::MessageBox) {}

int cViewAttrBox::Width() const { return japanese_ ? 31 : 35; }

bool cViewAttrBox::Show() {
    // Read before Width() is called, since the width and the columns below depend on it.
    japanese_ = Main().settings().Japanese;
    state_[0] = Main().settings().ViewSystem;
    state_[1] = Main().settings().ViewHidden;
    selected_ = 0;
    accepted_ = false;
    const int width = Width();
    OpenCentered(width, kHeight);
    Area().DrawFrame(0, 0, width - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::ViewAttributesTitle));
    const int labelColumn = japanese_ ? 3 : 9;
    PutText(labelColumn, kFirstRow, LoadMessage(Msg::SystemFileLabel));
    PutText(labelColumn, kFirstRow + 1, LoadMessage(Msg::HiddenFileLabel));
    const QString cancel = LoadMessage(Msg::ViewAttributesCancel);
    const int cancelColumn = japanese_ ? 11 : 12;
    PutText(cancelColumn, kHintRow, cancel);
    AddHotSpot(cancelColumn, kHintRow, TextCells(cancel), Key(Vk::Escape));
    DrawStates();
    if (!Wait()) return false;
    // Esc also ends the wait, so accepted_ decides whether the copies reach the settings.
    if (accepted_) {
        Main().settings().ViewSystem = state_[0];
        Main().settings().ViewHidden = state_[1];
    }
    return accepted_;
}

void cViewAttrBox::DrawStates() {
    const int column = japanese_ ? 22 : 24;
    for (int i = 0; i < 2; ++i) {
        const QString text = LoadMessage(state_[i] ? Msg::ShownState : Msg::HiddenState);
        if (i == selected_)
            PutHighlighted(column, kFirstRow + i, text);
        else
            PutText(column, kFirstRow + i, text);
    }
}

void cViewAttrBox::KeyDown(const KeyEvent& key) {
    // Only the main Enter key accepts here.
    if (key.keyCode == Vk::Separator) return;
    cBox::KeyDown(key);
}

void cViewAttrBox::OnKey(const KeyEvent& key) {
    switch (key.keyCode) {
        case Vk::Up:
        case Vk::Down:
            selected_ = 1 - selected_;
            DrawStates();
            break;
        case Vk::Left:
        case Vk::Right:
            // Left and Right do the same: each flips the state of the selected row.
            state_[selected_] = !state_[selected_];
            DrawStates();
            break;
        case Vk::Return:
            accepted_ = true;
            Close();
            break;
        case Vk::Escape:
            accepted_ = false;
            Close();
            break;
        default:
            break;
    }
}

void cViewAttrBox::OnMouse(const MouseEvent& event) {
    if (WheelAsArrows(event)) return;
    if (event.kind != MouseEvent::Press || event.button != MouseEvent::Left) return;
    // The clickable part of a row covers the label and its state, with both end columns included.
    const int first = japanese_ ? 3 : 9, last = japanese_ ? 27 : 26;
    const int index = event.row - kFirstRow;
    if (index >= 0 && index < 2 && event.column >= first && event.column <= last) {
        // A click selects the row and flips its state in one go.
        selected_ = index;
        state_[index] = !state_[index];
        DrawStates();
        return;
    }
    if (HotSpotAt(event.column, event.row)) {
        OnKey(Key(Vk::Escape));
        return;
    }
    // A left press that hits neither a row nor the cancel text counts as Enter, so it accepts the
    // states as shown.
    OnKey(Key(Vk::Return));
}
