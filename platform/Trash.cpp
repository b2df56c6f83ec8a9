/*
 * Moves a file or directory into a trash directory on its own volume by rename, beside an info
 * file with its path and deletion time. Put normalises the path, asks TrashDirFor for a directory,
 * then tries names until one is free in both info and files. TrashDirFor tries the home trash,
 * then the volume's shared one, then the user's own at the volume's top, and tells Put through
 * relativeTo how to record the path. A failed write or move takes the info file away again.
 */
#include "platform/Trash.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"

namespace {

Error Fail(const QByteArray& path, int err) {
    return Error{QFile::decodeName(path) + QStringLiteral(": ") + SystemErrorText(err), err};
}

// An entry directly under the root, such as /a, has its slash at 0 and gives / rather than an
// empty path.
QByteArray ParentOf(const QByteArray& path) {
    int slash = path.lastIndexOf('/');
    if (slash <= 0) return "/";
    return path.left(slash);
}

// The topmost directory of the volume holding path.
QByteArray MountTop(FileSystem& fs, const QByteArray& path, dev_t dev) {
    QByteArray top = path;
    // Climbs while the parent is on the same device: from /mnt/usb/docs it stops at /mnt/usb when
    // /mnt is on another.
    while (top != "/") {
        QByteArray parent = ParentOf(top);
        struct stat st {};
        if (fs.Stat(parent.constData(), &st) != 0 || st.st_dev != dev) break;
        top = parent;
    }
    return top;
}

// A trash directory with its two sub-directories, made private when it is new.
bool Prepare(FileSystem& fs, const QByteArray& dir) {
    if (!MakeDirectories(fs, dir, 0700)) return false;
    for (const char* sub : {"/files", "/info"}) {
        QByteArray path = dir + sub;
        if (fs.MakeDirectory(path.constData(), 0700) != 0 && errno != EEXIST) return false;
        struct stat st {};
        // EEXIST passes above, so this rejects a file or link already standing under the name.
        if (fs.Lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

}  // namespace

Trash::Trash(FileSystem& fs, QByteArray homeTrash, uid_t uid, std::function<QDateTime()> now)
    : fs_(fs), homeTrash_(std::move(homeTrash)), uid_(uid), now_(std::move(now)) {}

QByteArray Trash::HomeTrashFor(const QString& xdgDataHome, const QString& homeDir) {
    if (!xdgDataHome.isEmpty() && xdgDataHome.startsWith('/'))
        return QFile::encodeName(xdgDataHome) + "/Trash";
    return QFile::encodeName(homeDir) + "/.local/share/Trash";
}

Result<QByteArray> Trash::TrashDirFor(const QByteArray& path, QByteArray& relativeTo) {
    struct stat st {};
    if (fs_.Lstat(path.constData(), &st) != 0) return Fail(path, errno);
    relativeTo.clear();
    struct stat home {};
    // A rename can't cross file systems, so the home trash serves files on its own device. It is
    // made first because its device can't be read until it exists.
    if (Prepare(fs_, homeTrash_) && fs_.Stat(homeTrash_.constData(), &home) == 0 &&
        home.st_dev == st.st_dev)
        return homeTrash_;

    const QByteArray top = MountTop(fs_, ParentOf(path), st.st_dev);
    const QByteArray uid = QByteArray::number(uid_);
    // A shared .Trash prepared by the administrator: a real directory with the sticky bit.
    const QByteArray shared = (top == "/" ? "" : top) + "/.Trash";
    struct stat sh {};
    if (fs_.Lstat(shared.constData(), &sh) == 0 && S_ISDIR(sh.st_mode) && (sh.st_mode & S_ISVTX)) {
        QByteArray mine = shared + "/" + uid;
        struct stat m {};
        if (Prepare(fs_, mine) && fs_.Lstat(mine.constData(), &m) == 0 && S_ISDIR(m.st_mode) &&
            m.st_uid == uid_) {
            relativeTo = top;
            return mine;
        }
    }
    const QByteArray own = (top == "/" ? "" : top) + "/.Trash-" + uid;
    if (fs_.MakeDirectory(own.constData(), 0700) != 0 && errno != EEXIST) {
        // Kept before the string building below can change errno.
        int err = errno;
        return Error{QFile::decodeName(path) + QStringLiteral(": no trash can on this volume (") +
                         QFile::decodeName(own) + QStringLiteral(": ") + SystemErrorText(err) +
                         QStringLiteral(")"),
                     err};
    }
    struct stat o {};
    // The directory may have been there already, so it must be a real one owned by this user
    // before Prepare adds anything inside.
    if (fs_.Lstat(own.constData(), &o) != 0 || !S_ISDIR(o.st_mode) || o.st_uid != uid_ ||
        !Prepare(fs_, own))
        return Error{QFile::decodeName(path) + QStringLiteral(": the trash can of this volume (") +
                         QFile::decodeName(own) + QStringLiteral(") is not usable"),
                     EACCES};
    relativeTo = top;
    return own;
}

Result<QByteArray> Trash::Put(const QByteArray& given) {
    // The entry itself is never resolved: a link goes to the trash as a link.
    QByteArray absolute = given.startsWith('/') ? given : CanonicalPath(".") + "/" + given;
    while (absolute.size() > 1 && absolute.endsWith('/')) absolute.chop(1);
    // The root leaves an empty name here, and . and .. are no entries that could be moved.
    const QByteArray name = absolute.mid(absolute.lastIndexOf('/') + 1);
    if (name.isEmpty() || name == "." || name == "..") return Fail(given, EINVAL);
    QByteArray parent = CanonicalPath(ParentOf(absolute));
    const QByteArray path = (parent == "/" ? "" : parent) + "/" + name;

    QByteArray relativeTo;
    auto dir = TrashDirFor(path, relativeTo);
    if (!dir) return dir.error();

    // An empty relativeTo keeps the full path. With /mnt/usb, /mnt/usb/docs/a.txt is stored as
    // docs/a.txt; the root is a separate case because its own slash is the separator.
    QByteArray stored = path;
    if (!relativeTo.isEmpty() && relativeTo != "/")
        stored = path.mid(relativeTo.size() + 1);
    else if (relativeTo == "/")
        stored = path.mid(1);
    // Percent encoding keeps a line break in a name from starting a new line in the info file;
    // slashes stay.
    const QByteArray info =
        "[Trash Info]\nPath=" + stored.toPercentEncoding("/") +
        "\nDeletionDate=" + now_().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        "\n";

    // The info file is made first: its exclusive creation reserves the name.
    for (int n = 1; n < 100000; ++n) {
        // a.txt is tried as it is, then as a.txt.2, a.txt.3 and so on.
        QByteArray trashName = n == 1 ? name : name + "." + QByteArray::number(n);
        QByteArray infoPath = *dir + "/info/" + trashName + ".trashinfo";
        int fd = fs_.CreateExclusive(infoPath.constData(), 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fail(infoPath, errno);
        }
        bool written = fs_.WriteAt(fd, info.constData(), size_t(info.size()), 0) == info.size();
        if (fs_.Close(fd) != 0) written = false;
        QByteArray filesPath = *dir + "/files/" + trashName;
        struct stat st {};
        // An entry can lie in files without an info file, and the rename below could replace it.
        if (written && fs_.Lstat(filesPath.constData(), &st) == 0) {
            (void)fs_.Unlink(infoPath.constData());  // the name is taken: try the next
            continue;
        }
        if (!written) {
            // A short write need not set errno, hence EIO when it is 0.
            int err = errno ? errno : EIO;
            (void)fs_.Unlink(infoPath.constData());  // the failure to write is what is told
            return Fail(infoPath, err);
        }
        if (fs_.Rename(path.constData(), filesPath.constData()) != 0) {
            int err = errno;
            (void)fs_.Unlink(infoPath.constData());  // the failed move is what is told
            return Fail(path, err);
        }
        return filesPath;
    }
    return Fail(path, EEXIST);
}
