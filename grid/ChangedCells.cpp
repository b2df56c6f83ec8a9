/*
 * Compares each new screen with the copy kept from the previous one, then replaces the copy.
 */
#include "grid/ChangedCells.h"

#include <algorithm>

ChangedCells::Changes ChangedCells::Take(const std::vector<Cell>& cells, int columns, int rows) {
    Changes changes;
    // Columns are checked too: 80x25 and 100x20 both hold 2000 cells but break rows differently.
    if (shown_.size() != cells.size() || columns != columns_) {
        changes.whole = true;
        Reset(cells, columns);
        return changes;
    }
    for (int r = 0; r < rows; ++r) {
        const size_t start = static_cast<size_t>(r) * columns;
        int first = -1, last = -1;
        for (int c = 0; c < columns; ++c) {
            if (!(cells[start + c] == shown_[start + c])) {
                if (first < 0) first = c;
                last = c;
            }
        }
        // Changes at columns 0 and 5 of 80 give one span, 0 to 6, unchanged cells between
        // included.
        if (first >= 0)
            changes.spans.push_back({r, std::max(0, first - 1), std::min(columns - 1, last + 1)});
    }
    shown_ = cells;
    return changes;
}

void ChangedCells::Reset(const std::vector<Cell>& cells, int columns) {
    shown_ = cells;
    columns_ = columns;
}
