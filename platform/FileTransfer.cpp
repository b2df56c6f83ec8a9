#include "platform/FileTransfer.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace {

constexpr size_t kBufferSize = 1 << 20;
// SideName writes this prefix and IsPartialName looks for it; after a change, leftovers under the
// old prefix would no longer be recognised.
constexpr char kPartialPrefix[] = ".~tarvik-";

QString Native(const QByteArray& path) { return QFile::decodeName(path); }

Error Fail(const QByteArray& path, int err) {
    return Error{Native(path) + QStringLiteral(": ") + SystemErrorText(err), err};
}

// Trailing slashes are not stripped: "/a/b" gives "/a", but "/a/b/" gives "/a/b". "/" and "." give
// themselves, which ends the upward loops and recursion built on this.
QByteArray DirOf(const QByteArray& path) {
    int slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return path.left(slash);
}

QByteArray NameOf(const QByteArray& path) {
    int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// Closes a descriptor once; the close result of the written file is checked separately.
struct Fd {
    FileSystem& fs;
    int fd = -1;
    Fd(FileSystem& system, int f) : fs(system), fd(f) {}
    ~Fd() {
        if (fd >= 0) fs.Close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// A name beside the target to write under; it is renamed to the target only when complete, so
// a killed run never leaves a truncated file under the real name.
QByteArray SideName(const QByteArray& target) {
    // The process id separates processes and the counter separates copies within one. In process
    // 42 the first copy to /a/b.txt is written as /a/.~tarvik-42-0-b.txt. Cutting the name to 150
    // bytes leaves room for the prefix and numbers within the usual 255-byte limit.
    static std::atomic<unsigned> counter{0};
    return DirOf(target) + "/" + kPartialPrefix + QByteArray::number(getpid()) + "-" +
           QByteArray::number(counter++) + "-" + NameOf(target).left(150);
}

void CopyUserAttributes(FileSystem& fs, int in, int out) {
    char names[4096];
    ssize_t len = fs.ListAttributes(in, names, sizeof names);
    if (len <= 0) return;
    QByteArray value;
    for (ssize_t i = 0; i < len; i += ssize_t(strlen(names + i)) + 1) {
        const char* name = names + i;
        if (strncmp(name, "user.", 5) != 0) continue;
        ssize_t size = fs.GetAttribute(in, name, nullptr, 0);
        if (size < 0) continue;
        value.resize(size);
        size = fs.GetAttribute(in, name, value.data(), value.size());
        if (size >= 0) fs.SetAttribute(out, name, value.constData(), size);
    }
}

// Copies the bytes [from, to) of in to the same offsets of out; returns 0 or the errno, and
// whether reading failed.
int CopyRange(FileSystem& fs, int in, int out, off_t from, off_t to, off_t& copied,
              bool& readFault) {
    static std::atomic<bool> kernelCopy{true};
    bool kernel = kernelCopy;
    off_t inPos = from, outPos = from;
    while (inPos < to) {
        if (kernel) {
            ssize_t n = fs.CopyRange(in, &inPos, out, &outPos,
                                     size_t(std::min<off_t>(to - inPos, 1 << 30)));
            if (n > 0) {
                copied += n;
                continue;
            }
            if (n == 0) return 0;
            if (errno == EINTR) continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                errno == EBADF || errno == EPERM) {
                kernel = false;
                if (errno == ENOSYS) kernelCopy = false;
                continue;
            }
            // The kernel copy does not say which side failed; a source that still reads is fine.
            int err = errno;
            char probe;
            readFault = err == EIO && fs.ReadAt(in, &probe, 1, inPos) < 0;
            return err;
        }
        thread_local std::unique_ptr<char[]> buffer(new char[kBufferSize]);
        ssize_t n =
            fs.ReadAt(in, buffer.get(), size_t(std::min<off_t>(to - inPos, kBufferSize)), inPos);
        if (n < 0) {
            if (errno == EINTR) continue;
            readFault = true;
            return errno;
        }
        if (n == 0) return 0;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = fs.WriteAt(out, buffer.get() + done, size_t(n - done), outPos);
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += w;
            outPos += w;
        }
        inPos += n;
        copied += n;
    }
    return 0;
}

// Copies in to out, keeping the holes of a sparse file as holes; copied counts the bytes read
// plus the holes passed. Returns 0 or the errno, and whether reading failed.
int CopyContents(FileSystem& fs, int in, int out, const struct stat& st, off_t& copied,
                 bool& readFault) {
    readFault = false;
    const off_t size = st.st_size;
    // Fewer blocks than bytes: there are holes worth looking for.
    const bool sparse = S_ISREG(st.st_mode) && off_t(st.st_blocks) * 512 < size;
    if (!sparse) {
        // Past the size it had, a file is done; one that grew is caught by the check after.
        off_t end = size > 0 ? size : std::numeric_limits<off_t>::max();
        return CopyRange(fs, in, out, 0, end, copied, readFault);
    }
    off_t pos = 0;
    while (pos < size) {
        off_t data = fs.Seek(in, pos, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // only a hole up to the end
            // No hole support after all: copy the rest as it is.
            return CopyRange(fs, in, out, pos, size, copied, readFault);
        }
        off_t hole = fs.Seek(in, data, SEEK_HOLE);
        if (hole < 0) hole = size;
        copied += data - pos;
        if (int err = CopyRange(fs, in, out, data, std::min(hole, size), copied, readFault))
            return err;
        pos = hole;
    }
    if (pos < size) copied += size - pos;
    if (fs.Truncate(out, size) != 0) return errno;
    return 0;
}

// Copies an open regular source into `out` with its mode, owner, attributes and times;
// `outName` names the written file in errors.
Result<void> FillFrom(FileSystem& fs, int in, const struct stat& st, const QByteArray& source,
                      int out, const QByteArray& outName, bool keepOwner) {
    off_t copied = 0;
    bool readFault = false;
    if (int err = CopyContents(fs, in, out, st, copied, readFault))
        return Fail(readFault ? source : outName, err);
    // A source that shrank or grew while it was read is not a faithful copy.
    struct stat after {};
    if (fs.Fstat(in, &after) != 0) return Fail(source, errno);
    if (after.st_size != copied)
        return Error{Native(source) + QStringLiteral(": ") +
                         QStringLiteral("The file changed while it was being copied"),
                     EAGAIN};
    if (keepOwner) (void)fs.SetOwner(out, st.st_uid, st.st_gid);
    CopyUserAttributes(fs, in, out);
    if (fs.SetMode(out, st.st_mode & 07777) != 0) return Fail(outName, errno);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (fs.SetTimes(out, times) != 0) return Fail(outName, errno);
    return {};
}

Result<void> CopyRegular(FileSystem& fs, const OpenedFile& from, const QByteArray& source,
                         const QByteArray& written, bool keepOwner) {
    Fd out(fs, fs.CreateExclusive(written.constData(), 0600));
    if (out.fd < 0) return Fail(written, errno);
    Result<void> filled = FillFrom(fs, from.fd, from.st, source, out.fd, written, keepOwner);
    if (!filled) {
        fs.Close(out.Release());
        fs.Unlink(written.constData());
        return filled;
    }
    if (fs.Close(out.Release()) != 0) {
        int err = errno;
        fs.Unlink(written.constData());
        return Fail(written, err);
    }
    return {};
}

// A new file written as an unnamed file in the target's directory and given its name only when
// whole: a crash leaves nothing, and it costs one entry in the directory instead of a temporary
// name and a rename. An existing target refuses the name. Gives nothing (no error) where the
// file system has no unnamed files, so the caller writes under a temporary name instead.
std::optional<Result<void>> CopyUnnamed(FileSystem& fs, const OpenedFile& from,
                                        const QByteArray& source, const QByteArray& target,
                                        bool keepOwner) {
    Fd out(fs, fs.CreateUnnamed(DirOf(target).constData(), 0600));
    if (out.fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT)
            return std::nullopt;
        return Result<void>(Fail(target, errno));
    }
    Result<void> filled = FillFrom(fs, from.fd, from.st, source, out.fd, target, keepOwner);
    if (!filled) return filled;
    if (fs.LinkUnnamed(out.fd, target.constData()) == 0) return Result<void>();
    const int err = errno;
    if (err == ENOENT || err == EPERM || err == EOPNOTSUPP) return std::nullopt;
    return Result<void>(Fail(target, err));
}

