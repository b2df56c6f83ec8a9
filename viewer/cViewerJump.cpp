/*
 * Asks for a jump target in a small modal box and returns the parsed answer, or -1 when it is
 * given up. Printable keys go straight into the field, while other unshifted keys pass through the
 * key conventions to OnKey. Return and a double click both end in Enter, which closes the box only
 * if the text parses against the values Show stored.
 */
#include "viewer/cViewerJump.h"

#include "config/MessageIds.h"
#include "grid/Vk.h"
#include "viewer/JumpAnswer.h"

namespace {
constexpr int kWidth = 21;
constexpr int kHeight = 5;
constexpr int kFieldColumn = 8;
constexpr int kFieldRow = 2;
constexpr int kFieldWidth = 5;

// Looks at the first character only, turning away control characters such as Return (0x0D) and
// Delete (0x7F).
bool Printable(const QString& text) {
    return !text.isEmpty() && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7F;
}
}  // namespace

cViewerJump::cViewerJump(BoxHost& main)
    : cBox(main, InputMode::ViewerJump, HostArea::InputWindow), field_(main.Screen()) {}

int64_t cViewerJump::Show(int64_t current, int64_t maximum) {
    current_ = current;
    maximum_ = maximum;
    answer_ = -1;
    // On a 25-row screen the box covers rows 18 to 22, leaving two rows free below it.
    Open(2, Screen().Rows() - 7, kWidth, kHeight);
    Area().DrawFrame(0, 0, kWidth - 1, kHeight - 1);
    DrawTitle(LoadMessage(Msg::Jump), 2);
    field_.Place(&Area(), kFieldColumn, kFieldRow, kFieldWidth);
    field_.SetColors(BackColor(), Colors::White);
    field_.SetText(QString());
    field_.SetEnabled(true);
    field_.SetFocus(true);
    if (!Wait()) return -1;
    return answer_;
}

void cViewerJump::KeyDown(const KeyEvent& key) {
    if (Closed()) return;
    // A shifted key without printable text stops here, so Shift+Escape does not close the box.
    if (key.shift & Shift::ShiftKey) {
        // Shift keys are ignored, but the signs and the asterisk are typed with Shift.
        if (!(key.shift & (Shift::Ctrl | Shift::Alt)) && Printable(key.text)) Insert(key.text);
        return;
    }
    if (Printable(key.text) && !(key.shift & (Shift::Ctrl | Shift::Alt))) {
        Insert(key.text);
        return;
    }
    // An empty result means there is no key left to pass on.
    if (auto k = ApplyKeyConventions(key, false, false)) OnKey(*k);
}

void cViewerJump::OnKey(const KeyEvent& key) {
    switch (key.keyCode) {
        case Vk::Return:
            Enter();
            return;
        case Vk::Escape:
            answer_ = -1;
            Close();
            return;
        default:
            field_.KeyDown(key);
            return;
    }
}

void cViewerJump::OnText(const QString& text) { Insert(text); }

void cViewerJump::Insert(const QString& text) {
    // Text that would exceed the limit is refused whole, not cut to fit.
    if (field_.Text().size() + text.size() > kMaxLength) return;
    field_.InsertText(text);
}

void cViewerJump::Enter() {
    const auto answer = ParseJumpAnswer(field_.Text(), current_, maximum_, Screen().Rows());
    if (!answer) return;  // stays open until the answer makes sense
    answer_ = *answer;
    Close();
}

void cViewerJump::OnMouse(const MouseEvent& event) {
    if (event.kind == MouseEvent::DoubleClick) {
        Enter();
    } else if (event.kind == MouseEvent::Press && event.button == MouseEvent::Right) {
        answer_ = -1;
        Close();
    } else if (event.kind == MouseEvent::Press && event.button == MouseEvent::Left &&
               field_.Contains(event.column, event.row)) {
        field_.ClickAt(event.column);
    }
}

void cViewerJump::OnClosing() { field_.SetFocus(false); }
