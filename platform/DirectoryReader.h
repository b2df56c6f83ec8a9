#pragma once
// Fast listing of one directory: every entry with what the file list needs of it, read with one
// open directory and a stat relative to it per entry. Symbolic links show as what they point
// to; a broken link is a file.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/FileAttributes.h"
#include "platform/Result.h"

class FileSystem;

struct DirectoryItem {
    QString name;        // as shown; bytes that are not UTF-8 show as U+FFFD
    QByteArray rawName;  // the bytes on disk when they are not valid UTF-8, else empty
    uint32_t attributes = 0;  // Attr:: bits (platform/FileAttributes.h)
    uint64_t size = 0;   // 0 for directories
    int64_t mtimeMs = 0; // last write, milliseconds since the epoch (UTC)

    bool Has(uint32_t bit) const { return (attributes & bit) != 0; }
    bool IsDirectory() const { return Has(Attr::Directory); }
};

struct DirectoryReadOptions {
    bool includeDot = false;     // "." is never wanted by the list
    bool includeParent = true;   // ".."
    // Asked for entries known not to be directories before they are looked at further; false
    // drops the entry without a stat (the file mask).
    std::function<bool(const QString& name)> keepFile;
    // How many threads share the entries' stats; 0 chooses (DirectoryStatThreads). keepFile is
    // only ever called on the reading thread.
    int statThreads = 0;
};

// The threads a large directory's stats are shared between: both cores where there are two.
int DirectoryStatThreads();

// The directory's entries in the order the file system returns them (each stat relative to the
// open directory, a large directory's shared between threads; the stored DOS bits asked for
// only when the directory's file system can keep them); `path` as DecodePath
// gives it. Fails (errno in the error code, the system's text as message) when the directory
// cannot be opened or read. Every call goes through fs.
Result<std::vector<DirectoryItem>> ReadDirectoryItems(FileSystem& fs, const QString& path,
                                                      const DirectoryReadOptions& options = {});
// The same, handing each entry over as it is read rather than holding them all (the item may be
// moved from).
Result<void> ForEachDirectoryItem(FileSystem& fs, const QString& path,
                                  const DirectoryReadOptions& options,
                                  const std::function<void(DirectoryItem&)>& take);