Result<void> CopyLink(FileSystem& fs, const QByteArray& source, const QByteArray& written,
                      bool keepOwner) {
    QByteArray link(4096, Qt::Uninitialized);
    for (;;) {
        ssize_t n = fs.ReadLink(source.constData(), link.data(), link.size());
        if (n < 0) return Fail(source, errno);
        if (n < link.size()) {
            link.truncate(n);
            break;
        }
        link.resize(link.size() * 2);
    }
    if (fs.Symlink(link.constData(), written.constData()) != 0) return Fail(written, errno);
    struct stat st {};
    if (fs.Lstat(source.constData(), &st) == 0) {
        if (keepOwner) (void)fs.SetPathOwner(written.constData(), st.st_uid, st.st_gid);
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        fs.SetPathTimes(written.constData(), times, AT_SYMLINK_NOFOLLOW);
    }
    return {};
}

Result<void> CopyNode(FileSystem& fs, const QByteArray& source, const QByteArray& written,
                      bool keepOwner) {
    struct stat st {};
    if (fs.Lstat(source.constData(), &st) != 0) return Fail(source, errno);
    if (fs.MakeNode(written.constData(), st.st_mode, st.st_rdev) != 0) return Fail(written, errno);
    if (keepOwner) (void)fs.SetPathOwner(written.constData(), st.st_uid, st.st_gid);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    fs.SetPathTimes(written.constData(), times, AT_SYMLINK_NOFOLLOW);
    return {};
}

