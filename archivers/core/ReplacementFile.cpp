/*
 * Holds a work file that takes over the target name in one rename. Create makes it, the caller
 * writes through fd(), and both commit variants end in CommitWithMode. The destructor reads fd_,
 * temporary_ and committed_ to decide what is left to close or remove.
 */
#include "archivers/core/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "archivers/core/CurrentUmask.h"

namespace arc {

ArcResult<ReplacementFile> ReplacementFile::Create(const std::string& target) {
    ReplacementFile f;
    f.target_ = target;
    const auto slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The same directory means the same file system, which rename needs: "out/a.zip" gives
    // "out/.a.zip.XXXXXX". mkostemp overwrites the X's in place, hence the writable buffer.
    std::string pattern = dir + "." + base + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    f.fd_ = mkostemp(buffer.data(), O_CLOEXEC);
    if (f.fd_ < 0) {
        const int err = errno;
        return Status::Fail(
            err == ENOSPC ? kErrorTmpBackSpace : kErrorTmpOpen,
            "Cannot create a work file beside " + target + ": " + std::strerror(err));
    }
    f.temporary_ = buffer.data();
    return f;
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      committed_(other.committed_) {
    // The emptied source must neither close the descriptor nor unlink the file that now belongs to
    // the new object.
    other.fd_ = -1;
    other.temporary_.clear();
}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

Status ReplacementFile::Commit() {
    struct stat old {};
    // With a umask of 022 a new file gets 0644.
    return CommitWithMode(stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                           : (0666 & ~CurrentUmask()));
}

Status ReplacementFile::CommitExecutable() { return CommitWithMode(0777 & ~CurrentUmask()); }

Status ReplacementFile::CommitWithMode(mode_t mode) {
    // mkostemp creates the file with mode 0600, so the mode is set explicitly. Syncing before the
    // rename keeps a crash from leaving the target name on unwritten data.
    if (fchmod(fd_, mode) != 0 || fsync(fd_) != 0) {
        return Status::Fail(errno == ENOSPC ? kErrorTmpBackSpace : kErrorTmpBack,
                            target_ + ": " + std::strerror(errno));
    }
    close(fd_);
    fd_ = -1;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        return Status::Fail(kErrorTmpBack, target_ + ": " + std::strerror(errno));
    }
    // Set only after the rename succeeded; until then the destructor still removes the work file.
    committed_ = true;
    return Status::Ok();
}

}  // namespace arc
