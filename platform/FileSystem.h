#pragma once
// The file-system calls of the program: those of the file-operation engine (copy, move, rename,
// make directory, remove, list), of directory reads and walks, of attributes and times, and of
// opening a file to read it. Each call has the form and the failure convention of the system call
// it stands for: -1 (or a null/negative value) with errno set, so the engine's error handling is
// the same whichever implementation runs. PosixFileSystem makes the real calls;
// FakeFailingFileSystem (tests) passes them on and fails chosen ones.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <atomic>

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // What an entry is: lstat, stat (links followed), fstat.
    virtual int Lstat(const char* path, struct stat* st) = 0;
    virtual int Stat(const char* path, struct stat* st) = 0;
    virtual int Fstat(int fd, struct stat* st) = 0;
    // statx of name relative to an open directory (AT_FDCWD: a path); flags and mask as statx's.
    virtual int StatAt(int dirFd, const char* name, int flags, unsigned mask, struct statx* st) = 0;
    // faccessat with the effective ids: whether this process may read, write or search path.
    virtual int Access(const char* path, int mode) = 0;

    // Opens a file for reading, not following a final link and never as a terminal.
    virtual int OpenForReading(const char* path) = 0;
    // Creates a new file for writing; an existing name is EEXIST.
    virtual int CreateExclusive(const char* path, mode_t mode) = 0;
    // Creates an unnamed file for writing in a directory (O_TMPFILE).
    virtual int CreateUnnamed(const char* directory, mode_t mode) = 0;
    // Gives an unnamed file a name: through /proc, or by its descriptor where /proc is missing.
    // An existing name is EEXIST; errno is that of the first way tried.
    virtual int LinkUnnamed(int fd, const char* target) = 0;
    // Opens a directory as a path handle (O_PATH), at an open directory or the working one.
    virtual int OpenDirectoryPath(int atFd, const char* path) = 0;
    // Opens a file to read its contents, following links, never waiting (a named pipe without
    // a writer opens at once) and never as a terminal.
    virtual int OpenToRead(const char* path) = 0;
    // Opens a directory to read its entries, at an open directory or the working one; without
    // followLinks a final symbolic link is refused (ELOOP or ENOTDIR).
    virtual int OpenDirectory(int atFd, const char* path, bool followLinks) = 0;
    // The next entries of a directory opened by OpenDirectory as the kernel's linux_dirent64
    // records (getdents64): the bytes filled, 0 at the end, -1.
    virtual ssize_t ReadEntries(int fd, void* buffer, size_t size) = 0;
    virtual int Close(int fd) = 0;

    virtual ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset) = 0;
    virtual ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset) = 0;
    // The kernel's copy between descriptors (copy_file_range), moving both offsets.
    virtual ssize_t CopyRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t size) = 0;
    // lseek; used with SEEK_DATA and SEEK_HOLE to find the holes of a sparse file.
    virtual off_t Seek(int fd, off_t offset, int whence) = 0;
    virtual int Truncate(int fd, off_t size) = 0;

    virtual int Rename(const char* from, const char* to) = 0;
    // Fails with EEXIST when to exists (EINVAL or ENOSYS where the file system cannot tell).
    virtual int RenameNoReplace(const char* from, const char* to) = 0;
    virtual int Link(const char* from, const char* to) = 0;
    virtual int Symlink(const char* contents, const char* path) = 0;
    virtual ssize_t ReadLink(const char* path, char* buffer, size_t size) = 0;
    virtual int MakeNode(const char* path, mode_t mode, dev_t device) = 0;
    virtual int MakeDirectory(const char* path, mode_t mode) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual int RemoveDirectory(const char* path) = 0;

    // The entries of a directory with readdir's d_type, without . and ..; 0 or -1.
    struct RawEntry {
        QByteArray name;
        unsigned char type;
    };
    virtual int ReadDirectory(const char* path, QList<RawEntry>& entries) = 0;

    // Attributes of an open file, and of a path without following a final link.
    virtual int SetMode(int fd, mode_t mode) = 0;
    virtual int SetTimes(int fd, const struct timespec times[2]) = 0;
    virtual int SetOwner(int fd, uid_t owner, gid_t group) = 0;
    virtual int SetPathMode(const char* path, mode_t mode) = 0;
    // flags: 0 or AT_SYMLINK_NOFOLLOW.
    virtual int SetPathTimes(const char* path, const struct timespec times[2], int flags) = 0;
    virtual int SetPathOwner(const char* path, uid_t owner, gid_t group) = 0;
    virtual ssize_t ListAttributes(int fd, char* names, size_t size) = 0;
    virtual ssize_t GetAttribute(int fd, const char* name, void* value, size_t size) = 0;
    virtual int SetAttribute(int fd, const char* name, const void* value, size_t size) = 0;
    // Extended attributes by path, following a final link (getxattr, setxattr).
    virtual ssize_t GetPathAttribute(const char* path, const char* name, void* value,
                                     size_t size) = 0;
    virtual int SetPathAttribute(const char* path, const char* name, const void* value,
                                 size_t size) = 0;
    // The inode's compressed and encrypted flags (FS_IOC_GETFLAGS on the opened file).
    virtual int InodeFlags(const char* path, bool* compressed, bool* encrypted) = 0;

    // Bytes available to this user on the volume of path; -1 with errno on failure.
    virtual qint64 FreeSpace(const char* path) = 0;
};