// Past a file-size limit a write must fail with EFBIG, not end the program.
void IgnoreSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { signal(SIGXFSZ, SIG_IGN); });
}

Result<void> CopyOther(FileSystem& fs, const struct stat& st, const QByteArray& source,
                       const QByteArray& target, bool replace, bool keepOwner,
                       const OpenedFile* opened = nullptr);

}  // namespace

QString SystemErrorText(int code) {
    // Returns null for a code the C library does not know, hence the numbered text.
    const char* text = strerrordesc_np(code);
    if (!text) return QStringLiteral("Unknown err: ") + QString::number(code);
    return QString::fromLocal8Bit(text);
}

EntryKind KindOf(FileSystem& fs, const QByteArray& path, qint64* size) {
    struct stat st {};
    if (fs.Lstat(path.constData(), &st) != 0) return EntryKind::Missing;
    if (size) *size = st.st_size;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

bool SameEntry(FileSystem& fs, const QByteArray& a, const QByteArray& b) {
    struct stat sa {
    }, sb{};
    if (fs.Lstat(a.constData(), &sa) != 0 || fs.Lstat(b.constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool InsideDirectory(FileSystem& fs, const QByteArray& dir, const QByteArray& ancestor) {
    struct stat top {};
    if (fs.Stat(ancestor.constData(), &top) != 0 || !S_ISDIR(top.st_mode)) return false;
    // Start at the deepest directory of the path that exists.
    QByteArray path = CanonicalPath(dir);
    int fd = -1;
    for (;;) {
        fd = fs.OpenDirectoryPath(AT_FDCWD, path.constData());
        if (fd >= 0 || path == "/" || path.isEmpty()) break;
        path = DirOf(path);
    }
    if (fd < 0) return false;
    Fd current(fs, fd);
    // Walk up through "..": each step is the directory the kernel itself would climb to.
    for (int depth = 0; depth < 65536; ++depth) {
        struct stat st {};
        if (fs.Fstat(current.fd, &st) != 0) return false;
        if (st.st_dev == top.st_dev && st.st_ino == top.st_ino) return true;
        int up = fs.OpenDirectoryPath(current.fd, "..");
        if (up < 0) return false;
        Fd parent(fs, up);
        struct stat pst {};
        if (fs.Fstat(parent.fd, &pst) != 0) return false;
        if (pst.st_dev == st.st_dev && pst.st_ino == st.st_ino) return false;  // the root
        std::swap(current.fd, parent.fd);
    }
    return false;
}

// Requires the prefix, digits, a dash, digits and a dash: ".~tarvik-42-0-b.txt" passes,
// ".~tarvik-42-b.txt" does not. RemoveStalePartials relies on this when it reads the process id.
bool IsPartialName(const char* name) {
    constexpr size_t n = sizeof kPartialPrefix - 1;
    if (strncmp(name, kPartialPrefix, n) != 0) return false;
    const char* p = name + n;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p++ != '-') return false;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    return *p == '-';
}

void RemoveStalePartials(FileSystem& fs, const QByteArray& dir) {
    QList<FileSystem::RawEntry> entries;
    if (fs.ReadDirectory(dir.constData(), entries) != 0) return;
    const uid_t me = geteuid();
    for (const FileSystem::RawEntry& e : entries) {
        if (!IsPartialName(e.name.constData())) continue;
        const long pid = strtol(e.name.constData() + sizeof kPartialPrefix - 1, nullptr, 10);
        if (pid <= 0 || pid == getpid()) continue;
        // A process that still exists (or that we may not signal) may still be writing it.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        const QByteArray path = dir + "/" + e.name;
        struct stat st {};
        if (fs.Lstat(path.constData(), &st) != 0) continue;
        if (st.st_uid != me || S_ISDIR(st.st_mode)) continue;
        fs.Unlink(path.constData());
    }
}

bool NewerThan(FileSystem& fs, const QByteArray& a, const QByteArray& b) {
    struct stat sa {
    }, sb{};
    if (fs.Lstat(a.constData(), &sa) != 0 || fs.Lstat(b.constData(), &sb) != 0) return false;
    if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
    return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

Result<void> CopyEntry(FileSystem& fs, const QByteArray& source, const QByteArray& target,
                       bool replace, bool keepOwner, EntryKind known) {
    IgnoreSizeSignal();
    // A file the caller has just looked at is opened at once; the open says what it is now.
    OpenedFile regular(fs);
    if (known == EntryKind::File && OpenRegularFile(fs, source, regular))
        return CopyOpenedFile(fs, regular, source, target, replace, keepOwner);
    regular.Close();
    struct stat st {};
    if (fs.Lstat(source.constData(), &st) != 0) return Fail(source, errno);
    if (S_ISDIR(st.st_mode)) return Fail(source, EISDIR);
    if (S_ISREG(st.st_mode)) {
        if (auto opened = OpenRegularFile(fs, source, regular); !opened) return opened;
        return CopyOpenedFile(fs, regular, source, target, replace, keepOwner);
    }
    return CopyOther(fs, st, source, target, replace, keepOwner);
}

Result<void> OpenRegularFile(FileSystem& fs, const QByteArray& path, OpenedFile& opened) {
    opened.Close();
    opened.fd = fs.OpenForReading(path.constData());
    if (opened.fd < 0) return Fail(path, errno);
    if (fs.Fstat(opened.fd, &opened.st) != 0) return Fail(path, errno);
    if (!S_ISREG(opened.st.st_mode)) return Fail(path, EINVAL);
    return {};
}

Result<void> CopyOpenedFile(FileSystem& fs, const OpenedFile& source, const QByteArray& sourcePath,
                            const QByteArray& target, bool replace, bool keepOwner) {
    IgnoreSizeSignal();
    if (!replace)
        if (auto done = CopyUnnamed(fs, source, sourcePath, target, keepOwner)) return *done;
    return CopyOther(fs, source.st, sourcePath, target, replace, keepOwner, &source);
}

namespace {
// Writes beside the target and renames into place: a replacement, a file where the file
// system has no unnamed files, a link or a node. `opened` is the regular source, if it is one.
Result<void> CopyOther(FileSystem& fs, const struct stat& st, const QByteArray& source,
                       const QByteArray& target, bool replace, bool keepOwner,
                       const OpenedFile* opened) {
    // Without replace the final rename refuses an existing name, so only a replacement looks.
    struct stat existing {};
    if (replace && fs.Lstat(target.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return Fail(target, EISDIR);
    const QByteArray written = SideName(target);
    Result<void> done = opened                ? CopyRegular(fs, *opened, source, written, keepOwner)
                        : S_ISLNK(st.st_mode) ? CopyLink(fs, source, written, keepOwner)
                                              : CopyNode(fs, source, written, keepOwner);
    if (!done) return done;
    int rc = replace ? fs.Rename(written.constData(), target.constData())
                     : fs.RenameNoReplace(written.constData(), target.constData());
    if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // File systems without the no-replace rename: a hard link refuses an existing name too.
        rc = fs.Link(written.constData(), target.constData());
        if (rc == 0) {
            fs.Unlink(written.constData());
        } else if (errno == EPERM || errno == EOPNOTSUPP) {
            // Nor hard links: the name was free a moment ago.
            rc = fs.Rename(written.constData(), target.constData());
        }
    }
    if (rc != 0) {
        int err = errno;
        fs.Unlink(written.constData());
        return Fail(target, err);
    }
    return {};
}
}  // namespace

Result<void> MoveEntry(FileSystem& fs, const QByteArray& source, const QByteArray& target,
                       bool replace) {
    struct stat st {};
    if (fs.Lstat(source.constData(), &st) != 0) return Fail(source, errno);
    if (!replace && fs.Lstat(target.constData(), &st) == 0) return Fail(target, EEXIST);
    if (fs.Rename(source.constData(), target.constData()) == 0) return {};
    if (errno != EXDEV) return Fail(target, errno);
    // Another volume: the source goes only once its copy is complete and closed.
    auto copied = CopyEntry(fs, source, target, replace, true);
    if (!copied) return copied;
    if (fs.Unlink(source.constData()) != 0) return Fail(source, errno);
    return {};
}

Result<void> RenameEntry(FileSystem& fs, const QByteArray& source, const QByteArray& target) {
    struct stat st {};
    if (fs.Lstat(source.constData(), &st) != 0) return Fail(source, errno);
    if (fs.Lstat(target.constData(), &st) == 0 && !SameEntry(fs, source, target))
        return Fail(target, EEXIST);
    if (fs.RenameNoReplace(source.constData(), target.constData()) == 0) return {};
    // File systems without the no-replace form, and letter-case changes on case-blind ones.
    if (errno != EINVAL && errno != EEXIST) return Fail(target, errno);
    if (fs.Rename(source.constData(), target.constData()) != 0) return Fail(target, errno);
    return {};
}

Result<void> MakeDirectories(FileSystem& fs, const QByteArray& path, unsigned mode) {
    struct stat st {};
    if (fs.Stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        return Fail(path, ENOTDIR);
    }
    if (errno != ENOENT) return Fail(path, errno);
    QByteArray parent = DirOf(path);
    if (parent != path && !parent.isEmpty()) {
        auto made = MakeDirectories(fs, parent, 0777);
        if (!made) return made;
    }
    if (fs.MakeDirectory(path.constData(), mode) != 0 && errno != EEXIST) return Fail(path, errno);
    if (fs.Stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(path, ENOTDIR);
    return {};
}

void CopyDirectoryMetadata(FileSystem& fs, const QByteArray& source, const QByteArray& target,
                           bool keepOwner) {
    struct stat st {};
    if (fs.Stat(source.constData(), &st) != 0) return;
    if (keepOwner) (void)fs.SetPathOwner(target.constData(), st.st_uid, st.st_gid);
    fs.SetPathMode(target.constData(), st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    fs.SetPathTimes(target.constData(), times, 0);
}

Result<QList<QByteArray>> ListDirectory(FileSystem& fs, const QByteArray& path) {
    QList<FileSystem::RawEntry> raw;
    if (fs.ReadDirectory(path.constData(), raw) != 0) return Fail(path, errno);
    QList<QByteArray> names;
    names.reserve(raw.size());
    for (FileSystem::RawEntry& e : raw) names.append(std::move(e.name));
    return names;
}

Result<QList<DirEntry>> ListEntries(FileSystem& fs, const QByteArray& path) {
    QList<FileSystem::RawEntry> raw;
    if (fs.ReadDirectory(path.constData(), raw) != 0) return Fail(path, errno);
    QList<DirEntry> entries;
    entries.reserve(raw.size());
    for (FileSystem::RawEntry& e : raw) {
        EntryKind kind;
        switch (e.type) {
            case DT_REG:
                kind = EntryKind::File;
                break;
            case DT_DIR:
                kind = EntryKind::Directory;
                break;
            case DT_LNK:
                kind = EntryKind::Link;
                break;
            case DT_UNKNOWN:
                kind = KindOf(fs, path + "/" + e.name);
                break;
            default:
                kind = EntryKind::Other;
                break;
        }
        entries.append(DirEntry{std::move(e.name), kind});
    }
    return entries;
}

Result<void> RemoveTree(FileSystem& fs, const QByteArray& path) {
    struct stat st {};
    if (fs.Lstat(path.constData(), &st) != 0) return Fail(path, errno);
    if (!S_ISDIR(st.st_mode)) {
        if (fs.Unlink(path.constData()) != 0) return Fail(path, errno);
        return {};
    }
    auto names = ListDirectory(fs, path);
    if (!names) return names.error();
    for (const QByteArray& name : *names) {
        auto removed = RemoveTree(fs, path + "/" + name);
        if (!removed) return removed;
    }
    if (fs.RemoveDirectory(path.constData()) != 0) return Fail(path, errno);
    return {};
}

QByteArray CanonicalPath(const QByteArray& path) {
    QByteArray absolute = path;
    if (!absolute.startsWith('/')) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) absolute = QByteArray(cwd) + "/" + absolute;
    }
    // Fold the parts lexically where they do not exist, resolve the existing head.
    QList<QByteArray> parts = absolute.split('/');
    QByteArray head = "/";
    int i = 0;
    for (; i < parts.size(); ++i) {
        if (parts[i].isEmpty() || parts[i] == ".") continue;
        QByteArray next = head == "/" ? "/" + parts[i] : head + "/" + parts[i];
        char resolved[PATH_MAX];
        // Any failure of realpath ends the resolving, and the failed part is taken up by the loop
        // below. If /a/link leads to /b and "new" is missing, /a/link/new/../x goes from /b to
        // /b/new, back to /b and ends as /b/x.
        if (!realpath(next.constData(), resolved)) break;
        head = resolved;
    }
    for (; i < parts.size(); ++i) {
        if (parts[i].isEmpty() || parts[i] == ".") continue;
        if (parts[i] == "..") {
            // DirOf("/") is "/", so surplus ".." parts cannot climb above the root.
            head = DirOf(head);
            continue;
        }
        head = head == "/" ? "/" + parts[i] : head + "/" + parts[i];
    }
    return head;
}
