#pragma once
// A new file written beside its final name and renamed over it only by Commit; without a
// Commit the partial file is removed and whatever stood at the final name is untouched.
#include <sys/types.h>

#include <string>

#include "archivers/core/ArcStatus.h"

namespace arc {

class ReplacementFile {
  public:
    static ArcResult<ReplacementFile> Create(const std::string& target);
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ReplacementFile(const ReplacementFile&) = delete;
    ~ReplacementFile();

    int fd() const { return fd_; }
    const std::string& temporaryPath() const { return temporary_; }
    // Flushes the file to disk, gives it the old file's permissions (or the usual ones for a new
    // file) and renames it over the target.
    Status Commit();
    // As Commit, but the file becomes executable for whoever the file-creation mask allows.
    Status CommitExecutable();

  private:
    ReplacementFile() = default;
    Status CommitWithMode(mode_t mode);
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace arc
