#pragma once
// Where a paged list puts its items: lines per column, pages, column slots and text origins for
// a list W cells wide with C columns. The file list starts at row 7 and takes all rows but 8 of
// the screen; other lists (the archive view, hit lists) give their own first row and lines.
// Item indices are 1-based like the file table.
#include <cstdint>

class ListGeometry {
public:
    ListGeometry(int screenColumns, int screenRows, int columnCount);
    ListGeometry(int screenColumns, int firstRow, int lines, int columnCount);

    // Column count of the automatic mode for n entries on a screen of the given rows.
    static int AutoColumns(int entries, int screenRows);

    int Columns() const { return columns_; }
    int Lines() const { return lines_; }
    int PerPage() const { return lines_ * columns_; }
    int FirstRow() const { return firstRow_; }
    // The cells a page occupies: from column 1 to the frame on the right.
    int Width() const { return width_; }

    int PageOf(int index) const;
    int RowOf(int index) const;
    int SlotOf(int index) const;
    // First text column of a column slot; the tag mark takes the two cells left of it.
    int Origin(int slot) const;
    int OriginOf(int index) const { return Origin(SlotOf(index)); }
    int EntryWidth() const;
    // Column slots every `pitch` cells, each `entryWidth` cells wide (the archive view's own
    // spacing); 0 keeps the file list's.
    ListGeometry& WithSlots(int pitch, int entryWidth) {
        pitch_ = pitch;
        entryWidth_ = entryWidth;
        return *this;
    }
    // ceil(n / P); 0 for an empty list.
    int PageCount(int entries) const;
    int FirstOfPage(int page) const { return PerPage() * (page - 1) + 1; }
    int LastOfPage(int page, int entries) const;

private:
    int width_;
    int columns_;
    int lines_;
    int firstRow_ = 7;
    int pitch_ = 0;
    int entryWidth_ = 0;
};
