#pragma once
// The file list on the text screen: the file table on the paged-list engine (pages of one, two,
// three or five columns, the cursor bar, tag marks), with the file list's own tag rules, entry
// texts and colours and the name scroll of the cursor entry. Indices are 1-based like the file
// table.
#include <QString>
#include <cstdint>
#include <memory>

#include "grid/Color.h"
#include "screen/FileEntry.h"
#include "screen/ListGeometry.h"

class FileListObserver;
class PagedList;
class FileTable;
class TextScreen;
struct Settings;

class FileList {
public:
    FileList(FileTable& table, TextScreen& screen, Settings& settings);
    ~FileList();

    void SetObserver(FileListObserver* observer) { observer_ = observer; }
    FileListObserver* Observer() const { return observer_; }
    FileTable& Table() { return table_; }

    // The cursor. Setting it places the cursor (limited to 1..N) and draws what that needs;
    // -1 removes it without drawing.
    int ActiveFile() const;
    void SetActiveFile(int index);
    // Draws page p (1 when beyond the last); nothing when it is already shown.
    void DrawPage(int page);
    // Forgets the drawn page (after a read), so the next placement draws one.
    void ForgetPage();
    // Page now drawn, -1 for none; number of pages (0 for an empty list).
    int CurrentPage() const;
    int PageCount();
    // Sum of the sizes of the tagged entries; 0 while no page is shown.
    uint64_t TaggedSize() const;

    // Tags. SetTag draws or clears the mark when the entry is on the shown page; the totals are
    // redrawn separately by ShowTagTotals after a series of changes.
    void SetTag(int index, bool state);
    void ShowTagTotals();
    // Space: flips the cursor entry's tag (not for ".."), redraws the totals, moves down.
    void ToggleTag();
    // Home: tag all / untag all, alternating.
    void TagAll();
    // Shift+Home.
    void ReverseTags();

    // Cursor movements; nothing happens without a cursor.
    void CursorDown();
    void CursorUp();
    void CursorRight();
    void CursorLeft();
    void NextPage();
    void PreviousPage();
    void LastOfPage();
    void FirstOfPage();
    void LastEntry();
    void FirstEntry();

    // Scrolls the cursor entry's name by one cell (d = +1 or -1).
    void ScrollName(int index, int d);
    // 1, 2, 3 or 5 columns, or 9 for the automatic count.
    void SetColumnMode(int mode);
    int EntryWidth();
    // The layout in force (recomputing the automatic column count).
    ListGeometry Geometry();

    // The text of an entry for the current layout; `offset` is the name offset, limited in
    // place so that the name's end is the last thing shown.
    QString EntryText(int index, int* offset = nullptr);
    Color EntryColor(const FileEntry& entry) const;

    // The entry text for any layout (tests, tool tips).
    struct Format {
        int screenColumns = 80;
        int columns = 2;
        bool japanese = true;
        bool comma = false;
    };
    static QString FormatEntry(const FileEntry& entry, const Format& format, int* offset = nullptr);

private:
    class Items;
    void UpdateColumns();

    FileTable& table_;
    TextScreen& screen_;
    Settings& settings_;
    FileListObserver* observer_ = nullptr;
    std::unique_ptr<Items> items_;
    std::unique_ptr<PagedList> pages_;
    int scrolled_ = -1;  // the entry the name offset belongs to
    int offset_ = 0;
};
