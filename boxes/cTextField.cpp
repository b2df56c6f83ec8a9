/*
 * Edits one line of text and draws it into a window of width_ cells on a Surface. caret_ and
 * anchor_ are UTF-16 indexes whose span is the selection, while scroll_ and the screen columns
 * count cells, so CellsBefore and PositionAtCell convert between them. Edits and caret moves from
 * KeyDown, InsertText and ClickAt end in MoveCaret, which scrolls and redraws. Place has to supply
 * the surface first; until then Draw and ShowCaret do nothing.
 */
#include "boxes/cTextField.h"

#include <algorithm>

#include "grid/Vk.h"
#include "grid/CellWidth.h"
#include "grid/Surface.h"
#include "grid/TextCells.h"
#include "grid/TextScreen.h"

namespace {
// Long enough for any path or command line, short enough that a stray paste stays usable.
constexpr int kMaxLength = 32767;

enum class CharClass { Blank, Word, Other };

// Surrogates count as word characters, so a word move does not stop between the halves of a pair.
CharClass ClassOf(QChar c) {
    if (c.isSpace()) return CharClass::Blank;
    if (c.isLetterOrNumber() || c == QLatin1Char('_') || c.isSurrogate()) return CharClass::Word;
    return CharClass::Other;
}

// One line of the text with control characters removed, as a single-line edit takes a paste.
QString OneLine(const QString& text) {
    QString out;
    for (QChar c : text) {
        // The first line break ends the text: of two pasted lines only the first is kept, and a
        // text that starts with a break gives nothing.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) break;
        if (c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out += c;
    }
    return out;
}
}  // namespace

cTextField::cTextField(TextScreen& screen) : screen_(screen) {}

cTextField::~cTextField() {
    if (caretShown_) screen_.SetCaret({});
}

void cTextField::Place(Surface* surface, int column, int row, int width) {
    surface_ = surface;
    column_ = column;
    row_ = row;
    width_ = std::max(width, 1);
    ScrollToCaret();
}

void cTextField::SetColors(Color fore, Color back) {
    fore_ = fore;
    back_ = back;
}

void cTextField::SetText(const QString& text, int caret) {
    text_ = OneLine(text).left(kMaxLength);
    const int length = static_cast<int>(text_.size());
    // A negative or too large caret goes to the end.
    caret_ = caret < 0 || caret > length ? length : caret;
    // A position between the halves of a surrogate pair moves past the pair.
    if (caret_ > 0 && caret_ < length && text_[caret_].isLowSurrogate()) ++caret_;
    anchor_ = caret_;
    scroll_ = 0;
    ScrollToCaret();
    Draw();
}

QString cTextField::SelectedText() const {
    const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    return text_.mid(from, to - from);
}

void cTextField::SetEnabled(bool enabled) {
    enabled_ = enabled;
    ShowCaret();
}

void cTextField::SetFocus(bool focus) {
    focus_ = focus;
    ShowCaret();
}

int cTextField::CellsBefore(int position) const { return TextCells(text_.left(position)); }

// Steps over both halves of a surrogate pair, so the caret and deletions do not split one
// character.
int cTextField::PreviousPosition(int position) const {
    if (position <= 0) return 0;
    --position;
    if (position > 0 && text_[position].isLowSurrogate() && text_[position - 1].isHighSurrogate())
        --position;
    return position;
}

int cTextField::NextPosition(int position) const {
    const int length = static_cast<int>(text_.size());
    if (position >= length) return length;
    ++position;
    if (position < length && text_[position].isLowSurrogate() &&
        text_[position - 1].isHighSurrogate())
        ++position;
    return position;
}

// Skips blanks, then one run of a single class: in "foo bar" position 7 goes to 4, and 4 goes to
// 0.
int cTextField::WordLeft(int position) const {
    while (position > 0 && ClassOf(text_[position - 1]) == CharClass::Blank) --position;
    if (position == 0) return 0;
    const CharClass cls = ClassOf(text_[position - 1]);
    while (position > 0 && ClassOf(text_[position - 1]) == cls) --position;
    return position;
}

// Skips the run under the caret and then the blanks after it, so in "foo bar" position 0 goes to
// 4. From a blank it only skips blanks.
int cTextField::WordRight(int position) const {
    const int length = static_cast<int>(text_.size());
    if (position < length && ClassOf(text_[position]) != CharClass::Blank) {
        const CharClass cls = ClassOf(text_[position]);
        while (position < length && ClassOf(text_[position]) == cls) ++position;
    }
    while (position < length && ClassOf(text_[position]) == CharClass::Blank) ++position;
    return position;
}

// The cell counts from the start of the text, not of the field. With "a", a wide character of one
// code unit and "b", cell 1 gives position 1, cell 2 gives 2 and cells from 4 on give the length,
// 3; a negative cell gives 0.
int cTextField::PositionAtCell(int cell) const {
    // The caret goes before the character under the cell; the right half of a wide
    // character puts it after.
    int position = 0, start = 0;
    const int length = static_cast<int>(text_.size());
    while (position < length) {
        const int next = NextPosition(position);
        const int w = TextCells(text_.mid(position, next - position));
        if (cell < start + w) return (w == 2 && cell == start + 1) ? next : position;
        start += w;
        position = next;
    }
    return length;
}

// Keeping the anchor while the caret moves is what extends a selection. The scroll offset must be
// settled before Draw, which uses it.
void cTextField::MoveCaret(int position, bool extend) {
    caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    if (!extend) anchor_ = caret_;
    ScrollToCaret();
    Draw();
}

// Leaves scrolling and drawing undone, so callers follow it with MoveCaret.
void cTextField::DeleteSelection() {
    if (!HasSelection()) return;
    const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    text_.remove(from, to - from);
    caret_ = anchor_ = from;
}

// True means the field used the key, false leaves it to the caller. In key.shift bit 1 is Shift
// and 2 is Ctrl; with bit 4 set no key is taken.
bool cTextField::KeyDown(const KeyEvent& key) {
    if (!enabled_) return false;
    const bool shift = key.shift & 1, ctrl = key.shift & 2;
    if (key.shift & 4) return false;
    const int length = static_cast<int>(text_.size());
    switch (key.keyCode) {
        case Vk::Left:
            // A plain arrow drops a selection and goes to its near edge instead of moving by a
            // character.
            if (!shift && !ctrl && HasSelection())
                MoveCaret(std::min(anchor_, caret_), false);
            else
                MoveCaret(ctrl ? WordLeft(caret_) : PreviousPosition(caret_), shift);
            return true;
        case Vk::Right:
            if (!shift && !ctrl && HasSelection())
                MoveCaret(std::max(anchor_, caret_), false);
            else
                MoveCaret(ctrl ? WordRight(caret_) : NextPosition(caret_), shift);
            return true;
        case Vk::Home:
            MoveCaret(0, shift);
            return true;
        case Vk::End:
            MoveCaret(length, shift);
            return true;
        case Vk::Back:
            if (shift) return true;
            // Without a selection, one is made over the character or word to the left, so
            // DeleteSelection handles both cases; at position 0 it stays empty and nothing is
            // removed.
            if (!HasSelection()) anchor_ = ctrl ? WordLeft(caret_) : PreviousPosition(caret_);
            DeleteSelection();
            MoveCaret(caret_, false);
            return true;
        case Vk::Delete:
            if (shift && !ctrl) {  // cut
                if (HasSelection() && writeClipboard) writeClipboard(SelectedText());
                DeleteSelection();
                MoveCaret(caret_, false);
                return true;
            }
            if (!HasSelection()) anchor_ = ctrl ? WordRight(caret_) : NextPosition(caret_);
            DeleteSelection();
            MoveCaret(caret_, false);
            return true;
        case Vk::Insert:
            if (ctrl && !shift) {  // copy
                if (HasSelection() && writeClipboard) writeClipboard(SelectedText());
            } else if (shift && !ctrl) {  // paste
                if (readClipboard) InsertText(readClipboard());
            } else if (!shift && !ctrl) {
                // insert_ is also passed to SetCaret, so the toggle must refresh the caret.
                insert_ = !insert_;
                ShowCaret();
            }
            return true;
        case 'A':
            if (ctrl && !shift) {
                anchor_ = 0;
                MoveCaret(length, true);
                return true;
            }
            return false;
        case 'V':
            if (ctrl && !shift) {
                if (readClipboard) InsertText(readClipboard());
                return true;
            }
            return false;
        default:
            return false;
    }
}

void cTextField::InsertText(const QString& typed) {
    if (!enabled_) return;
    QString text = OneLine(typed);
    if (text.isEmpty()) return;
    // Decided before DeleteSelection, which clears the selection: typing over a selection replaces
    // just that, even in overwrite mode.
    const bool overwrite = !insert_ && !HasSelection();
    DeleteSelection();
    if (overwrite) {
        // Each typed character replaces one character of the line.
        int end = caret_;
        // At the end of the line NextPosition stands still, so the rest is appended: "abc" typed
        // on the y of "xy" gives "xabc".
        ForEachCodePoint(text, [&](char32_t) { end = NextPosition(end); });
        text_.remove(caret_, end - caret_);
    }
    const int room = kMaxLength - static_cast<int>(text_.size());
    if (room <= 0) return;
    if (text.size() > room) {
        text.truncate(room);
        // The cut may fall inside a surrogate pair; its lone first half is dropped.
        if (text.back().isHighSurrogate()) text.chop(1);
    }
    text_.insert(caret_, text);
    MoveCaret(caret_ + static_cast<int>(text.size()), false);
}

bool cTextField::Contains(int column, int row) const {
    return row == row_ && column >= column_ && column < column_ + width_;
}

void cTextField::ClickAt(int column, bool extend) {
    if (!enabled_) return;
    // With scroll_ 5 and the field at column 10, a click at column 12 means cell 7.
    MoveCaret(PositionAtCell(scroll_ + column - column_), extend);
}

void cTextField::ScrollToCaret() {
    const int caretCell = CellsBefore(caret_);
    const int total = TextCells(text_);
    // Strictly less, because a caret at the end needs a cell of its own after the text.
    if (total < width_) {
        scroll_ = 0;
    } else if (caretCell < scroll_) {
        // Going left shows a quarter of the field beyond the caret, as edit controls do.
        scroll_ = std::max(0, caretCell - width_ / 4);
    } else if (caretCell >= scroll_ + width_) {
        // Puts the caret in the last cell: with width 10 and the caret at cell 20, scroll_ becomes
        // 11 and cells 11 to 20 show.
        scroll_ = caretCell - width_ + 1;
    }
    // The line never scrolls further than its end (plus the caret's cell) needs.
    scroll_ = std::clamp(scroll_, 0, std::max(0, total + 1 - width_));
}

void cTextField::Draw() {
    if (!surface_) return;
    const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    // Blanks the whole field first, since the loop draws only where there is text.
    surface_->DrawText(column_, row_, QString(width_, QLatin1Char(' ')), fore_, back_);
    int position = 0, cell = 0;
    const int length = static_cast<int>(text_.size());
    while (position < length && cell < scroll_ + width_) {
        const int next = NextPosition(position);
        const QString ch = text_.mid(position, next - position);
        const int w = TextCells(ch);
        const bool selected = position >= from && position < to;
        const Color fore = selected ? back_ : fore_, back = selected ? fore_ : back_;
        if (cell >= scroll_ && cell + w <= scroll_ + width_) {
            surface_->DrawText(column_ + cell - scroll_, row_, ch, fore, back);
        } else {
            // A wide character cut by either edge of the field shows as its visible blank.
            for (int c = std::max(cell, scroll_); c < std::min(cell + w, scroll_ + width_); ++c)
                surface_->DrawText(column_ + c - scroll_, row_, QStringLiteral(" "), fore, back);
        }
        cell += w;
        position = next;
    }
    ShowCaret();
}

void cTextField::ShowCaret() {
    if (!surface_) return;
    if (!focus_ || !enabled_) {
        // Only a caret this field put up is taken down; a box on top may own the caret now.
        if (caretShown_) screen_.SetCaret({});
        caretShown_ = false;
        return;
    }
    caretShown_ = true;
    const int cell = CellsBefore(caret_) - scroll_;
    screen_.SetCaret({surface_->Left() + column_ + cell, surface_->Top() + row_, insert_});
}
