#include "platform/FileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/FileSystem.h"

namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";
constexpr uint32_t kStoredBits = Attr::Hidden | Attr::System | Attr::Archive;

// Why one getxattr on the full path per entry: measured on 20,000 files (ext4 and tmpfs),
// getxattr on "dir/name" costs about as much as the stat itself, while going through
// "/proc/self/fd/N/name" costs 1.5 times that and openat + fgetxattr + close twice that (and
// would open devices and FIFOs). statx reports the compressed and encrypted flags itself, so
// no FS_IOC_GETFLAGS open is needed while listing.
constexpr unsigned kStatMask = STATX_BASIC_STATS | STATX_BTIME;

QByteArray NameOf(const QByteArray& path) {
    QByteArray p = path;
    while (p.size() > 1 && p.endsWith('/')) p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    return slash < 0 ? p : p.mid(slash + 1);
}

bool IsDotName(const char* name) {
    return name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

QString Shown(const QByteArray& nativePath) { return QFile::decodeName(nativePath); }

struct Stored {
    bool exists = false;
    bool unsupported = false;  // the file system keeps no user extended attributes
    int error = 0;
    uint32_t word = 0;
};

Stored ReadStored(FileSystem& fs, const char* path) {
    Stored s;
    QByteArray value(128, Qt::Uninitialized);
    for (int attempt = 0; attempt < 3; ++attempt) {
        ssize_t n = fs.GetPathAttribute(path, kDosAttrib, value.data(), size_t(value.size()));
        if (n >= 0) {
            value.truncate(n);
            s.exists = true;
            s.word = ParseDosAttrib(value).value_or(0);
            return s;
        }
        if (errno == ERANGE) {
            n = fs.GetPathAttribute(path, kDosAttrib, nullptr, 0);
            if (n < 0) break;
            value.resize(n + 1);
            continue;
        }
        break;
    }
    if (errno == ENOTSUP)
        s.unsupported = true;
    else if (errno != ENODATA && errno != ENOENT)
        s.error = errno;
    return s;
}

quint32 Le32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 Le16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// The inode flags through the file itself, for file systems whose statx does not report them.
uint32_t InodeFlags(FileSystem& fs, const char* path, const struct statx& st) {
    if (!S_ISREG(st.stx_mode) && !S_ISDIR(st.stx_mode)) return 0;
    bool compressed = false, encrypted = false;
    if (fs.InodeFlags(path, &compressed, &encrypted) != 0) return 0;
    return (compressed ? uint32_t(Attr::Compressed) : 0u) |
           (encrypted ? uint32_t(Attr::Encrypted) : 0u);
}

Error NoXattrError(const QByteArray& path) {
    return Error{QStringLiteral("The file system of %1 cannot store the hidden, system and archive "
                                "attributes")
                     .arg(Shown(path)),
                 EOPNOTSUPP};
}

}  // namespace

std::optional<uint32_t> ParseDosAttrib(const QByteArray& value) {
    const qsizetype nul = value.indexOf('\0');
    const QByteArray text = nul < 0 ? value : value.left(nul);
    const qsizetype after = nul < 0 ? value.size() : nul + 1;
    if (after >= value.size()) {
        // Only the text: "0x..." as Wine and Samba's compatible form write it.
        if (!text.startsWith("0x") && !text.startsWith("0X")) return std::nullopt;
        bool ok = false;
        const uint32_t word = text.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<uint32_t>(word) : std::nullopt;
    }
    // Samba's NDR form: the text, then aligned to 2 the version and the union level (both
    // 16 bits), then aligned to 4 the version's info record.
    qsizetype at = (after + 1) & ~qsizetype(1);
    if (at + 4 > value.size()) return std::nullopt;
    const quint16 version = Le16(value, at);
    const quint16 level = Le16(value, at + 2);
    at = (at + 4 + 3) & ~qsizetype(3);
    if (level != version) return std::nullopt;
    switch (version) {
        case 1:  // attrib first
            if (at + 4 > value.size()) return std::nullopt;
            return Le32(value, at);
        case 2:  // flags, attrib
        case 3:  // valid flags, attrib
        case 4:
        case 5: {
            if (at + 8 > value.size()) return std::nullopt;
            const quint32 flags = Le32(value, at);
            constexpr quint32 kAttribValid = 1;
            if (version >= 3 && !(flags & kAttribValid)) return std::nullopt;
            return Le32(value, at + 4);
        }
        default:
            return std::nullopt;
    }
}

