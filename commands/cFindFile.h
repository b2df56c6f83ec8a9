#pragma once
// The file search: walks a directory tree depth first from SearchPath and reports every file
// whose name matches SearchFile. It stays on the start directory's volume, never enters a
// directory through a symbolic link (so links cannot lead it round in circles) and passes over
// directories it cannot read. Search runs on whatever thread calls it; FindJob runs it on a
// worker thread.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

class FileSystem;

struct FindHit {
    QString fileName;
    QString directory;  // with a trailing "/"
    uint64_t size = 0;
    QString time;        // last write, local time, "yyyy/mm/dd hh:nn:ss"
    QString attributes;  // five letters "RHSAD" with "-" for each absent one
};

class cFindFile {
  public:
    // Every call of the walk goes through fs.
    explicit cFindFile(FileSystem& fs) : fs_(fs) {}

    static constexpr int kMaxDirectories = 65535;

    // Blanks around it are dropped and a trailing "/" is added.
    void SetSearchPath(const QString& path);
    const QString& SearchPath() const { return searchPath_; }

    QString SearchFile;  // wildcard patterns, ";" between several
    bool SearchSystem = false;
    bool SearchHidden = false;
    std::atomic<bool> SearchCancel{false};

    // A directory is about to be searched (the start directory first), with a trailing "/".
    std::function<void(const QString& path)> Searching;
    // A matching file was found.
    std::function<void(const FindHit& hit)> Find;

    // Runs the search; returns when it is over or SearchCancel was set.
    void Search();

    int DirectoryCount() const { return directoryCount_; }
    // More directories than kMaxDirectories: the search stopped entering further ones.
    bool LimitReached() const { return limitReached_; }

  private:
    struct Walk;

    FileSystem& fs_;
    QString searchPath_;
    int directoryCount_ = 0;
    bool limitReached_ = false;
};
