#pragma once
// The changed-cell comparison every front end shares: it keeps the cells last shown and, given
// the newly composed screen, names the spans of each row that differ. A front end repaints only
// those (pixels in the window, escape sequences in a terminal).
#include <vector>

#include "grid/Surface.h"

struct CellSpan {
    int row = 0;
    int first = 0;  // columns, both included
    int last = 0;
    bool operator==(const CellSpan&) const = default;
};

class ChangedCells {
  public:
    struct Changes {
        bool whole = false;           // nothing was shown yet or the size changed: repaint all
        std::vector<CellSpan> spans;  // otherwise the changed spans, one per row at most
    };

    // Compares `cells` (columns x rows, row by row) with the cells last shown, takes them as
    // shown and says what changed. A span is widened by a cell on each side, so that a wide
    // character cut by its edge is repainted whole.
    Changes Take(const std::vector<Cell>& cells, int columns, int rows);
    // Takes the cells as shown without comparing (a full repaint).
    void Reset(const std::vector<Cell>& cells, int columns);
    // Forgets what was shown: the next Take reports the whole screen.
    void Forget() { shown_.clear(); }
    bool Empty() const { return shown_.empty(); }
    const std::vector<Cell>& Shown() const { return shown_; }
    const Cell& At(int column, int row) const { return shown_[static_cast<size_t>(row) * columns_ + column]; }

  private:
    std::vector<Cell> shown_;
    int columns_ = 0;
};