int StatEntry(FileSystem& fs, int dirfd, const char* name, struct statx* st) {
    if (fs.StatAt(dirfd, name, AT_NO_AUTOMOUNT, kStatMask, st) == 0) return 0;
    const int err = errno;
    if (err != ENOENT && err != ELOOP) return err;
    // A broken link: the link itself, read as a file.
    if (fs.StatAt(dirfd, name, AT_NO_AUTOMOUNT | AT_SYMLINK_NOFOLLOW, kStatMask, st) == 0) return 0;
    return errno;
}

bool KeepsDosAttributes(FileSystem& fs, int dirfd) {
    if (fs.GetAttribute(dirfd, kDosAttrib, nullptr, 0) >= 0) return true;
    return errno != ENOTSUP;
}

uint32_t EntryAttributes(FileSystem& fs, const struct statx& st, const char* name,
                         const char* fullPath, bool* noXattrs) {
    uint32_t attrs = 0;
    if (!(st.stx_mode & S_IWUSR)) attrs |= Attr::ReadOnly;
    if (S_ISDIR(st.stx_mode)) attrs |= Attr::Directory;
    if (IsDotName(name)) attrs |= Attr::Hidden;
    if (st.stx_attributes & STATX_ATTR_COMPRESSED) attrs |= Attr::Compressed;
    if (st.stx_attributes & STATX_ATTR_ENCRYPTED) attrs |= Attr::Encrypted;
    if (noXattrs && *noXattrs) return attrs;
    Stored stored = ReadStored(fs, fullPath);
    if (stored.unsupported && noXattrs) *noXattrs = true;
    return attrs | (stored.word & kStoredBits);
}

Result<uint32_t> ReadAttributes(FileSystem& fs, const QByteArray& nativePath) {
    if (nativePath.isEmpty()) return Error{QStringLiteral("No file name given"), ENOENT};
    struct statx st;
    if (int err = StatEntry(fs, AT_FDCWD, nativePath.constData(), &st))
        return ErrnoError(Shown(nativePath), err);
    const QByteArray name = NameOf(nativePath);
    uint32_t attrs = EntryAttributes(fs, st, name.constData(), nativePath.constData());
    constexpr auto kFlagBits = STATX_ATTR_COMPRESSED | STATX_ATTR_ENCRYPTED;
    if ((st.stx_attributes_mask & kFlagBits) != kFlagBits)
        attrs |= InodeFlags(fs, nativePath.constData(), st);
    return attrs;
}

Result<uint32_t> ReadAttributes(FileSystem& fs, const QString& path) {
    return ReadAttributes(fs, QFile::encodeName(path));
}

