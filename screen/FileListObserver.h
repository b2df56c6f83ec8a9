#pragma once
// What the file list and the directory change ask of the screen frame around them: the fields
// of the information panel and the status line. The frame implements it.
#include <QString>

class FileListObserver {
public:
    virtual ~FileListObserver() = default;
    // Path, volume label and free space (after the current path changed).
    virtual void ShowPathFields() = 0;
    // File total and count, tag total and count (after a read).
    virtual void ShowTotals() = 0;
    // Tag total and count (after tags changed).
    virtual void ShowTagTotals() = 0;
    // Name, size, date, time and attributes of entry `index` (the cursor was placed).
    virtual void ShowFileFields(int index) = 0;
    // The values of an empty list: zero totals and the "****" file fields.
    virtual void ShowEmptyFields() = 0;
    // The mask field (the mask changed).
    virtual void ShowMask() = 0;
    // The status line: form 0 a message text, 1 the normal line with the page indicator
    // (FileList::CurrentPage() and PageCount()).
    virtual void StatusLine(const QString& text, int form) = 0;
};
