/*
 * Turns directory descriptors into classified entries. A walk opens its start by path and each
 * child relative to its parent's descriptor, ReadNames splits the raw records into names, and
 * Classify decides what each one is. The arena given to ReadNames must outlive the names, since
 * they point into its blocks. Classify judges against the device the caller passes, which DeviceOf
 * can supply from the start directory.
 */
#include "platform/DirectoryWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace DirectoryWalk {

Fd::~Fd() {
    if (fd_ >= 0) (void)fs_->Close(fd_);  // a directory read only: nothing is lost on close
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) (void)fs_->Close(fd_);
        fs_ = other.fs_;
        // Release leaves other at -1, so just one of the two objects closes the descriptor.
        fd_ = other.Release();
    }
    return *this;
}

Fd OpenDirectory(FileSystem& fs, const QByteArray& path, int* error) {
    const int fd = fs.OpenDirectory(AT_FDCWD, path.constData(), true);
    // error is written only on failure; the returned Fd then holds the negative value and Valid()
    // is false.
    if (fd < 0 && error) *error = errno;
    return Fd(fs, fd);
}

Fd OpenChild(FileSystem& fs, int dirFd, const char* name, int* error) {
    const int fd = fs.OpenDirectory(dirFd, name, false);
    if (fd < 0 && error) *error = errno;
    return Fd(fs, fd);
}

bool DeviceOf(FileSystem& fs, int fd, dev_t* device) {
    struct stat st;
    if (fs.Fstat(fd, &st) != 0) return false;
    *device = st.st_dev;
    return true;
}

namespace {

// Mirrors the kernel's getdents64 record, so field order and widths must stay as they are. The
// name starts at byte 19 (8 + 8 + 2 + 1), before the padded end of the struct.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

}  // namespace

bool EntryRecords::Next(const char** name, unsigned char* type) {
    if (at_ >= end_) return false;
    const auto* d = reinterpret_cast<const LinuxDirent64*>(at_);
    // Records vary in length and d_reclen includes their padding, so the name's length cannot be
    // used to step.
    at_ += d->d_reclen;
    *name = d->d_name;
    *type = d->d_type;
    return true;
}

QByteArray NameArena::Keep(const char* s, size_t n) {
    constexpr size_t kBlock = 16 * 1024;
    // The NUL counts too: with 10 bytes left, a 10-byte name needs 11 and starts a new block. The
    // old block's tail stays unused, and a name too long for kBlock gets a block of its own size.
    if (n + 1 > left_) {
        const size_t size = std::max(kBlock, n + 1);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        next_ = blocks_.back().get();
        left_ = size;
    }
    char* kept = next_;
    std::memcpy(kept, s, n);
    kept[n] = 0;
    next_ += n + 1;
    left_ -= n + 1;
    // fromRawData does not copy, so the result is a view of the block.
    return QByteArray::fromRawData(kept, static_cast<qsizetype>(n));
}

int ReadNames(FileSystem& fs, int fd, std::vector<Name>& names, NameArena& arena) {
    // The records are read in place and begin with 64-bit fields, hence the alignment.
    alignas(8) char buffer[32768];
    for (;;) {
        const ssize_t n = fs.ReadEntries(fd, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) return errno;
        EntryRecords records(buffer, n);
        const char* s;
        unsigned char type;
        while (records.Next(&s, &type)) {
            // Only the exact names "." and ".." are skipped; ".config" and "..a" are kept.
            if (s[0] == '.' && (s[1] == 0 || (s[1] == '.' && s[2] == 0))) continue;
            names.push_back(Name{arena.Keep(s, std::strlen(s)), type});
        }
    }
}

Kind Classify(FileSystem& fs, int dirFd, const Name& name, dev_t device) {
    if (name.type != DT_DIR && name.type != DT_UNKNOWN && name.type != DT_LNK) return Kind::File;
    struct statx st;
    const unsigned mask = STATX_TYPE;
    // When the entry cannot be examined, for instance because it has just gone, the reported type
    // decides.
    if (fs.StatAt(dirFd, name.bytes.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask,
                  &st) != 0)
        return name.type == DT_DIR ? Kind::Directory : Kind::File;
    if (S_ISLNK(st.stx_mode)) {
        struct statx target;
        if (fs.StatAt(dirFd, name.bytes.constData(), AT_NO_AUTOMOUNT, STATX_TYPE, &target) == 0 &&
            S_ISDIR(target.stx_mode))
            return Kind::LinkToDirectory;
        return Kind::File;
    }
    if (!S_ISDIR(st.stx_mode)) return Kind::File;
    // A bind mount can have the same device number as its surroundings, so the mount root flag is
    // tested before the device. The flag means something only where the attributes mask says it is
    // supported.
    if ((st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
        (st.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return Kind::OtherVolume;
    if (makedev(st.stx_dev_major, st.stx_dev_minor) != device) return Kind::OtherVolume;
    return Kind::Directory;
}

uint32_t DosAttributes(FileSystem& fs, int fd) {
    char value[64];
    const ssize_t n = fs.GetAttribute(fd, "user.DOSATTRIB", value, sizeof value);
    // A failed read and an empty value both count as no attributes, as does text that
    // ParseDosAttrib does not accept.
    if (n <= 0) return 0;
    return ParseDosAttrib(QByteArray(value, static_cast<qsizetype>(n))).value_or(0);
}

}  // namespace DirectoryWalk
