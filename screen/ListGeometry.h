#pragma once
// Where the file list puts its entries: lines per column, pages, column slots and text origins
// for a screen of W by H cells and C columns. Entry indices are 1-based like the file table.
#include <cstdint>

class ListGeometry {
public:
    ListGeometry(int screenColumns, int screenRows, int columnCount);

    // Column count of the automatic mode for n entries on a screen of the given rows.
    static int AutoColumns(int entries, int screenRows);

    int Columns() const { return columns_; }
    int Lines() const { return lines_; }
    int PerPage() const { return lines_ * columns_; }
    int FirstRow() const { return 7; }

    int PageOf(int index) const;
    int RowOf(int index) const;
    int SlotOf(int index) const;
    // First text column of a column slot; the tag mark takes the two cells left of it.
    int Origin(int slot) const;
    int OriginOf(int index) const { return Origin(SlotOf(index)); }
    int EntryWidth() const;
    // ceil(n / P); 0 for an empty list.
    int PageCount(int entries) const;
    int FirstOfPage(int page) const { return PerPage() * (page - 1) + 1; }
    int LastOfPage(int page, int entries) const;

private:
    int width_;
    int columns_;
    int lines_;
};
