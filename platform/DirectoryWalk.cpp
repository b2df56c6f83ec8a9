/*
 * Provides the steps of a directory walk that stays on one volume. A caller opens the start with
 * OpenDirectory, takes its device from DeviceOf, lists it with ReadNames and sorts each name with
 * Classify; OpenChild then descends. Everything below the start is reached relative to an open
 * descriptor, which Fd owns and closes.
 */
#include "platform/DirectoryWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileAttributes.h"

namespace DirectoryWalk {

Fd::~Fd() {
    if (fd_ >= 0) close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        // Release empties `other`, so the descriptor has one owner and is closed once.
        fd_ = other.Release();
    }
    return *this;
}

// `error` is written only on failure; after a success it keeps the caller's old value.
Fd OpenDirectory(const QByteArray& path, int* error) {
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && error) *error = errno;
    return Fd(fd);
}

Fd OpenChild(int dirFd, const char* name, int* error) {
    // O_NOFOLLOW makes the open fail if the name is a link, even one put there after Classify
    // looked. It guards only the last part of a path, so `name` must be a single name.
    const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && error) *error = errno;
    return Fd(fd);
}

bool DeviceOf(int fd, dev_t* device) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    *device = st.st_dev;
    return true;
}

namespace {

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

}  // namespace

int ReadNames(int fd, std::vector<Name>& names) {
    // Records are read in place and begin with 8-byte fields, hence the alignment.
    alignas(8) char buffer[32768];
    for (;;) {
        const long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) return errno;
        for (long offset = 0; offset < n;) {
            auto* d = reinterpret_cast<LinuxDirent64*>(buffer + offset);
            // Records vary in length, so each one tells where the next begins.
            offset += d->d_reclen;
            const char* s = d->d_name;
            if (s[0] == '.' && (s[1] == 0 || (s[1] == '.' && s[2] == 0))) continue;
            // The name is copied, because the next system call overwrites the buffer. New names
            // are added behind those already in the vector.
            names.push_back(Name{QByteArray(s), d->d_type});
        }
    }
}

Kind Classify(int dirFd, const Name& name, dev_t device) {
    if (name.type != DT_DIR && name.type != DT_UNKNOWN && name.type != DT_LNK) return Kind::File;
    struct statx st;
    const unsigned mask = STATX_TYPE;
    // If the entry cannot be examined, the reported type decides; an unknown type or a link then
    // counts as a file, so the walk does not enter it.
    if (statx(dirFd, name.bytes.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &st) != 0)
        return name.type == DT_DIR ? Kind::Directory : Kind::File;
    if (S_ISLNK(st.stx_mode)) {
        struct statx target;
        if (statx(dirFd, name.bytes.constData(), AT_NO_AUTOMOUNT, STATX_TYPE, &target) == 0 &&
            S_ISDIR(target.stx_mode))
            return Kind::LinkToDirectory;
        return Kind::File;
    }
    if (!S_ISDIR(st.stx_mode)) return Kind::File;
    // A bind mount can have the same device number as its surroundings, so the mount-root flag is
    // tested first. The mask says whether the flag is supported; the device comparison below
    // covers the other cases.
    if ((st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
        (st.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return Kind::OtherVolume;
    if (makedev(st.stx_dev_major, st.stx_dev_minor) != device) return Kind::OtherVolume;
    return Kind::Directory;
}

uint32_t DosAttributes(int fd) {
    char value[64];
    // A value longer than the buffer makes the call fail, which reads as 0 just like a missing
    // one.
    const ssize_t n = fgetxattr(fd, "user.DOSATTRIB", value, sizeof value);
    if (n <= 0) return 0;
    return ParseDosAttrib(QByteArray(value, static_cast<qsizetype>(n))).value_or(0);
}

}  // namespace DirectoryWalk