// The real calls.
class PosixFileSystem : public FileSystem {
  public:
    int Lstat(const char* path, struct stat* st) override;
    int Stat(const char* path, struct stat* st) override;
    int Fstat(int fd, struct stat* st) override;
    int StatAt(int dirFd, const char* name, int flags, unsigned mask, struct statx* st) override;
    int Access(const char* path, int mode) override;
    int OpenForReading(const char* path) override;
    int CreateExclusive(const char* path, mode_t mode) override;
    int CreateUnnamed(const char* directory, mode_t mode) override;
    int LinkUnnamed(int fd, const char* target) override;
    int OpenDirectoryPath(int atFd, const char* path) override;
    int OpenToRead(const char* path) override;
    int OpenDirectory(int atFd, const char* path, bool followLinks) override;
    ssize_t ReadEntries(int fd, void* buffer, size_t size) override;
    int Close(int fd) override;
    ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset) override;
    ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset) override;
    ssize_t CopyRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t size) override;
    off_t Seek(int fd, off_t offset, int whence) override;
    int Truncate(int fd, off_t size) override;
    int Rename(const char* from, const char* to) override;
    int RenameNoReplace(const char* from, const char* to) override;
    int Link(const char* from, const char* to) override;
    int Symlink(const char* contents, const char* path) override;
    ssize_t ReadLink(const char* path, char* buffer, size_t size) override;
    int MakeNode(const char* path, mode_t mode, dev_t device) override;
    int MakeDirectory(const char* path, mode_t mode) override;
    int Unlink(const char* path) override;
    int RemoveDirectory(const char* path) override;
    int ReadDirectory(const char* path, QList<RawEntry>& entries) override;
    int SetMode(int fd, mode_t mode) override;
    int SetTimes(int fd, const struct timespec times[2]) override;
    int SetOwner(int fd, uid_t owner, gid_t group) override;
    int SetPathMode(const char* path, mode_t mode) override;
    int SetPathTimes(const char* path, const struct timespec times[2], int flags) override;
    int SetPathOwner(const char* path, uid_t owner, gid_t group) override;
    ssize_t ListAttributes(int fd, char* names, size_t size) override;
    ssize_t GetAttribute(int fd, const char* name, void* value, size_t size) override;
    int SetAttribute(int fd, const char* name, const void* value, size_t size) override;
    ssize_t GetPathAttribute(const char* path, const char* name, void* value, size_t size) override;
    int SetPathAttribute(const char* path, const char* name, const void* value,
                         size_t size) override;
    int InodeFlags(const char* path, bool* compressed, bool* encrypted) override;
    qint64 FreeSpace(const char* path) override;

  private:
    // Whether an unnamed file can be linked by its descriptor alone (that takes a privilege):
    // 0 not tried yet, 1 yes, -1 no, so /proc's path is walked only where it must be.
    std::atomic<int> linkByDescriptor_{0};
};
