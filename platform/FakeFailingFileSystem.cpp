/*
 * Wraps a real file system and makes chosen calls fail, run out of space, cross volumes or lose
 * entries. Each call checks its rules against the path the caller used; only then is that path
 * translated by Real and passed to real_. Descriptors are remembered in open_ with the caller's
 * path, so that calls on a descriptor can be matched by path too. Rules, budgets, aliases and
 * open_ are shared under mutex_, which the helpers take for themselves. A simulated failure sets
 * errno and is counted, and the real call is not made.
 */
#include "platform/FakeFailingFileSystem.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/FileTransfer.h"

namespace {

// True for dir itself and for what lies below it. The character after the prefix must be a slash,
// so "/a/b" is under "/a" but "/ab" is not; a dir such as "/" already ends in one.
bool Under(const QByteArray& path, const QByteArray& dir) {
    return path == dir || (path.startsWith(dir) && path.size() > dir.size() &&
                           (dir.endsWith('/') || path[dir.size()] == '/'));
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/" and "a" gives ".".
QByteArray DirOf(const QByteArray& path) {
    const int slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

}  // namespace

// calls is a mask of call kinds, and path covers everything below it. A match does not use the
// rule up. Where several rules match, the one added first supplies the errno.
void FakeFailingFileSystem::Fail(unsigned calls, const QByteArray& path, int err) {
    std::lock_guard lock(mutex_);
    rules_.append(Rule{calls, path, err});
}

// bytes is a budget that successful writes draw down. Removing or truncating files does not give
// any of it back.
void FakeFailingFileSystem::LimitSpace(const QByteArray& dir, qint64 bytes) {
    std::lock_guard lock(mutex_);
    spaces_.append(Space{dir, bytes});
}

// Puts dir and everything below it on a volume of its own for renames and links; device numbers
// from the stat calls stay the real ones.
void FakeFailingFileSystem::SeparateVolume(const QByteArray& dir) {
    std::lock_guard lock(mutex_);
    volumes_.append(dir);
}

// The path must be spelled as the listed directory plus a name, because RemoveVanishing compares
// the directory part as text.
void FakeFailingFileSystem::VanishAfterListing(const QByteArray& path) {
    std::lock_guard lock(mutex_);
    vanishing_.append(path);
}

// Counts simulated failures only; errors from the real file system are not included.
int FakeFailingFileSystem::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

void FakeFailingFileSystem::ShowAt(const QByteArray& at, const QByteArray& dir) {
    // The engine may ask by the resolved form of the name as well.
    const QByteArray resolved = CanonicalPath(at);
    std::lock_guard lock(mutex_);
    aliases_.append({at, dir});
    if (resolved != at) aliases_.append({resolved, dir});
}

// Replaces the shown prefix with the real one: with "/mnt/x" shown from "/tmp/d", "/mnt/x/a"
// becomes "/tmp/d/a". The first matching alias wins and its result is not translated again.
QByteArray FakeFailingFileSystem::Real(const char* path) {
    const QByteArray given(path);
    std::lock_guard lock(mutex_);
    for (const auto& [at, dir] : aliases_)
        if (Under(given, at)) return dir + given.mid(at.size());
    return given;
}

// On true, errno is already set and the failure counted, so the caller has only to return its
// error value. Asking counts, so a call should ask once for each path it touches.
bool FakeFailingFileSystem::Fails(unsigned call, const QByteArray& path) {
    std::lock_guard lock(mutex_);
    for (const Rule& rule : rules_) {
        if (!(rule.calls & call) || !Under(path, rule.path)) continue;
        ++failures_;
        errno = rule.err;
        return true;
    }
    return false;
}

// A descriptor that is not in open_ has an empty path, so rules for a named path do not match it.
bool FakeFailingFileSystem::FailsOn(unsigned call, int fd) { return Fails(call, PathOf(fd)); }

// A move crosses when exactly one end lies in a volume. With "/mnt/v" separate, "/mnt/v/a" to
// "/home/a" fails with EXDEV, while a move to "/mnt/v/b" passes.
bool FakeFailingFileSystem::Crosses(const char* from, const char* to) {
    std::lock_guard lock(mutex_);
    for (const QByteArray& volume : volumes_) {
        if (Under(from, volume) == Under(to, volume)) continue;
        ++failures_;
        errno = EXDEV;
        return true;
    }
    return false;
}

size_t FakeFailingFileSystem::Allowed(int fd, size_t size) {
    // PathOf locks mutex_ as well, so it is called before the lock is taken here.
    const QByteArray path = PathOf(fd);
    std::lock_guard lock(mutex_);
    for (const Space& space : spaces_) {
        if (!Under(path, space.dir)) continue;
        // The budget can fall below zero: two threads may both be let through before Took charges
        // either of them.
        if (space.left <= 0) {
            ++failures_;
            errno = ENOSPC;
            return 0;
        }
        // Cuts the request to what is left, giving a short write as a nearly full disk does: with
        // 10 bytes left, a write of 16 is cut to 10 and the next one fails with ENOSPC. Nested
        // limits all apply, so the smallest decides.
        size = size_t(std::min<qint64>(qint64(size), space.left));
    }
    return size;
}

// Charges the bytes really written, which may be fewer than Allowed granted, to every limit the
// file lies under.
void FakeFailingFileSystem::Took(int fd, qint64 bytes) {
    const QByteArray path = PathOf(fd);
    std::lock_guard lock(mutex_);
    for (Space& space : spaces_)
        if (Under(path, space.dir)) space.left -= bytes;
}

// Hands fd back unchanged, so it can wrap an open call directly. A failed open records nothing,
// and a reused number replaces its earlier path.
int FakeFailingFileSystem::Opened(int fd, const QByteArray& path) {
    if (fd >= 0) {
        std::lock_guard lock(mutex_);
        open_.insert(fd, path);
    }
    return fd;
}

QByteArray FakeFailingFileSystem::PathOf(int fd) {
    std::lock_guard lock(mutex_);
    return open_.value(fd);
}

// Builds the caller's view of an entry for rule matching. The slash is added only if missing, so
// "/" and "b" give "/b", not "//b".
QByteArray FakeFailingFileSystem::Child(int dirFd, const char* name) {
    QByteArray dir = PathOf(dirFd);
    if (!dir.endsWith('/')) dir += '/';
    return dir + name;
}

// On a simulated failure st is not filled in.
int FakeFailingFileSystem::Lstat(const char* path, struct stat* st) {
    return Fails(Looking, path) ? -1 : real_.Lstat(Real(path).constData(), st);
}

int FakeFailingFileSystem::Stat(const char* path, struct stat* st) {
    return Fails(Looking, path) ? -1 : real_.Stat(Real(path).constData(), st);
}

// Goes straight through: a Looking rule does not affect a stat on an open descriptor.
int FakeFailingFileSystem::Fstat(int fd, struct stat* st) { return real_.Fstat(fd, st); }

int FakeFailingFileSystem::StatAt(int dirFd, const char* name, int flags, unsigned mask,
                                  struct statx* st) {
    // Relative to an open directory the real one is already open: only the name is checked.
    if (dirFd == AT_FDCWD)
        return Fails(Looking, name) ? -1
                                    : real_.StatAt(dirFd, Real(name).constData(), flags, mask, st);
    return Fails(Looking, Child(dirFd, name)) ? -1 : real_.StatAt(dirFd, name, flags, mask, st);
}

int FakeFailingFileSystem::Access(const char* path, int mode) {
    return Fails(Looking, path) ? -1 : real_.Access(Real(path).constData(), mode);
}

int FakeFailingFileSystem::OpenForReading(const char* path) {
    if (Fails(Opening, path)) return -1;
    // The path recorded is the caller's, not the translated one, so later reads are matched
    // against rules written in the same terms.
    return Opened(real_.OpenForReading(Real(path).constData()), path);
}

int FakeFailingFileSystem::CreateExclusive(const char* path, mode_t mode) {
    if (Fails(Creating, path)) return -1;
    return Opened(real_.CreateExclusive(Real(path).constData(), mode), path);
}

int FakeFailingFileSystem::CreateUnnamed(const char* directory, mode_t mode) {
    if (Fails(Creating, directory)) return -1;
    // The file has no name yet, so it is recorded under its directory. Writes to it then obey the
    // directory's rules and space limits, but not a rule for the name it gets later.
    return Opened(real_.CreateUnnamed(Real(directory).constData(), mode), directory);
}

int FakeFailingFileSystem::LinkUnnamed(int fd, const char* target) {
    // Only the new name is checked. The descriptor keeps its directory's path in open_ after this.
    if (Fails(Creating, target)) return -1;
    return real_.LinkUnnamed(fd, Real(target).constData());
}

int FakeFailingFileSystem::OpenDirectoryPath(int atFd, const char* path) {
    // Relative to an open directory ("..") the path is not known; only the start is checked.
    if (atFd == AT_FDCWD && Fails(Opening, path)) return -1;
    // This descriptor is not recorded in open_, so PathOf gives an empty path for it.
    return real_.OpenDirectoryPath(atFd, Real(path).constData());
}

int FakeFailingFileSystem::OpenToRead(const char* path) {
    if (Fails(Opening, path)) return -1;
    return Opened(real_.OpenToRead(Real(path).constData()), path);
}

int FakeFailingFileSystem::OpenDirectory(int atFd, const char* path, bool followLinks) {
    // The full path is put together for the rule check, and recorded so that deeper children can
    // be built from it in turn.
    const QByteArray shown = atFd == AT_FDCWD ? QByteArray(path) : Child(atFd, path);
    if (Fails(Opening, shown)) return -1;
    // Only a start path is translated. A child is opened relative to a directory that is already
    // the real one, so its bare name is passed on.
    const QByteArray real = atFd == AT_FDCWD ? Real(path) : QByteArray(path);
    return Opened(real_.OpenDirectory(atFd, real.constData(), followLinks), shown);
}

ssize_t FakeFailingFileSystem::ReadEntries(int fd, void* buffer, size_t size) {
    const QByteArray dir = PathOf(fd);
    if (Fails(Listing, dir)) return -1;
    const ssize_t n = real_.ReadEntries(fd, buffer, size);
    // The entries go once a buffer has been filled, so the caller holds names that no longer exist
    // when it looks at them. At the end of the directory (n is 0) nothing is removed.
    if (n > 0) RemoveVanishing(dir);
    return n;
}

int FakeFailingFileSystem::Close(int fd) {
    {
        std::lock_guard lock(mutex_);
        // Forgotten before the real close: once closed, the number may be given to another
        // thread's open, and removing it then would erase that new entry.
        open_.remove(fd);
    }
    return real_.Close(fd);
}

ssize_t FakeFailingFileSystem::ReadAt(int fd, void* buffer, size_t size, off_t offset) {
    if (FailsOn(Reading, fd)) return -1;
    return real_.ReadAt(fd, buffer, size, offset);
}

ssize_t FakeFailingFileSystem::WriteAt(int fd, const void* buffer, size_t size, off_t offset) {
    if (FailsOn(Writing, fd)) return -1;
    const size_t allowed = Allowed(fd, size);
    // Allowed also returns 0 for an empty request, which is no failure; only a refused non-empty
    // write ends here, with errno set to ENOSPC.
    if (allowed == 0 && size > 0) return -1;
    const ssize_t n = real_.WriteAt(fd, buffer, allowed, offset);
    // Charged after the write, so a failed one costs nothing.
    if (n > 0) Took(fd, n);
    return n;
}

ssize_t FakeFailingFileSystem::CopyRange(int in, off_t* inOffset, int out, off_t* outOffset,
                                         size_t size) {
    // The source is subject to Reading rules and the target to Writing rules. When the source
    // fails the target is not asked, so one call counts one failure.
    if (FailsOn(Reading, in) || FailsOn(Writing, out)) return -1;
    // Space is limited on the target only.
    const size_t allowed = Allowed(out, size);
    if (allowed == 0 && size > 0) return -1;
    const ssize_t n = real_.CopyRange(in, inOffset, out, outOffset, allowed);
    if (n > 0) Took(out, n);
    return n;
}

off_t FakeFailingFileSystem::Seek(int fd, off_t offset, int whence) {
    return real_.Seek(fd, offset, whence);
}

int FakeFailingFileSystem::Truncate(int fd, off_t size) {
    // Obeys Writing rules but not the space budget: growing a file this way is neither limited nor
    // charged.
    return FailsOn(Writing, fd) ? -1 : real_.Truncate(fd, size);
}

int FakeFailingFileSystem::Rename(const char* from, const char* to) {
    // A rule on either name fails the rename, and the volume check comes last, so a rule's errno
    // takes precedence over EXDEV. Files already open keep the path they were opened under.
    if (Fails(Renaming, from) || Fails(Renaming, to) || Crosses(from, to)) return -1;
    return real_.Rename(Real(from).constData(), Real(to).constData());
}

int FakeFailingFileSystem::RenameNoReplace(const char* from, const char* to) {
    if (Fails(Renaming, from) || Fails(Renaming, to) || Crosses(from, to)) return -1;
    return real_.RenameNoReplace(Real(from).constData(), Real(to).constData());
}

int FakeFailingFileSystem::Link(const char* from, const char* to) {
    // Only the new name is tested for Creating; the existing file matters just for the volume
    // check.
    if (Fails(Creating, to) || Crosses(from, to)) return -1;
    return real_.Link(Real(from).constData(), Real(to).constData());
}

int FakeFailingFileSystem::Symlink(const char* contents, const char* path) {
    // The contents are stored as given. A link to a shown path therefore holds that path, not the
    // real one behind it.
    return Fails(Creating, path) ? -1 : real_.Symlink(contents, Real(path).constData());
}

ssize_t FakeFailingFileSystem::ReadLink(const char* path, char* buffer, size_t size) {
    // Falls under Reading, not Looking, unlike the stat calls on a path.
    return Fails(Reading, path) ? -1 : real_.ReadLink(Real(path).constData(), buffer, size);
}

int FakeFailingFileSystem::MakeNode(const char* path, mode_t mode, dev_t device) {
    return Fails(Creating, path) ? -1 : real_.MakeNode(Real(path).constData(), mode, device);
}

int FakeFailingFileSystem::MakeDirectory(const char* path, mode_t mode) {
    // Directories have a kind of their own, so a Creating rule alone does not stop them from being
    // made.
    return Fails(MakingDirectory, path) ? -1 : real_.MakeDirectory(Real(path).constData(), mode);
}

int FakeFailingFileSystem::Unlink(const char* path) {
    return Fails(Removing, path) ? -1 : real_.Unlink(Real(path).constData());
}

int FakeFailingFileSystem::RemoveDirectory(const char* path) {
    return Fails(Removing, path) ? -1 : real_.RemoveDirectory(Real(path).constData());
}

int FakeFailingFileSystem::ReadDirectory(const char* path, QList<RawEntry>& entries) {
    if (Fails(Listing, path)) return -1;
    const int rc = real_.ReadDirectory(Real(path).constData(), entries);
    // After a failed listing the entries stay due to vanish, and go with the next one that
    // succeeds.
    if (rc != 0) return rc;
    RemoveVanishing(path);
    return 0;
}

// Matching entries are taken off the list under the lock, so each is removed once even if several
// threads list the directory. The removal itself waits until the lock is released, because Real
// takes it again.
void FakeFailingFileSystem::RemoveVanishing(const QByteArray& dir) {
    QList<QByteArray> gone;
    {
        std::lock_guard lock(mutex_);
        for (auto it = vanishing_.begin(); it != vanishing_.end();) {
            if (DirOf(*it) == dir) {
                gone.append(*it);
                it = vanishing_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const QByteArray& entry : gone) {
        const QByteArray real = Real(entry.constData());
        // Unlink fails on a directory, so that is tried second, and it must be empty to go. Both
        // calls go directly to real_, so rules do not stop them and their failures are not
        // counted.
        if (real_.Unlink(real.constData()) != 0) (void)real_.RemoveDirectory(real.constData());
    }
}

int FakeFailingFileSystem::SetMode(int fd, mode_t mode) {
    return FailsOn(SettingAttributes, fd) ? -1 : real_.SetMode(fd, mode);
}

int FakeFailingFileSystem::SetTimes(int fd, const struct timespec times[2]) {
    return FailsOn(SettingAttributes, fd) ? -1 : real_.SetTimes(fd, times);
}

int FakeFailingFileSystem::SetOwner(int fd, uid_t owner, gid_t group) {
    return FailsOn(SettingAttributes, fd) ? -1 : real_.SetOwner(fd, owner, group);
}

int FakeFailingFileSystem::SetPathMode(const char* path, mode_t mode) {
    return Fails(SettingAttributes, path) ? -1 : real_.SetPathMode(Real(path).constData(), mode);
}

int FakeFailingFileSystem::SetPathTimes(const char* path, const struct timespec times[2],
                                        int flags) {
    return Fails(SettingAttributes, path)
               ? -1
               : real_.SetPathTimes(Real(path).constData(), times, flags);
}

int FakeFailingFileSystem::SetPathOwner(const char* path, uid_t owner, gid_t group) {
    return Fails(SettingAttributes, path)
               ? -1
               : real_.SetPathOwner(Real(path).constData(), owner, group);
}

ssize_t FakeFailingFileSystem::ListAttributes(int fd, char* names, size_t size) {
    // Reading attributes shares the Reading kind with file contents, so one rule fails both.
    return FailsOn(Reading, fd) ? -1 : real_.ListAttributes(fd, names, size);
}

ssize_t FakeFailingFileSystem::GetAttribute(int fd, const char* name, void* value, size_t size) {
    return FailsOn(Reading, fd) ? -1 : real_.GetAttribute(fd, name, value, size);
}

int FakeFailingFileSystem::SetAttribute(int fd, const char* name, const void* value, size_t size) {
    // One matching bit is enough: a rule for ExtendedAttributes alone fails this call but leaves
    // mode, times and owner working, while one for SettingAttributes fails them all.
    return FailsOn(SettingAttributes | ExtendedAttributes, fd)
               ? -1
               : real_.SetAttribute(fd, name, value, size);
}

ssize_t FakeFailingFileSystem::GetPathAttribute(const char* path, const char* name, void* value,
                                                size_t size) {
    return Fails(Reading, path) ? -1
                                : real_.GetPathAttribute(Real(path).constData(), name, value, size);
}

int FakeFailingFileSystem::SetPathAttribute(const char* path, const char* name, const void* value,
                                            size_t size) {
    // Takes the same two kinds as the descriptor form, so a rule behaves alike whichever way the
    // attribute is set.
    return Fails(SettingAttributes | ExtendedAttributes, path)
               ? -1
               : real_.SetPathAttribute(Real(path).constData(), name, value, size);
}

int FakeFailingFileSystem::InodeFlags(const char* path, bool* compressed, bool* encrypted) {
    return Fails(Looking, path) ? -1
                                : real_.InodeFlags(Real(path).constData(), compressed, encrypted);
}

qint64 FakeFailingFileSystem::FreeSpace(const char* path) {
    if (Fails(Looking, path)) return -1;
    {
        std::lock_guard lock(mutex_);
        // Reports the budget in place of the real disk's space, so that a check made beforehand
        // agrees with later writes. An overdrawn budget of -5 shows as 0, since -1 means failure.
        // Of nested limits the first added is reported.
        for (const Space& space : spaces_)
            if (Under(path, space.dir)) return std::max<qint64>(space.left, 0);
    }
    return real_.FreeSpace(Real(path).constData());
}
