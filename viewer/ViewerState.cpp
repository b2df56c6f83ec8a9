/*
 * Turns keys and the user's answers into changes of view, top row and highlight, and tells the
 * caller through a ViewerAction what to do next. KeyDown sorts out the modifiers and passes work
 * on to Move, SwitchView or Again; searches end in Search, which sets the highlight and the top
 * row together. While a text is loading, End switches to a tail mode that counts rows back from
 * the end, and SettleTail turns that into a normal top row once the load is over. After LoadView
 * the caller gives the new model to SetModel, and it reports the end of a load to LoadFinished.
 */
#include "viewer/ViewerState.h"

#include <algorithm>

namespace {
namespace Key {
enum : int {
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Prior = 33,
    Next = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Digit4 = '4',
    Digit8 = '8',
    Numpad4 = 0x64,
    Numpad8 = 0x68,
    Separator = 108,
    F1 = 112,
};
}
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
}  // namespace

namespace ViewerView {
// The comparison is case-sensitive, so the extension must be in upper case, as Extension returns
// it. An unknown one gives Text.
int ForExtension(const QString& ext) {
    static const char* const kPictures[] = {"BMP", "ICO", "CUR", "RLE", "WMF", "EMF", "GIF", "JPG"};
    for (const char* p : kPictures) {
        if (ext == QLatin1String(p)) return Picture;
    }
    // Both of the old PNG routes are Qt's PNG reader here.
    if (ext == QLatin1String("PNG")) return QtPicture;
    return Text;
}

QString Extension(const QString& fileName) {
    // Only the last path part counts, so a period in a folder name is no extension: "a.b/readme"
    // gives "", "x.tar.gz" gives "GZ".
    const QString name = fileName.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}
}  // namespace ViewerView

// The top and bottom screen rows are not part of the page, which keeps at least one row. The
// search memory is held by reference and must outlive the state.
ViewerState::ViewerState(int screenRows, int view, int tabWidth, QString extension,
                         ViewerSearchMemory& memory)
    : pageRows_(std::max(1, screenRows - 2)),
      view_(view),
      tab_(tabWidth == 4 ? 4 : 8),
      extension_(std::move(extension)),
      memory_(memory) {}

// The model is only pointed at, not owned: it must live until another one, or null, is set. Row
// positions mean nothing in a new model, so they start over.
void ViewerState::SetModel(const ViewerModel* model) {
    model_ = model;
    top_ = 0;
    highlighted_ = -1;
    atTail_ = false;
    tailBack_ = 0;
}

// Runs before each key and when the load ends, whichever comes first. With 1000 rows, a page of 23
// and 10 rows back, LastTop() is 977 and the top row becomes 967.
void ViewerState::SettleTail() {
    if (!atTail_ || Loading()) return;
    atTail_ = false;
    top_ = std::max<int64_t>(0, LastTop() - tailBack_);
}

bool ViewerState::Loading() const { return model_ && model_->Loading(); }

// The top row that makes the last page full, 0 when everything fits on one page. While loading it
// grows with the rows counted so far.
int64_t ViewerState::LastTop() const {
    const int64_t n = model_ ? model_->RowCount() : 0;
    return std::max<int64_t>(0, n - pageRows_);
}

void ViewerState::SetPageRows(int screenRows) {
    pageRows_ = std::max(1, screenRows - 2);
    // During a load the count is still growing, so the top row is not pulled back to a last page
    // that is only provisional.
    if (model_ && !Loading()) top_ = std::min(top_, LastTop());
}

void ViewerState::ShowRow(int64_t row) {
    atTail_ = false;
    top_ = std::clamp<int64_t>(row, 0, LastTop());
}

int64_t ViewerState::SearchableRows() const { return model_ ? model_->SearchableRows() : 0; }

int64_t ViewerState::TopLine() const {
    if (!model_) return 1;
    auto rows = model_->Rows(top_, 1);
    return rows.empty() ? 1 : std::max<int64_t>(1, rows[0].line);
}

