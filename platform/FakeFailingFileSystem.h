#pragma once
// A file system for tests: every call goes to the real one (over a test's temporary folder)
// unless a chosen failure applies to it. Failures are chosen by call and path (a path covers
// everything below it), by space (writes below a directory fail with ENOSPC after N bytes), by
// volume (a rename across a directory's edge is EXDEV), by a second name for a directory (as a
// bind mount gives), and by timing (an entry vanishes right
// after its directory was listed). Calls on descriptors are matched by the path they were
// opened with; an unnamed file by its directory.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <mutex>

#include "platform/FileSystem.h"

class FakeFailingFileSystem : public FileSystem {
  public:
    // The kinds of call a failure applies to.
    enum Call : unsigned {
        Looking = 1,    // Lstat, Stat, StatAt, Access, InodeFlags, FreeSpace
        Opening = 2,    // OpenForReading, OpenToRead, OpenDirectoryPath, OpenDirectory
        Creating = 4,   // CreateExclusive, CreateUnnamed, LinkUnnamed, Symlink, MakeNode, Link
        Reading = 8,    // ReadAt, CopyRange from the file, ReadLink, getting extended attributes
        Writing = 16,   // WriteAt, Truncate, and CopyRange into the file
        Renaming = 32,  // Rename, RenameNoReplace (either path)
        MakingDirectory = 64,       // MakeDirectory
        Removing = 128,             // Unlink, RemoveDirectory
        Listing = 256,              // ReadDirectory, ReadEntries
        SettingAttributes = 512,    // modes, times, owners and extended attributes
        ExtendedAttributes = 1024,  // only the extended attributes of SettingAttributes
        AnyChange = Creating | Writing | Renaming | MakingDirectory | Removing | SettingAttributes,
    };

    explicit FakeFailingFileSystem(FileSystem& real) : real_(real) {}

    // Calls of the kinds in calls on path or below it fail with err.
    void Fail(unsigned calls, const QByteArray& path, int err);
    // Below dir, writing fails with ENOSPC once bytes have been written there in all.
    void LimitSpace(const QByteArray& dir, qint64 bytes);
    // dir is a volume of its own: a rename or hard link across its edge fails with EXDEV.
    void SeparateVolume(const QByteArray& dir);
    // dir is also seen at the path at, as through a bind mount: the same directory under a name
    // that is not inside it.
    void ShowAt(const QByteArray& at, const QByteArray& dir);
    // path is removed right after its directory has been listed, once.
    void VanishAfterListing(const QByteArray& path);
    // How many calls were failed on purpose.
    int Failures() const;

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
    struct Rule {
        unsigned calls;
        QByteArray path;
        int err;
    };
    struct Space {
        QByteArray dir;
        qint64 left;
    };
    // Whether a call on path is to fail; sets errno when it is.
    bool Fails(unsigned call, const QByteArray& path);
    bool FailsOn(unsigned call, int fd);
    bool Crosses(const char* from, const char* to);
    // The path the real file system is asked for.
    QByteArray Real(const char* path);
    // How many of size bytes a write into fd may take (0 with errno ENOSPC: none).
    size_t Allowed(int fd, size_t size);
    void Took(int fd, qint64 bytes);
    int Opened(int fd, const QByteArray& path);
    QByteArray PathOf(int fd);
    // The path of name inside a directory opened here.
    QByteArray Child(int dirFd, const char* name);
    // Removes the entries of dir chosen to vanish once it has been listed.
    void RemoveVanishing(const QByteArray& dir);

    FileSystem& real_;
    mutable std::mutex mutex_;  // the engine calls from its worker thread too
    QList<Rule> rules_;
    QList<Space> spaces_;
    QList<QByteArray> volumes_;
    QList<QByteArray> vanishing_;
    QList<std::pair<QByteArray, QByteArray>> aliases_;
    QHash<int, QByteArray> open_;
    int failures_ = 0;
};
