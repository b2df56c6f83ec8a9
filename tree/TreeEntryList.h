#pragma once
// The entries of one directory tree: line 0 is the volume's root (its mount point with a
// trailing "/"), every other line one directory, in pre-order with the children of a directory
// in ascending code-unit order of their names. Each entry has a depth: the number of "/" in
// its path after the mount point.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/Result.h"

struct TreeEntry {
    int depth = 0;
    QString path;  // as DecodePath gives it; the root keeps its trailing "/"
};

// How a line is drawn in front of its name: one mark per level, two cells each.
enum class TreeMark { Blank, Vertical, Tee, Corner };

struct TreeDisplayLine {
    std::vector<TreeMark> marks;  // empty for the root line
    QString name;                 // the root path, or the last component of the path
};

class TreeEntryList {
  public:
    TreeEntryList() = default;
    explicit TreeEntryList(std::vector<TreeEntry> entries);

    // What a cache file's lines could be turned into: the entries read up to a line that is not
    // "depth blank path", and that line's number (1-based, 0 when every line was good).
    struct Parsed {
        std::vector<TreeEntry> entries;
        int badLine = 0;
        QString badText;
    };
    // Empty lines are skipped; every other line is taken as it stands: at least two decimal
    // digits, one blank, a path.
    static Parsed ParseLines(const QStringList& lines);
    // "00 /media/usb/", "01 /media/usb/docs", ...: the depth in at least two digits.
    QStringList Lines() const;
    static QString LineOf(const TreeEntry& entry);

    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    const TreeEntry& At(int index) const { return entries_[static_cast<size_t>(index)]; }
    const std::vector<TreeEntry>& Entries() const { return entries_; }
    const std::vector<TreeDisplayLine>& Display() const { return display_; }

    // The first entry whose path equals the text exactly, or -1.
    int IndexOf(const QString& path) const;
    // The entry's parent (the nearest earlier entry of a smaller depth), or -1 for the root.
    int ParentOf(int index) const;
    // The next entry after `from` whose name begins with the letter (without regard to case),
    // or -1; no wrap-around.
    int FindInitial(int from, QChar letter) const;

    // The tree as text for the clipboard: each display line followed by CR LF, the marks as
    // text (full-width forms when `japanese`).
    QString ClipboardText(bool japanese) const;

    // The last component of a path ("/" alone stays "/").
    static QString NameOf(const QString& path);

  private:
    void BuildDisplay();

    std::vector<TreeEntry> entries_;
    std::vector<TreeDisplayLine> display_;
};
