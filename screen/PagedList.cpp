/*
 * Each movement works out a target index from the cursor and, where needed, the shown page, and
 * hands it to SetActive, which does the drawing. If the target is on page_, just the old and new
 * items are redrawn; otherwise DrawPage repaints the list area first. The geometry is asked for
 * again in each method, so page_ has to be forgotten when the layout changes, or it would be
 * compared with pages of another size.
 */
#include "screen/PagedList.h"

#include <algorithm>

#include "grid/GlyphStrip.h"
#include "grid/Surface.h"
#include "grid/TextCells.h"

PagedList::PagedList(PagedListSource& source, Surface& surface,
                     std::function<ListGeometry()> geometry, std::function<Color()> back)
    : source_(source), surface_(surface), geometry_(std::move(geometry)), back_(std::move(back)) {}

int PagedList::PageCount() const { return geometry_().PageCount(source_.Count()); }

bool PagedList::OnShownPage(int index) const {
    if (page_ < 1) return false;
    const ListGeometry g = geometry_();
    return index >= g.FirstOfPage(page_) && index <= g.PerPage() * page_;
}

void PagedList::DrawPlain(int index) {
    const ListGeometry g = geometry_();
    const int origin = g.OriginOf(index), row = g.RowOf(index), width = g.EntryWidth();
    if (g.Columns() == 5) surface_.ClearCells(origin, row, width, 1);
    surface_.Locate(origin, row);
    surface_.PrintCells(PadCells(source_.Text(index, nullptr), width), back_(), source_.Fore(index),
                        width);
}

void PagedList::DrawHighlighted(int index, int offset) {
    const ListGeometry g = geometry_();
    const int origin = g.OriginOf(index), row = g.RowOf(index), width = g.EntryWidth();
    surface_.Locate(origin, row);
    surface_.PrintCells(PadCells(source_.Text(index, &offset), width), source_.Fore(index), back_(),
                        width);
}

void PagedList::DrawTagMark(int index) {
    const ListGeometry g = geometry_();
    const int origin = g.OriginOf(index), row = g.RowOf(index);
    if (source_.Tagged(index))
        surface_.PutGlyph(origin - 2, row, Glyph::TagMark, 2);
    else
        surface_.ClearCells(origin - 2, row, 2, 1);
}

void PagedList::SetActive(int index) {
    if (index == -1 || source_.Count() < 1) {
        active_ = -1;
        return;
    }
    const int n = source_.Count();
    index = std::clamp(index, 1, n);
    const ListGeometry g = geometry_();
    if (g.PageOf(index) == page_) {
        // After the item list has shrunk, active_ may lie beyond n, so the old item is redrawn
        // just when it still exists.
        if (active_ >= 1 && active_ <= n && OnShownPage(active_)) DrawPlain(active_);
    } else {
        DrawPage(g.PageOf(index));
    }
    // The bar comes after DrawPage, which paints the items plain. active_ changes later still, so
    // an onPage handler sees the previous cursor.
    DrawHighlighted(index, 0);
    active_ = index;
    if (onCursor) onCursor(index);
}

void PagedList::DrawPage(int page) {
    if (page == page_) return;
    const ListGeometry g = geometry_();
    const int n = source_.Count();
    // An empty list also ends as page 1: the area is cleared, the loop has nothing to draw and
    // onPage still runs.
    if (page > g.PageCount(n) || page < 1) page = 1;
    page_ = page;
    surface_.ClearCells(1, g.FirstRow(), g.Width() - 2, g.Lines());
    const int last = g.LastOfPage(page, n);
    for (int i = g.FirstOfPage(page); i <= last; ++i) {
        const int origin = g.OriginOf(i), row = g.RowOf(i);
        surface_.DrawText(origin, row, source_.Text(i, nullptr), source_.Fore(i), -1);
        if (source_.Tagged(i)) surface_.PutGlyph(origin - 2, row, Glyph::TagMark, 2);
    }
    if (onPage) onPage();
}

void PagedList::SetTag(int index, bool state) {
    if (!source_.SetTagged(index, state)) return;
    if (OnShownPage(index)) DrawTagMark(index);
}

bool PagedList::ToggleTag() {
    if (active_ < 1) return false;
    bool changed = false;
    if (source_.Taggable(active_)) {
        SetTag(active_, !source_.Tagged(active_));
        changed = true;
    }
    Down();
    return changed;
}

int PagedList::ShownOrCursorPage(const ListGeometry& g) const {
    // After ForgetPage page_ is -1, and the cursor's own page stands in for it.
    return page_ >= 1 ? page_ : g.PageOf(active_);
}

void PagedList::Down() {
    if (active_ < 1) return;
    if (active_ < source_.Count()) SetActive(active_ + 1);
}

void PagedList::Up() {
    if (active_ < 1) return;
    if (active_ >= 2) SetActive(active_ - 1);
}

void PagedList::Right() {
    if (active_ < 1) return;
    const ListGeometry g = geometry_();
    const int i = active_, n = source_.Count(), l = g.Lines(), p = g.PerPage();
    const int page = ShownOrCursorPage(g);
    // With 17 lines and 2 columns, Right on page 1 takes item 5 to 22. From 20 it would land on
    // 37, so it stops at 35, the first item of page 2, or at the last item if that comes sooner.
    if (p * page + 1 < i + l)
        SetActive(std::min(p * page + 1, n));
    else if (i + l <= n)
        SetActive(i + l);
}

void PagedList::Left() {
    if (active_ < 1) return;
    const ListGeometry g = geometry_();
    const int i = active_, l = g.Lines(), p = g.PerPage();
    const int page = ShownOrCursorPage(g);
    if (i - l <= 0) return;
    // On page 2 with 34 items a page, item 36 would go to 19, so it stops at 34, the end of page
    // 1.
    SetActive(i - l < p * (page - 1) ? p * (page - 1) : i - l);
}

void PagedList::NextPage() {
    if (active_ < 1) return;
    const ListGeometry g = geometry_();
    SetActive(std::min(g.PerPage() * ShownOrCursorPage(g) + 1, source_.Count()));
}

void PagedList::PreviousPage() {
    if (active_ < 1) return;
    const ListGeometry g = geometry_();
    // From page 1 the formula gives a value below 1, which the limit turns into the first item.
    SetActive(std::max(g.PerPage() * (ShownOrCursorPage(g) - 2) + 1, 1));
}

void PagedList::LastOfPage() {
    if (active_ < 1) return;
    const ListGeometry g = geometry_();
    SetActive(std::min(ShownOrCursorPage(g) * g.Lines() * g.Columns(), source_.Count()));
}

void PagedList::FirstOfPage() {
    if (active_ < 1) return;
    const ListGeometry g = geometry_();
    SetActive((ShownOrCursorPage(g) - 1) * g.Lines() * g.Columns() + 1);
}

void PagedList::Last() {
    if (active_ < 1) return;
    SetActive(source_.Count());
}

void PagedList::First() {
    if (active_ < 1) return;
    SetActive(1);
}