Result<void> WriteAttributes(FileSystem& fs, const QByteArray& nativePath, uint32_t attrs) {
    const char* path = nativePath.constData();
    struct statx st;
    if (nativePath.isEmpty()) return Error{QStringLiteral("No file name given"), ENOENT};
    if (fs.StatAt(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE, &st) != 0)
        return ErrnoError(Shown(nativePath), errno);
    if (S_ISLNK(st.stx_mode)) {
        // This system keeps neither permission bits nor user attributes on a link itself, and
        // changing them through it would change the file it points to, wherever that is.
        auto shown = ReadAttributes(fs, nativePath);
        constexpr uint32_t kSettable = Attr::ReadOnly | Attr::Hidden | Attr::System | Attr::Archive;
        if (shown && (*shown & kSettable) == (attrs & kSettable)) return {};
        return Error{QStringLiteral("%1: the attributes of a symbolic link cannot be changed")
                         .arg(Shown(nativePath)),
                     EPERM};
    }
    const QByteArray name = NameOf(nativePath);
    const bool dotName = IsDotName(name.constData());
    if (dotName && !(attrs & Attr::Hidden)) {
        return Error{QStringLiteral("%1 stays hidden: names beginning with \".\" are always hidden")
                         .arg(Shown(name)),
                     EINVAL};
    }

    // Decide everything before changing anything, so a refused request changes nothing.
    const Stored stored = ReadStored(fs, path);
    if (stored.error) return ErrnoError(Shown(nativePath), stored.error);
    uint32_t wanted = attrs & (Attr::System | Attr::Archive);
    wanted |= dotName ? (stored.word & Attr::Hidden) : (attrs & Attr::Hidden);
    // Samba also reads R from the stored word; keep an existing word in step with the mode.
    const bool staleReadOnly =
        stored.exists && (stored.word & Attr::ReadOnly) != (attrs & Attr::ReadOnly);
    const bool writeStored = (stored.word & kStoredBits) != wanted || staleReadOnly;
    if (writeStored && stored.unsupported) return NoXattrError(nativePath);

    const mode_t mode = st.stx_mode & 07777;
    const bool isReadOnly = !(mode & S_IWUSR);
    const bool wantReadOnly = attrs & Attr::ReadOnly;
    mode_t current = mode;
    // Writing the stored word needs write permission, so R is cleared first and set last.
    if (isReadOnly && !wantReadOnly) {
        current = mode | S_IWUSR;
        if (fs.SetPathMode(path, current) != 0) return ErrnoError(Shown(nativePath), errno);
    }
    if (writeStored) {
        const uint32_t word =
            (stored.word & ~(kStoredBits | Attr::ReadOnly)) | wanted | (attrs & Attr::ReadOnly);
        const QByteArray text = QByteArray("0x") + QByteArray::number(word, 16) + '\0';
        int rc = fs.SetPathAttribute(path, kDosAttrib, text.constData(), size_t(text.size()));
        int err = rc == 0 ? 0 : errno;
        if (err == EACCES && !(current & S_IWUSR) && fs.SetPathMode(path, current | S_IWUSR) == 0) {
            // A read-only file that stays read-only: lend the owner write permission briefly.
            rc = fs.SetPathAttribute(path, kDosAttrib, text.constData(), size_t(text.size()));
            err = rc == 0 ? 0 : errno;
            (void)fs.SetPathMode(path, current);  // back as it was; the word is written
        }
        if (err) {
            if (current != mode) (void)fs.SetPathMode(path, mode);  // leave the file as it was
            return err == ENOTSUP ? NoXattrError(nativePath) : ErrnoError(Shown(nativePath), err);
        }
    }
    if (!isReadOnly && wantReadOnly) {
        if (fs.SetPathMode(path, mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
            return ErrnoError(Shown(nativePath), errno);
    }
    return {};
}

Result<void> WriteAttributes(FileSystem& fs, const QString& path, uint32_t attrs) {
    return WriteAttributes(fs, QFile::encodeName(path), attrs);
}

QString AttributeLetters(uint32_t attrs) {
    static const struct {
        uint32_t bit;
        char letter;
    } kLetters[] = {{Attr::ReadOnly, 'R'}, {Attr::Hidden, 'H'},    {Attr::System, 'S'},
                    {Attr::Archive, 'A'},  {Attr::Directory, 'D'}, {Attr::Compressed, 'C'},
                    {Attr::Encrypted, 'E'}};
    QString letters;
    for (const auto& l : kLetters) letters.append(QLatin1Char((attrs & l.bit) ? l.letter : '-'));
    return letters;
}

uint32_t AttributesFromLetters(const QString& letters) {
    static constexpr uint32_t kBits[] = {Attr::ReadOnly,  Attr::Hidden,     Attr::System,
                                         Attr::Archive,   Attr::Directory,  Attr::Compressed,
                                         Attr::Encrypted};
    static constexpr char kLetters[] = "RHSADCE";
    uint32_t bits = 0;
    for (qsizetype i = 0; i < letters.size() && i < 7; ++i)
        if (letters[i] == QLatin1Char(kLetters[i])) bits |= kBits[i];
    return bits;
}
