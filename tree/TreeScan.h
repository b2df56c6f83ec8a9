#pragma once
// Building a volume's directory tree by walking it. The walk stays on the volume it starts on:
// the mount points of other volumes are listed as directories without children, symbolic links
// to directories are listed and never followed, and a directory that cannot be read is listed
// without children and counted. Every directory of the volume is collected: a cap that ran
// out inside the first large directory would leave later top-level directories unreachable.
// kLimit only guards memory against a volume of millions of directories.
#include <QString>
#include <atomic>

#include "tree/TreeEntryList.h"

class FileSystem;

struct TreeScanRequest {
    QString mountPoint;  // the volume's root, "/" or a path without trailing "/"
    bool viewHidden = false;
    bool viewSystem = false;
    int limit = 4194304;
};

struct TreeScanResult {
    TreeEntryList list;
    int collected = 0;   // directories, the root not counted
    int unreadable = 0;  // directories listed without children because they could not be read
    bool limitReached = false;
    bool cancelled = false;
};

namespace TreeScan {
inline constexpr int kLimit = 4194304;

// The root line's path: the mount point with its trailing "/".
QString RootPath(const QString& mountPoint);

// Walks the volume. `cancel` is looked at before each directory; `progress` (when given)
// receives the running count of collected directories. Safe to run on any thread; every call
// goes through fs.
TreeScanResult Run(FileSystem& fs, const TreeScanRequest& request, const std::atomic<bool>& cancel,
                   std::atomic<int>* progress = nullptr);
}  // namespace TreeScan
