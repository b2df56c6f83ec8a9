/*
 * Runs the life of a modal box: it takes over a host area, passes input to the derived class and
 * puts everything back at the end. Open saves the mode, caret and picture and registers the box
 * for keys; Wait runs the loop until Close ends it, then calls Restore. Input passes KeyDown,
 * TextInput or Mouse first, which check that the box is open and not done, then goes to OnKey,
 * OnText or OnMouse. opened_ guards against saving or restoring twice, and done_ marks the answer
 * as given.
 */
#include "boxes/cBox.h"

#include <algorithm>

#include "grid/Vk.h"
#include "grid/TextCells.h"

cBox::cBox(BoxHost& main, int mode, const QString& hostArea)
    : main_(main), mode_(mode), area_(&HostSurface(main.Screen(), hostArea)), loop_(main.Loops()) {}

// Covers a box destroyed while still open; after Wait this does nothing. The derived part is gone
// by now, so an override of OnClosing is not called from here.
cBox::~cBox() { Restore(); }

QString cBox::BoxTitle(const BoxHost& main, int messageId, const QString& subject) {
    const QString title = main.LoadMessage(messageId, true);
    if (subject.isEmpty()) return title;
    return title + QStringLiteral("  [") + subject + QLatin1Char(']');
}

Surface& cBox::HostSurface(TextScreen& screen, const QString& name) {
    if (Surface* found = screen.Find(name)) return *found;
    // The 1 by 1 size is provisional; Open gives the area its real size before showing it.
    Surface& area = screen.AddSurface(name, 1, 1);
    area.SetVisible(false);
    return area;
}

std::optional<KeyEvent> cBox::ApplyKeyConventions(const KeyEvent& key, bool acceptShift,
                                                  bool insertDeleteKeys) {
    KeyEvent out = key;
    // Comes before the modifier check, so Shift with keypad Enter also arrives as Return in a box
    // that accepts Shift.
    if (out.keyCode == Vk::Separator) out.keyCode = Vk::Return;
    switch (key.shift & (Shift::ShiftKey | Shift::Ctrl | Shift::Alt)) {
        case Shift::None:
            return out;
        case Shift::ShiftKey:
            if (acceptShift) return out;
            return std::nullopt;
        case Shift::Ctrl: {
            // The cursor keys of the left hand, as text-mode programs have them.
            int mapped = 0;
            switch (key.keyCode) {
                case 'C':
                    mapped = Vk::Next;
                    break;
                case 'D':
                    mapped = Vk::Right;
                    break;
                case 'E':
                    mapped = Vk::Up;
                    break;
                case 'M':
                    mapped = Vk::Return;
                    break;
                case 'R':
                    mapped = Vk::Prior;
                    break;
                case 'S':
                    mapped = Vk::Left;
                    break;
                case 'X':
                    mapped = Vk::Down;
                    break;
                case 'V':
                    mapped = insertDeleteKeys ? Vk::Insert : 0;
                    break;
                case 'G':
                    mapped = insertDeleteKeys ? Vk::Delete : 0;
                    break;
                default:
                    break;
            }
            // 0 stands for "no cursor key": other Ctrl combinations are dropped. A mapped key goes
            // on without Ctrl, so OnKey can't tell Ctrl+E from Up.
            if (mapped == 0) return std::nullopt;
            return KeyEvent{mapped, Shift::None, {}, key.autoRepeat};
        }
        default:  // Alt, or two modifiers together
            return std::nullopt;
    }
}

void cBox::KeyDown(const KeyEvent& key) {
    // After Close the box takes no more input, so a late key can't change the answer.
    if (!opened_ || done_) return;
    if (auto k = ApplyKeyConventions(key, acceptShift_, insertDeleteKeys_)) OnKey(*k);
}

void cBox::TextInput(const QString& text) {
    if (!opened_ || done_) return;
    OnText(text);
}

void cBox::Mouse(const MouseEvent& event) {
    if (!opened_ || done_) return;
    MouseEvent local = event;
    // From screen cells to area cells: with the area's left edge at 10, column 12 becomes 2.
    local.column -= area_->Left();
    local.row -= area_->Top();
    const bool inside = local.column >= 0 && local.row >= 0 && local.column < area_->Columns() &&
                        local.row < area_->Rows();
    // The wheel belongs to the whole window; clicks only to the box's own area.
    if (event.kind == MouseEvent::Wheel || inside) OnMouse(local);
}

void cBox::OnMouse(const MouseEvent& event) {
    if (event.kind != MouseEvent::Press || event.button != MouseEvent::Left) return;
    if (auto key = HotSpotAt(event.column, event.row)) OnKey(*key);
}

bool cBox::WheelAsArrows(const MouseEvent& event) {
    if (event.kind != MouseEvent::Wheel) return false;
    // A wheel event with no movement presses no key but still counts as handled.
    if (event.wheelDelta != 0) OnKey(Key(event.wheelDelta > 0 ? Vk::Up : Vk::Down));
    return true;
}

