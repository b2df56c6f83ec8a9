#include "platform/DirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>

namespace {

// File systems that keep the DOS attribute bits, and how to ask for them.
enum class DosSource { None, FatIoctl, NtfsXattr, CifsXattr };

DosSource DosSourceOf(int dirFd) {
    struct statfs fs;
    if (fstatfs(dirFd, &fs) != 0) return DosSource::None;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x4d44UL:  // vfat, msdos
            return DosSource::FatIoctl;
        case 0x5346544eUL:  // ntfs
        case 0x7366746eUL:  // ntfs3
            return DosSource::NtfsXattr;
        case 0xFF534D42UL:  // cifs
        case 0xFE534D42UL:  // smb2
            return DosSource::CifsXattr;
        default:
            return DosSource::None;
    }
}

constexpr uint32_t kDosReadOnly = 0x01, kDosHidden = 0x02, kDosSystem = 0x04,
                   kDosArchive = 0x20;

uint32_t DosBits(DosSource source, int dirFd, const QByteArray& dirPath, const char* name) {
    if (source == DosSource::FatIoctl) {
        int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) return 0;
        uint32_t bits = 0;
        if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &bits) != 0) bits = 0;
        close(fd);
        return bits;
    }
    if (source == DosSource::None) return 0;
    const QByteArray path = dirPath + '/' + name;
    const char* key = source == DosSource::NtfsXattr ? "system.ntfs_attrib" : "user.cifs.dosattrib";
    uint32_t bits = 0;
    ssize_t n = lgetxattr(path.constData(), key, &bits, sizeof bits);
    return n == static_cast<ssize_t>(sizeof bits) ? bits : 0;
}

// The attribute letters of one entry. The single place that decides them: R when the owner may
// not write (or the file is immutable), H for a dot name or the DOS hidden bit, S and A from the
// DOS bits, D for a directory, C and E from the file system's compression and encryption flags.
QString ComputeAttributes(const struct statx& st, bool dotName, uint32_t dos) {
    const bool dir = S_ISDIR(st.stx_mode);
    const bool readOnly = !(st.stx_mode & S_IWUSR) || (dos & kDosReadOnly) ||
                          (st.stx_attributes & STATX_ATTR_IMMUTABLE);
    QString a(7, QLatin1Char('-'));
    if (readOnly) a[0] = QLatin1Char('R');
    if (dotName || (dos & kDosHidden)) a[1] = QLatin1Char('H');
    if (dos & kDosSystem) a[2] = QLatin1Char('S');
    if (dos & kDosArchive) a[3] = QLatin1Char('A');
    if (dir) a[4] = QLatin1Char('D');
    if (st.stx_attributes & STATX_ATTR_COMPRESSED) a[5] = QLatin1Char('C');
    if (st.stx_attributes & STATX_ATTR_ENCRYPTED) a[6] = QLatin1Char('E');
    return a;
}

bool IsAscii(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

bool KnownNotDirectory(unsigned char type) {
    return type == DT_REG || type == DT_FIFO || type == DT_SOCK || type == DT_CHR ||
           type == DT_BLK;
}

}  // namespace

Result<std::vector<DirectoryItem>> ReadDirectoryItems(const QString& path,
                                                      const DirectoryReadOptions& options) {
    const QByteArray dirPath = QFile::encodeName(path);
    int fd = open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int err = errno;
        close(fd);
        return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    }
    const DosSource dos = DosSourceOf(fd);
    std::vector<DirectoryItem> items;
    constexpr unsigned kMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME;
    errno = 0;
    while (struct dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        const size_t length = std::strlen(name);
        const bool dot = name[0] == '.' && length == 1;
        const bool parent = name[0] == '.' && name[1] == '.' && length == 2;
        if (dot && !options.includeDot) continue;
        if (parent && !options.includeParent) continue;

        DirectoryItem item;
        const QByteArray raw(name, static_cast<qsizetype>(length));
        item.name = QString::fromUtf8(raw);
        if (!IsAscii(name, length) && item.name.toUtf8() != raw) item.rawName = raw;
        if (options.keepFile && KnownNotDirectory(e->d_type) && !options.keepFile(item.name))
            continue;

        struct statx st;
        if (statx(fd, name, AT_NO_AUTOMOUNT, kMask, &st) != 0 &&
            statx(fd, name, AT_NO_AUTOMOUNT | AT_SYMLINK_NOFOLLOW, kMask, &st) != 0) {
            // Not even the entry itself answers (no search right on the directory): show what
            // the listing told.
            std::memset(&st, 0, sizeof st);
            st.stx_mode = e->d_type == DT_DIR ? (S_IFDIR | 0700) : (S_IFREG | 0600);
        }
        const bool isDir = S_ISDIR(st.stx_mode);
        if (!isDir && options.keepFile && !KnownNotDirectory(e->d_type) &&
            !options.keepFile(item.name))
            continue;
        const uint32_t dosBits = dos == DosSource::None || dot || parent
                                     ? 0
                                     : DosBits(dos, fd, dirPath, name);
        item.attributes = ComputeAttributes(st, name[0] == '.' && !dot && !parent, dosBits);
        item.size = isDir ? 0 : st.stx_size;
        item.mtimeMs = static_cast<int64_t>(st.stx_mtime.tv_sec) * 1000 +
                       st.stx_mtime.tv_nsec / 1000000;
        items.push_back(std::move(item));
        errno = 0;
    }
    const int err = errno;
    closedir(dir);
    if (err != 0) return Error{QString::fromLocal8Bit(std::strerror(err)), err};
    return items;
}
