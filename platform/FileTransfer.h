#pragma once
// The file-system calls behind copying, moving, renaming and deleting. Paths are the native
// bytes (QFile::encodeName), so names that are not valid UTF-8 survive. Failures come back as
// the errno and the system's text; a failed copy leaves no partial target behind. Every call
// goes through the file system given (the real one, or a test's failing fake).
#include <QByteArray>
#include <QList>

#include "platform/FileSystem.h"
#include "platform/Result.h"

// What an entry is, not following a final symbolic link (see KindOf).
enum class EntryKind { Missing, File, Directory, Link, Other };

// Copies one non-directory entry: a regular file's contents (kernel copy, falling back to
// read/write), its permission bits, user extended attributes and nanosecond times; a symbolic
// link as a link; a FIFO or device node as a new node. With replace the target may exist and
// is replaced only when the copy is complete (written beside it, then renamed over it);
// without, an existing target is an error (a new file is then written unnamed and linked
// into place when whole, where the file system allows). keepOwner also copies owner and group
// (best effort). `known`: what the caller found the source to be, to save looking again.
Result<void> CopyEntry(FileSystem& fs, const QByteArray& source, const QByteArray& target,
                       bool replace, bool keepOwner = false, EntryKind known = EntryKind::Missing);

// A regular file opened for copying, with its status as of the open; closed when it goes.
struct OpenedFile {
    explicit OpenedFile(FileSystem& system) : fs(system) {}
    ~OpenedFile() { Close(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    void Close() {
        if (fd >= 0) fs.Close(fd);
        fd = -1;
    }
    FileSystem& fs;
    int fd = -1;
    struct stat st {};
};
// Opens a regular file (a final symbolic link is not followed); anything else is EINVAL.
Result<void> OpenRegularFile(FileSystem& fs, const QByteArray& path, OpenedFile& opened);
// CopyEntry for a source opened by OpenRegularFile: the caller who had to look at the file
// anyway (for its size) does not make the copy look again.
Result<void> CopyOpenedFile(FileSystem& fs, const OpenedFile& source, const QByteArray& sourcePath,
                            const QByteArray& target, bool replace, bool keepOwner = false);

// Moves one non-directory entry: rename(2) within a volume; across volumes a complete copy
// first, then the source is removed. Whatever fails, the entry is at its source or complete at
// its target. An existing target is replaced only with replace.
Result<void> MoveEntry(FileSystem& fs, const QByteArray& source, const QByteArray& target,
                       bool replace);

// Renames without replacing an existing entry (a letter-case change of the same entry is fine).
Result<void> RenameEntry(FileSystem& fs, const QByteArray& source, const QByteArray& target);

// Creates a directory with all missing parents; an existing directory counts as success.
Result<void> MakeDirectories(FileSystem& fs, const QByteArray& path, unsigned mode = 0777);

// Gives a directory the permission bits and times of another (after its contents are copied).
void CopyDirectoryMetadata(FileSystem& fs, const QByteArray& source, const QByteArray& target,
                           bool keepOwner);

// Removes an entry; a directory with everything in it. Stops at the first failure, naming the
// entry that could not be removed in the error text.
Result<void> RemoveTree(FileSystem& fs, const QByteArray& path);

// The entry names of a directory in the order the file system returns them, without . and ..
Result<QList<QByteArray>> ListDirectory(FileSystem& fs, const QByteArray& path);

// The kind of an entry, not following a final symbolic link; size gets its size in bytes.
EntryKind KindOf(FileSystem& fs, const QByteArray& path, qint64* size = nullptr);

// The entries of a directory with their kinds (from the directory itself where it tells them),
// in the order the file system returns them, without . and ..
struct DirEntry {
    QByteArray name;
    EntryKind kind;
};
Result<QList<DirEntry>> ListEntries(FileSystem& fs, const QByteArray& path);

// Whether two paths name the same file (same device and inode, final links not followed).
bool SameEntry(FileSystem& fs, const QByteArray& a, const QByteArray& b);

// Whether the directory dir (links followed; a tail that does not exist yet is left out) is
// the directory ancestor or lies inside it, judged by device and inode of every directory from
// dir up to the root, so that bind mounts and links cannot hide the nesting.
bool InsideDirectory(FileSystem& fs, const QByteArray& dir, const QByteArray& ancestor);

// Whether a name is one of our own temporaries (a file being written under a side name).
bool IsPartialName(const char* name);

// Removes the temporaries that runs of this program left in dir when they were killed: our own
// names, owned by this user, whose writing process no longer exists.
void RemoveStalePartials(FileSystem& fs, const QByteArray& dir);

// Whether a's last write time is later than b's (nanoseconds compared).
bool NewerThan(FileSystem& fs, const QByteArray& a, const QByteArray& b);

// The absolute, link-free form of a path whose tail may not exist yet: the longest existing
// prefix is resolved, the rest is appended with "." and ".." folded.
QByteArray CanonicalPath(const QByteArray& path);

// The system's text for an errno, or "Unknown err: " and the number when it has none.
QString SystemErrorText(int code);
