#pragma once
// A paged list on the text screen: items in one to five columns and pages, the cursor bar, tag
// marks and the scrolled text of the cursor item. What the items are comes from a source and
// where they go from a geometry, so every list with the file list's keys (the file list, the
// archive view, a list of hits) shares this one engine. Indices are 1-based; only one page is
// ever drawn, and moving the cursor within it redraws two items.
#include <QString>
#include <functional>

#include "grid/Color.h"
#include "screen/ListGeometry.h"

class Surface;

class PagedListSource {
  public:
    virtual ~PagedListSource() = default;
    virtual int Count() const = 0;
    // The item's text in the layout in force; `offset` (may be null) is the scroll offset of the
    // cursor item's text, limited in place.
    virtual QString Text(int index, int* offset) = 0;
    virtual Color Fore(int index) const = 0;
    virtual bool Tagged(int index) const = 0;
    // Sets the tag; false when nothing changed.
    virtual bool SetTagged(int index, bool state) = 0;
    // Whether Space may tag the item (the parent entry may not).
    virtual bool Taggable(int) const { return true; }
};

class PagedList {
  public:
    // `geometry` gives the layout in force each time it is needed, `back` the background colour.
    PagedList(PagedListSource& source, Surface& surface, std::function<ListGeometry()> geometry,
              std::function<Color()> back);

    // The cursor. Setting it places the cursor (limited to 1..N) and draws what that needs;
    // -1 removes it without drawing.
    int Active() const { return active_; }
    void SetActive(int index);
    // Draws page p (1 when beyond the last); nothing when it is already shown.
    void DrawPage(int page);
    // Forgets the drawn page (after a new item list, a new layout): the next placement draws.
    void ForgetPage() { page_ = -1; }
    int CurrentPage() const { return page_; }
    int PageCount() const;
    bool OnShownPage(int index) const;

    // Sets a tag and draws or clears its mark when the item is on the shown page.
    void SetTag(int index, bool state);
    // Space: flips the cursor item's tag (when it may be tagged) and moves down; true when a tag
    // changed.
    bool ToggleTag();

    // Cursor movements; nothing happens without a cursor.
    void Down();
    void Up();
    void Right();
    void Left();
    void NextPage();
    void PreviousPage();
    void LastOfPage();
    void FirstOfPage();
    void Last();
    void First();

    // Draws an item plain, or as the cursor bar with its text scrolled by `offset`.
    void DrawPlain(int index);
    void DrawHighlighted(int index, int offset);

    // After the cursor was placed (on its index), and after a page was drawn.
    std::function<void(int)> onCursor;
    std::function<void()> onPage;

  private:
    void DrawTagMark(int index);
    int ShownOrCursorPage(const ListGeometry& g) const;

    PagedListSource& source_;
    Surface& surface_;
    std::function<ListGeometry()> geometry_;
    std::function<Color()> back_;
    int active_ = -1;
    int page_ = -1;
};
