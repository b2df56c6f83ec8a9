#pragma once
// The file table: the entries of the current directory that every command works on, read with
// the file mask and the hidden/system filters, sorted directories first by the sort order.
// Entry indices are 1-based: entries 1 to FileCount().
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "screen/FileEntry.h"
#include "screen/FileRecords.h"

class SortOrderList;
class FileSystem;

class FileTable {
public:
  // Directories are read through fs.
  explicit FileTable(FileSystem& fs) : fs_(&fs) {}

  struct ReadOptions {
      QString sortOrder = QStringLiteral("n");  // current order; "X" asks sortOrders
      bool viewHidden = false;
      bool viewSystem = false;
      bool driveRoot = false;  // a drive root lists no ".."
      const SortOrderList* sortOrders = nullptr;
    };

    // The current directory as DecodePath gives it: a name that is not UTF-8 keeps its bytes as
    // lone surrogates, so show it through DisplayPath.
    const QString& GetCurDir() const { return curDir_; }
    void SetCurDir(const QString& path) { curDir_ = path; }
    const QString& MaskFile() const { return mask_; }
    void SetMaskFile(const QString& mask);

    // What a read needs, copied so that the listing can run on another thread.
    struct ReadRequest {
        QString directory;
        QStringList patterns;
        QString order;  // "X" already resolved
        bool viewHidden = false;
        bool viewSystem = false;
        bool driveRoot = false;
        int statThreads = 0;  // threads sharing the stats; 0 chooses
        FileSystem* files = nullptr;  // the table's, set by Request
    };
    // What a read found.
    struct ReadResult {
        FileRecords entries;  // in list order
        uint64_t totalSize = 0;
        bool failed = false;
        QString error;  // the system's text when failed
        QString order;
    };

    // Fills the table from the current path; FileCount(), or -1 when it cannot be read (the
    // system's text is then in ReadError()). The same as Install(List(Request(options))).
    int ReadDirectory(const ReadOptions& options);
    // The read of the current path with these options.
    ReadRequest Request(const ReadOptions& options) const;
    // Lists and sorts. It touches nothing but its argument, so it may run on any thread.
    static ReadResult List(const ReadRequest& request);
    // Makes a read's result the table's contents: FileCount(), or -1 for a failed read.
    int Install(ReadResult result);
    // Empties the table (a read that has not happened yet).
    void Clear();

    int FileCount() const { return static_cast<int>(entries_.Size()); }
    int MarkFileCount() const { return markCount_; }
    bool AnyTagged() const { return markCount_ > 0; }
    // Index of the first entry whose file name equals the text without regard to case, or -1.
    // A name with bytes that are not UTF-8 is found by its PathName first.
    int FindEntry(const QString& fileName) const;
    uint64_t TaggedSize() const;
    uint64_t TotalSize() const { return totalSize_; }
    const QString& ReadError() const { return readError_; }
    // The order the last read sorted by ("X" resolved through the per-directory orders).
    const QString& UsedSortOrder() const { return usedOrder_; }
    bool AllTagged() const { return allTagged_; }
    void SetAllTagged(bool state) { allTagged_ = state; }

    // The table holds its entries packed (see FileRecords): an entry comes out as a value.
    FileEntry Entry(int index) const { return entries_.At(static_cast<size_t>(index - 1)); }
    // Whether an entry is tagged, without making its FileEntry.
    bool Tagged(int index) const { return entries_.Tag(static_cast<size_t>(index - 1)); }
    // Sets an entry's tag; false when the index is outside 1..FileCount().
    bool SetTag(int index, bool state);
    // Full path of an entry, built from PathName (see GetCurDir); NativePathOf is its bytes.
    QString PathOf(int index) const;
    QByteArray NativePathOf(int index) const;

    // The name and extension of a file name, split at its last ".".
    static void SplitName(const QString& fileName, QString& name, QString& extension);
    // The sort key of an entry for an order letter (upper or lower case), with the widest name
    // and extension of the read in cells.
    static QString SortKey(const FileEntry& entry, QChar order, int nameWidth, int extWidth);
    // Whether a name passes a mask of one or more ";"-separated patterns.
    static bool MatchesMask(const QString& name, const QStringList& patterns);

private:
  FileSystem* fs_;
  QString curDir_;
  QString mask_ = QStringLiteral("*.*");
  QStringList patterns_{QStringLiteral("*.*")};
  FileRecords entries_;
  int markCount_ = 0;
  uint64_t totalSize_ = 0;
  QString readError_;
  QString usedOrder_;
  bool allTagged_ = false;
};