void cBox::Open(int column, int row, int width, int height) {
    // A second Open would save the box's own picture and mode over those to be put back.
    if (opened_) return;
    opened_ = true;
    savedMode_ = main_.CurrentInputMode();
    savedCaret_ = Screen().GetCaret();
    Surface& area = *area_;
    // A box sharing its area with one still open beneath keeps that one's picture to put back.
    savedArea_.visible = area.Visible();
    if (savedArea_.visible) {
        savedArea_.left = area.Left();
        savedArea_.top = area.Top();
        savedArea_.columns = area.Columns();
        savedArea_.rows = area.Rows();
        savedArea_.cells.clear();
        // Saved row by row; Restore reads the cells back in the same order.
        for (int r = 0; r < area.Rows(); ++r)
            for (int c = 0; c < area.Columns(); ++c) savedArea_.cells.push_back(area.At(c, r));
    }
    Screen().SetCaret({});
    area.SetBackColor(BackColor());
    area.SetForeColor(BoxColors::Text);
    area.Resize(width, height);
    area.Move(column, row);
    area.Clear();
    area.SetVisible(true);
    Screen().Raise(area);
    main_.PushKeyReceiver(this);
    main_.SetInputMode(mode_);
}

void cBox::OpenCentered(int width, int height) {
    // An area 48 wide on 80 columns starts at 16; one larger than the screen starts at 0 instead
    // of at a negative position.
    Open(std::max(0, (Screen().Columns() - width) / 2), std::max(0, (Screen().Rows() - height) / 2),
         width, height);
}

void cBox::Reshape(int column, int row, int width, int height) {
    // Hot spots stay where they were, so a box whose hints move has to call ClearHotSpots and add
    // them again.
    if (!opened_) return;
    area_->Resize(width, height);
    area_->Move(column, row);
    area_->Clear();
}

bool cBox::Wait() {
    bool completed = true;
    // Skipped when Close came before Wait: Close can't quit a loop that isn't running, so nothing
    // would be left to end it.
    if (opened_ && !done_) completed = loop_.Exec();
    Restore();
    // Restore has set done_ for an opened box, so the loop's result decides here; a box neither
    // opened nor closed gives false.
    return completed && done_;
}

void cBox::Close() {
    done_ = true;
    if (loop_.Running()) loop_.Quit();
}

void cBox::Restore() {
    if (!opened_) return;
    // Runs while the box is still open and its area unchanged, so an override can still read or
    // draw in it.
    OnClosing();
    opened_ = false;
    done_ = true;
    Surface& area = *area_;
    if (savedArea_.visible) {
        // The size has to be back before the cells, as the saved picture may be larger than this
        // box. An area that was hidden is only hidden again.
        area.Resize(savedArea_.columns, savedArea_.rows);
        area.Move(savedArea_.left, savedArea_.top);
        size_t i = 0;
        for (int r = 0; r < savedArea_.rows; ++r)
            for (int c = 0; c < savedArea_.columns; ++c) area.SetCell(c, r, savedArea_.cells[i++]);
        savedArea_.cells.clear();
    } else {
        area.SetVisible(false);
    }
    Screen().SetCaret(savedCaret_);
    main_.PopKeyReceiver(this);
    main_.SetInputMode(savedMode_);
}

void cBox::DrawTitle(const QString& title, int gapColumn) {
    if (title.isEmpty()) return;
    // Clears one cell more on either side of the title: "Copy" with the gap at 3 clears columns 3
    // to 8 and is written at 4 to 7.
    area_->ClearCells(gapColumn, 0, TextCells(title) + 2, 1);
    area_->DrawText(gapColumn + 1, 0, title, BoxColors::Title, BackColor());
}

int cBox::PutText(int column, int row, const QString& text, Color fore) {
    return area_->DrawText(column, row, text, fore, BackColor());
}

int cBox::PutHighlighted(int column, int row, const QString& text) {
    return area_->DrawText(column, row, text, BackColor(), BoxColors::Highlight);
}

int cBox::DrawHint(const QString& keyName, const QString& meaning, int column, int row,
                   const KeyEvent& key, bool highlightKey) {
    // Only the key name can be highlighted; the colon and meaning follow in plain colours, and the
    // hot spot spans all of it.
    int end = highlightKey ? PutHighlighted(column, row, keyName) : PutText(column, row, keyName);
    end = PutText(end, row, QStringLiteral(":") + meaning);
    AddHotSpot(column, row, end - column, key);
    return end;
}

void cBox::AddHotSpot(int column, int row, int width, const KeyEvent& key) {
    hotSpots_.push_back({column, row, width, key});
}

std::optional<KeyEvent> cBox::HotSpotAt(int column, int row) const {
    // The right edge is exclusive: a spot at column 10 with width 5 takes 10 to 14. Where spots
    // overlap, the one added first wins.
    for (const HotSpot& spot : hotSpots_)
        if (row == spot.row && column >= spot.column && column < spot.column + spot.width)
            return spot.key;
    return std::nullopt;
}