ViewerAction ViewerState::KeyDown(int keyCode, int shift) {
    notFound_ = false;  // the message stays only until the page is drawn again
    // Must come before any movement, which otherwise would still count from the end although the
    // row numbers are known by now.
    SettleTail();
    if ((shift & kAlt) || ((shift & kShift) && (shift & kCtrl))) return ViewerAction::None;
    const bool textOrDump = view_ == ViewerView::Text || view_ == ViewerView::Dump;
    // Ctrl+letter stands in for a key.
    if (shift == kCtrl) {
        switch (keyCode) {
            case 'C':
                keyCode = Key::Next;
                break;
            case 'R':
                keyCode = Key::Prior;
                break;
            case 'E':
                keyCode = Key::Up;
                break;
            case 'X':
                keyCode = Key::Down;
                break;
            case 'M':
                keyCode = Key::Return;
                break;
            default:
                return ViewerAction::None;
        }
        // From here on the replaced key is treated like the plain one, so Ctrl+M closes just as
        // Return does.
        shift = 0;
    }
    // Tested before the wait for a deferred search, so the viewer can be left while a file is
    // still loading.
    if (shift == 0 && (keyCode == Key::Return || keyCode == Key::Escape || keyCode == 'Q' ||
                       keyCode == Key::Separator)) {
        return ViewerAction::Close;
    }
    // While a deferred search waits for the load, the other keys wait too.
    if (deferred_ && Loading()) return ViewerAction::None;
    if (shift == kShift) {
        switch (keyCode) {
            case Key::Home:
                return textOrDump ? Move(Key::End) : ViewerAction::None;
            case Key::Down:
                return textOrDump ? Again(true) : ViewerAction::None;
            case Key::Up:
                return textOrDump ? Again(false) : ViewerAction::None;
            case Key::Return:
                return view_ == ViewerView::Text ? ViewerAction::Edit : ViewerAction::None;
            default:
                return ViewerAction::None;
        }
    }
    if (shift != 0) return ViewerAction::None;
    switch (keyCode) {
        case Key::Up:
        case Key::Down:
        case Key::Prior:
        case Key::Next:
        case Key::Home:
        case Key::End:
            return textOrDump ? Move(keyCode) : ViewerAction::None;
        case Key::Tab:
            return SwitchView();
        case Key::Digit4:
        case Key::Numpad4:
        case Key::Digit8:
        case Key::Numpad8: {
            const int width = (keyCode == Key::Digit4 || keyCode == Key::Numpad4) ? 4 : 8;
            // Choosing the width already in use must not load the text again.
            if (width == tab_) return ViewerAction::None;
            tab_ = width;
            // Tabs affect how lines break into rows, so the text needs a new model; elsewhere only
            // the digit changes.
            return view_ == ViewerView::Text ? ViewerAction::LoadView : ViewerAction::Status;
        }
        case 'F':
            if (!textOrDump) return ViewerAction::None;
            // A forward search needs the rows below, which are not all indexed yet. The request is
            // remembered and LoadFinished asks for the text.
            if (Loading()) {
                deferred_ = true;
                return ViewerAction::None;
            }
            return ViewerAction::AskSearchForward;
        case 'B':
            // Works during a load, as the rows above the top are already known. In tail mode top_
            // is not the row on screen, so there is no place to start from.
            if (!textOrDump || top_ == 0 || atTail_) return ViewerAction::None;
            return ViewerAction::AskSearchBackward;
        case 'L':
            return textOrDump ? Again(true) : ViewerAction::None;
        case 'H':
            return textOrDump ? Again(false) : ViewerAction::None;
        case Key::Space:
            return textOrDump ? Again(forward_) : ViewerAction::None;
        case 'J':
            return textOrDump ? ViewerAction::AskJump : ViewerAction::None;
        case Key::F1:
            return ViewerAction::ShowHelp;
        default:
            return ViewerAction::None;
    }
}

ViewerAction ViewerState::Move(int keyCode) {
    // Loading() is false without a model, so model_ is not null where CanShowTail is asked.
    if (atTail_ || (keyCode == Key::End && Loading() && model_->CanShowTail())) {
        return MoveAtTail(keyCode);
    }
    const int64_t last = LastTop();
    const int64_t page = pageRows_;
    int64_t top = top_;
    switch (keyCode) {
        case Key::Up:
            if (top >= 1) --top;
            break;
        case Key::Down:
            if (top < last) ++top;
            break;
        case Key::Prior:
            top = top <= page ? 0 : top - page;
            break;
        case Key::Next:
            // With 1000 rows and a page of 23 the last top is 977: from 960 a page down would
            // reach 983 and stops at 977.
            top = top + page < last ? top + page : last;
            break;
        case Key::Home:
            top = 0;
            break;
        case Key::End:
            top = last;
            break;
        default:
            break;
    }
    top_ = std::clamp<int64_t>(top, 0, last);
    return ViewerAction::Redraw;
}

ViewerAction ViewerState::MoveAtTail(int keyCode) {
    // Pages this far up from the end are read backwards from it; further up waits for the index.
    constexpr int64_t kMostPagesBack = 64;
    // With a page of 23 rows this is 1472 rows; Up and PgUp stop there.
    const int64_t most = kMostPagesBack * pageRows_;
    switch (keyCode) {
        case Key::Up:
            tailBack_ = std::min(most, tailBack_ + 1);
            break;
        case Key::Down:
            tailBack_ = std::max<int64_t>(0, tailBack_ - 1);
            break;
        case Key::Prior:
            tailBack_ = std::min(most, tailBack_ + pageRows_);
            break;
        case Key::Next:
            tailBack_ = std::max<int64_t>(0, tailBack_ - pageRows_);
            break;
        case Key::Home:
            // Row 0 is known even during a load, so Home goes back to normal row numbers at once.
            atTail_ = false;
            top_ = 0;
            return ViewerAction::Redraw;
        default:  // End
            tailBack_ = 0;
            break;
    }
    atTail_ = true;
    // A highlight is an absolute row number, which cannot be matched with rows counted from the
    // end.
    highlighted_ = -1;
    return ViewerAction::Redraw;
}

