#pragma once
// The viewer's state and what its keys do, apart from any screen: which view is shown, the top
// row, the highlighted search hit, the tab width and the Tab toggle. The box around it asks
// the user (search text, line number, help) when an action says so, then reports the answer.
#include <QString>
#include <cstdint>
#include <functional>

#include "viewer/ViewerModel.h"

// The last search text: one for the whole run, shared by every viewer.
struct ViewerSearchMemory {
    QString text;
};

namespace ViewerView {
enum : int { Closed = 0, Text = 1, Dump = 2, Picture = 3, PngPicture = 4, QtPicture = 5 };
// The first view of a file, and the one Tab returns to: pictures by extension, else text.
int ForExtension(const QString& upperExtension);
// The upper-case text after the last period of the name ("" when there is none).
QString Extension(const QString& fileName);
}  // namespace ViewerView

enum class ViewerAction {
    None,
    Redraw,             // draw the page (and status) again
    Status,             // only the status and the tab digit changed
    Close,              // leave the viewer
    LoadView,           // show View(): make its model (text with TabWidth(), dump) or picture
    AskSearchForward,   // input box, then SearchForward(answer)
    AskSearchBackward,  // input box, then SearchBackward(answer)
    AskJump,            // jump box with JumpCurrent()/JumpMaximum(), then Jump(answer)
    ShowHelp,
    Edit,  // open the editor at TopLine(), then close
};

class ViewerState {
  public:
    ViewerState(int screenRows, int view, int tabWidth, QString extension,
                ViewerSearchMemory& memory);

    // Windows virtual-key code and shift bits (1 Shift, 2 Ctrl, 4 Alt).
    ViewerAction KeyDown(int keyCode, int shift);
    // The model of the text or dump view once it is made (null for pictures).
    void SetModel(const ViewerModel* model);
    // Runs a search of the model; kSearchCancelled when the user stopped it. Without one the
    // model is searched here.
    static constexpr int64_t kSearchCancelled = -2;
    using Finder = std::function<int64_t(const QString& text, int64_t from, bool forward)>;
    void SetFinder(Finder finder) { finder_ = std::move(finder); }
    // The load of the current view has ended: a deferred search is asked for now.
    ViewerAction LoadFinished();

    ViewerAction SearchForward(const QString& text);  // empty: cancelled
    ViewerAction SearchBackward(const QString& text);
    ViewerAction Jump(int64_t answer);  // -1: cancelled
    int64_t JumpCurrent() const;
    int64_t JumpMaximum() const;

    int View() const { return view_; }
    int64_t TopRow() const { return top_; }
    int64_t Highlighted() const { return highlighted_; }
    int TabWidth() const { return tab_; }
    bool Toggle() const { return toggle_; }
    bool Forward() const { return forward_; }
    bool SearchDeferred() const { return deferred_; }
    // The search just made found nothing: the page shows the message until the next key.
    bool NotFound() const { return notFound_; }
    int PageRows() const { return pageRows_; }
    // The screen has `screenRows` rows now; the top row stays unless the last page would then
    // no longer be full.
    void SetPageRows(int screenRows);
    // Puts `row` at the top of the page, as far as the rows known allow.
    void ShowRow(int64_t row);
    int64_t LastTop() const;
    int64_t TopLine() const;
    // End pressed while the text is still being indexed: the page shows the file's last rows,
    // read from its end, `TailBack()` rows up from the last page; row numbers follow once the
    // index reaches the end.
    bool AtTail() const { return atTail_; }
    int64_t TailBack() const { return tailBack_; }
    const QString& LastSearch() const { return memory_.text; }

  private:
    bool Loading() const;
    ViewerAction Move(int keyCode);
    ViewerAction SwitchView();
    ViewerAction Again(bool forward);
    ViewerAction Search(const QString& text, int64_t from, bool forward);
    int64_t SearchableRows() const;
    ViewerAction MoveAtTail(int keyCode);
    void SettleTail();

    int pageRows_;
    int view_;
    int tab_;
    QString extension_;
    ViewerSearchMemory& memory_;
    const ViewerModel* model_ = nullptr;
    int64_t top_ = 0;
    int64_t highlighted_ = -1;
    bool forward_ = false;
    bool toggle_ = false;
    bool deferred_ = false;
    bool notFound_ = false;
    bool atTail_ = false;
    int64_t tailBack_ = 0;
    Finder finder_;
};
