/*
 * Carries out the file-system interface with Linux calls, mostly one per method, with the open
 * flags fixed here. Results keep the system's convention: a negative value means failure, with the
 * reason in errno, so methods that clean up after a failure put errno back. Descriptors handed out
 * belong to the caller until Close. CreateUnnamed and LinkUnnamed form a pair: a file is filled
 * while it has no name, then linked into place. The one piece of state used is linkByDescriptor_,
 * which remembers which way of linking works.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"

int PosixFileSystem::Lstat(const char* path, struct stat* st) { return ::lstat(path, st); }

int PosixFileSystem::Stat(const char* path, struct stat* st) { return ::stat(path, st); }

int PosixFileSystem::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }

int PosixFileSystem::StatAt(int dirFd, const char* name, int flags, unsigned mask,
                            struct statx* st) {
    return ::statx(dirFd, name, flags, mask, st);
}

int PosixFileSystem::Access(const char* path, int mode) {
    // AT_EACCESS checks with the effective user and group, as a real open would; plain access()
    // takes the real ones.
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

int PosixFileSystem::OpenForReading(const char* path) {
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link; links earlier in
    // the path are still followed.
    return ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
}

int PosixFileSystem::CreateExclusive(const char* path, mode_t mode) {
    // O_EXCL fails with EEXIST when the name is taken, even by a dangling link, so existing
    // contents are never touched.
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
}

int PosixFileSystem::CreateUnnamed(const char* directory, mode_t mode) {
    // The file vanishes on close unless LinkUnnamed names it first. O_EXCL must stay out, as with
    // O_TMPFILE it forbids that later link.
    return ::open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int PosixFileSystem::LinkUnnamed(int fd, const char* target) {
    // By the descriptor where that is allowed: it saves resolving /proc's link for every file.
    const int byDescriptor = linkByDescriptor_.load(std::memory_order_relaxed);
    // 1 means linking by descriptor has worked, -1 that it is refused and no longer tried, 0 that
    // neither is known. Relaxed order is enough, since a stale value costs only an extra attempt.
    if (byDescriptor >= 0) {
        if (::linkat(fd, "", AT_FDCWD, target, AT_EMPTY_PATH) == 0) {
            linkByDescriptor_.store(1, std::memory_order_relaxed);
            return 0;
        }
        // EEXIST, ENOSPC and the like are the target's and are answered as they are; ENOENT
        // may be the way refused or the target's directory gone, which /proc's way tells.
        if (errno != ENOENT && errno != EPERM && errno != EINVAL) return -1;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    // AT_SYMLINK_FOLLOW is needed to link the open file and not the /proc entry that points to it.
    const int rc = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target, AT_SYMLINK_FOLLOW);
    // The refusal is proven only when this way succeeds after the other failed. If both fail, the
    // target may be at fault and nothing is remembered.
    if (rc == 0 && byDescriptor == 0) linkByDescriptor_.store(-1, std::memory_order_relaxed);
    return rc;
}

int PosixFileSystem::OpenDirectoryPath(int atFd, const char* path) {
    // O_PATH gives a handle for starting further lookups, not for listing entries, and needs no
    // read permission on the directory itself.
    return ::openat(atFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_PATH);
}

int PosixFileSystem::OpenToRead(const char* path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. Unlike OpenForReading,
    // this follows links.
    return ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

int PosixFileSystem::OpenDirectory(int atFd, const char* path, bool followLinks) {
    return ::openat(atFd, path,
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
}

ssize_t PosixFileSystem::ReadEntries(int fd, void* buffer, size_t size) {
    // Fills the buffer with raw variable-length records and returns the bytes used, 0 at the end
    // of the directory.
    return ::syscall(SYS_getdents64, fd, buffer, size);
}

int PosixFileSystem::Close(int fd) { return ::close(fd); }

ssize_t PosixFileSystem::ReadAt(int fd, void* buffer, size_t size, off_t offset) {
    return ::pread(fd, buffer, size, offset);
}

ssize_t PosixFileSystem::WriteAt(int fd, const void* buffer, size_t size, off_t offset) {
    return ::pwrite(fd, buffer, size, offset);
}

ssize_t PosixFileSystem::CopyRange(int in, off_t* inOffset, int out, off_t* outOffset,
                                   size_t size) {
    // May copy less than asked, so the caller has to go on from the count returned. A null offset
    // uses and moves the descriptor's own position; otherwise the pointed-to offset is advanced.
    return ::copy_file_range(in, inOffset, out, outOffset, size, 0);
}

off_t PosixFileSystem::Seek(int fd, off_t offset, int whence) {
    return ::lseek(fd, offset, whence);
}

int PosixFileSystem::Truncate(int fd, off_t size) { return ::ftruncate(fd, size); }

int PosixFileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }

int PosixFileSystem::RenameNoReplace(const char* from, const char* to) {
    // The check for an existing target and the rename are one atomic step, failing with EEXIST; a
    // separate test beforehand would leave a gap.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int PosixFileSystem::Link(const char* from, const char* to) { return ::link(from, to); }

int PosixFileSystem::Symlink(const char* contents, const char* path) {
    return ::symlink(contents, path);
}

ssize_t PosixFileSystem::ReadLink(const char* path, char* buffer, size_t size) {
    return ::readlink(path, buffer, size);
}

int PosixFileSystem::MakeNode(const char* path, mode_t mode, dev_t device) {
    return ::mknod(path, mode, device);
}

int PosixFileSystem::MakeDirectory(const char* path, mode_t mode) { return ::mkdir(path, mode); }

int PosixFileSystem::Unlink(const char* path) { return ::unlink(path); }

int PosixFileSystem::RemoveDirectory(const char* path) { return ::rmdir(path); }

int PosixFileSystem::ReadDirectory(const char* path, QList<RawEntry>& entries) {
    DIR* dir = ::opendir(path);
    if (!dir) return -1;
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // cleared before each call, since appending an entry may change it.
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            entries.append(RawEntry{QByteArray(e->d_name), e->d_type});
        errno = 0;
    }
    // closedir may change errno. After a failure, entries read so far remain in the list.
    const int err = errno;
    ::closedir(dir);
    errno = err;
    return err ? -1 : 0;
}

int PosixFileSystem::SetMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileSystem::SetTimes(int fd, const struct timespec times[2]) {
    return ::futimens(fd, times);
}

int PosixFileSystem::SetOwner(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int PosixFileSystem::SetPathMode(const char* path, mode_t mode) { return ::chmod(path, mode); }

int PosixFileSystem::SetPathTimes(const char* path, const struct timespec times[2], int flags) {
    return ::utimensat(AT_FDCWD, path, times, flags);
}

int PosixFileSystem::SetPathOwner(const char* path, uid_t owner, gid_t group) {
    // Changes a symbolic link itself, whereas SetPathMode acts on the link's target.
    return ::lchown(path, owner, group);
}

ssize_t PosixFileSystem::ListAttributes(int fd, char* names, size_t size) {
    return ::flistxattr(fd, names, size);
}

ssize_t PosixFileSystem::GetAttribute(int fd, const char* name, void* value, size_t size) {
    return ::fgetxattr(fd, name, value, size);
}

int PosixFileSystem::SetAttribute(int fd, const char* name, const void* value, size_t size) {
    // Flags of 0 create the attribute or replace an existing one.
    return ::fsetxattr(fd, name, value, size, 0);
}

ssize_t PosixFileSystem::GetPathAttribute(const char* path, const char* name, void* value,
                                          size_t size) {
    return ::getxattr(path, name, value, size);
}

int PosixFileSystem::SetPathAttribute(const char* path, const char* name, const void* value,
                                      size_t size) {
    return ::setxattr(path, name, value, size, 0);
}

int PosixFileSystem::InodeFlags(const char* path, bool* compressed, bool* encrypted) {
    // The flags can be asked only through an open descriptor, so a file that may not be read gives
    // -1. O_NONBLOCK avoids waiting on a FIFO.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    int flags = 0;
    const int rc = ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
    const int err = errno;
    ::close(fd);
    // The outputs are left unset on failure, for instance where the file system does not support
    // this request.
    if (rc != 0) {
        errno = err;
        return -1;
    }
    *compressed = flags & FS_COMPR_FL;
    *encrypted = flags & FS_ENCRYPT_FL;
    return 0;
}

qint64 PosixFileSystem::FreeSpace(const char* path) {
    struct statvfs vfs {};
    if (::statvfs(path, &vfs) != 0) return -1;
    // Counts blocks open to unprivileged users, leaving out the reserved ones: 1000 blocks of 4096
    // bytes give 4096000. Both factors are widened first so the product is formed in 64 bits.
    return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}
