#pragma once
// What the viewer's state and renderer need of a view's content: rows by index, a count that
// grows while the file is read, and a search. Text and dump views each implement it.
#include <QString>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Result.h"

struct ViewRow {
    QString text;
    int64_t line = 0;       // 1-based file line (text view); 0 in the dump
    bool endsLine = false;  // the end-of-line mark follows the text
    bool eof = false;       // the "[EOF]" row
};

class ViewerModel {
  public:
    virtual ~ViewerModel() = default;
    // Rows known so far; with the "[EOF]" row once the whole file has been read.
    virtual int64_t RowCount() const = 0;
    virtual bool Loading() const = 0;
    // Rows a search may find (the "[EOF]" row never matches).
    virtual int64_t SearchableRows() const { return RowCount(); }
    // Rows [first, first + count) as far as they exist.
    virtual std::vector<ViewRow> Rows(int64_t first, int count) const = 0;
    // The first row from `from` towards the end (forward) or towards row 0 that contains the
    // text; -1 when none does or `stop` was set.
    virtual int64_t Find(const QString& text, int64_t from, bool forward,
                         const std::atomic<bool>* stop = nullptr) const = 0;
    // The first row of file line `line` (text view); -1 when there is none.
    virtual int64_t FirstRowOfLine(int64_t) const { return -1; }
    // Whether the last rows can be shown before the rows above them are counted (while
    // loading), and those rows: `count` rows ending `back` rows above the last one, "[EOF]"
    // included, their line numbers 0 (not known yet).
    virtual bool CanShowTail() const { return false; }
    virtual std::vector<ViewRow> TailRows(int64_t /*back*/, int /*count*/) const { return {}; }
    // A read error that ended the loading early (the rows read so far stay).
    virtual std::optional<Error> Failure() const = 0;
};