ViewerAction ViewerState::SwitchView() {
    // The model's load stops when the box replaces it: switching never waits for a load.
    view_ = toggle_ ? ViewerView::ForExtension(extension_) : ViewerView::Dump;
    toggle_ = !toggle_;
    deferred_ = false;
    // Forgotten at once, so no key can reach the old model before SetModel brings the new one.
    model_ = nullptr;
    top_ = 0;
    highlighted_ = -1;
    return ViewerAction::LoadView;
}

ViewerAction ViewerState::LoadFinished() {
    // Before the search is asked for, because SearchForward starts at top_, which tail mode does
    // not keep up to date.
    SettleTail();
    if (deferred_) {
        deferred_ = false;
        return ViewerAction::AskSearchForward;
    }
    return ViewerAction::Status;
}

// Continues from the highlighted row, not from the page: with a hit at row 40 it goes on at 41 or,
// backward, at 39. Several matches in one row thus count as one stop. Without a highlight, forward
// starts at row 0 and backward does nothing.
ViewerAction ViewerState::Again(bool forward) {
    if (memory_.text.isEmpty() || atTail_) return ViewerAction::None;
    if (forward) {
        if (Loading()) return ViewerAction::None;
        forward_ = true;
        return Search(memory_.text, highlighted_ < 0 ? 0 : highlighted_ + 1, true);
    }
    if (highlighted_ < 1) return ViewerAction::None;
    forward_ = false;
    return Search(memory_.text, highlighted_ - 1, false);
}

ViewerAction ViewerState::SearchForward(const QString& text) {
    if (text.isEmpty()) return ViewerAction::None;
    memory_.text = text;
    if (view_ == ViewerView::Text) forward_ = true;
    // The top row itself is included, so a match there is found first.
    return Search(text, top_, true);
}

ViewerAction ViewerState::SearchBackward(const QString& text) {
    if (text.isEmpty()) return ViewerAction::None;
    memory_.text = text;
    forward_ = false;
    // Starts just above the page; at top row 0 this gives -1, which Search reports as not found
    // without asking the model.
    return Search(text, top_ - 1, false);
}

ViewerAction ViewerState::Search(const QString& text, int64_t from, bool forward) {
    int64_t hit = -1;
    // Also covers repeating a search past the last searchable row, which ends as not found.
    if (model_ && from >= 0 && from < SearchableRows()) {
        hit = finder_ ? finder_(text, from, forward) : model_->Find(text, from, forward);
    }
    // Must be tested before hit < 0, since the cancel value is negative too: a stopped search
    // keeps the old highlight and shows no message.
    if (hit == kSearchCancelled) return ViewerAction::Redraw;
    if (hit < 0) {
        highlighted_ = -1;
        notFound_ = true;
        return ViewerAction::Redraw;
    }
    highlighted_ = hit;
    // The hit goes to the top of the page unless it lies in the last page: with a last top of 977,
    // a hit at 990 shows 13 rows below the top.
    top_ = std::min(hit, LastTop());
    notFound_ = false;
    return ViewerAction::Redraw;
}

int64_t ViewerState::JumpCurrent() const { return view_ == ViewerView::Text ? TopLine() : top_; }

// In the text view the line number of the last row known, which grows during a load; in the dump
// the index of the last row.
int64_t ViewerState::JumpMaximum() const {
    if (!model_) return 0;
    const int64_t n = model_->RowCount();
    if (view_ != ViewerView::Text) return std::max<int64_t>(0, n - 1);
    auto rows = model_->Rows(n - 1, 1);
    return rows.empty() ? 0 : rows[0].line;
}

ViewerAction ViewerState::Jump(int64_t answer) {
    if (answer < 0 || !model_) return ViewerAction::None;
    atTail_ = false;
    int64_t index;
    if (view_ == ViewerView::Text) {
        index = model_->FirstRowOfLine(answer + 1);
        if (index < 0 && answer >= 1) {
            // A line beyond the last one read goes to the last page, not back to the first.
            top_ = LastTop();
            return ViewerAction::Redraw;
        }
        // Answer 0 with no first line read yet goes to the top.
        if (index < 0) index = 0;
        index = std::min(index, LastTop());
    } else {
        index = std::min(answer, LastTop());
    }
    top_ = index < 1 ? 0 : index - 1;
    return ViewerAction::Redraw;
}
