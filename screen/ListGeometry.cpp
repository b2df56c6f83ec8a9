/*
 * Turns a 1-based item index into its page, column slot and screen cell. Items run down a column
 * of lines_ rows, then into the next slot, then onto the next page, so PageOf, RowOf and SlotOf
 * first take 1 off the index. With 17 lines and 3 columns, item 40 is on page 1, in slot 2, at row
 * FirstRow() + 5.
 */
#include "screen/ListGeometry.h"

#include <algorithm>

ListGeometry::ListGeometry(int screenColumns, int screenRows, int columnCount)
    : ListGeometry(screenColumns, 7, screenRows - 8, columnCount) {}

ListGeometry::ListGeometry(int screenColumns, int firstRow, int lines, int columnCount)
    : width_(screenColumns), columns_(columnCount), lines_(std::max(lines, 1)), firstRow_(firstRow) {
    // A hand-edited setting outside 1, 2, 3, 5 is shown as the nearest mode below it.
    if (columns_ < 1) columns_ = 1;
    if (columns_ == 4) columns_ = 3;
    if (columns_ > 5) columns_ = 5;
}

int ListGeometry::AutoColumns(int entries, int screenRows) {
    const int lines = std::max(screenRows - 8, 1);
    // On 25 rows a column has 17 lines: up to 17 entries give one column, 34 two, 51 three, and 52
    // go straight to five.
    if (entries <= lines) return 1;
    if (entries <= 2 * lines) return 2;
    if (entries <= 3 * lines) return 3;
    return 5;
}

int ListGeometry::PageOf(int index) const { return (index - 1) / PerPage() + 1; }

int ListGeometry::RowOf(int index) const { return FirstRow() + (index - 1) % lines_; }

int ListGeometry::SlotOf(int index) const { return ((index - 1) / lines_) % columns_; }

int ListGeometry::Origin(int slot) const {
    if (pitch_ > 0) return 3 + slot * pitch_;
    switch (columns_) {
        case 1: return 3;
        // At 80 cells two slots start at 3 and 42, three at 3, 30 and 57.
        case 2: return 3 + slot * (width_ / 2 - 1);
        case 3: return 3 + slot * ((width_ - 2) / 3 + 1);
        default: return 3 + slot * ((width_ - 2) / 5);
    }
}

int ListGeometry::EntryWidth() const {
    if (entryWidth_ > 0) return entryWidth_;
    switch (columns_) {
        case 1: return width_ - 5;
        case 2: return width_ / 2 - 4;
        case 3: return width_ / 3 - 5;
        default: return (width_ - 2) / 5 - 2;
    }
}

int ListGeometry::PageCount(int entries) const {
    if (entries <= 0) return 0;
    return (entries + PerPage() - 1) / PerPage();
}

int ListGeometry::LastOfPage(int page, int entries) const {
    return std::min(PerPage() * page, entries);
}
