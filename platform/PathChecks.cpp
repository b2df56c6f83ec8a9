/*
 * Turns path text into the file system's own bytes with EncodePath and asks the given FileSystem
 * about them. The queries go through StatOf, which answers false for an empty path or a failed
 * stat, so they carry no error. MakePath reports its errors instead, creating one level at a time
 * from the root down.
 */
#include "platform/PathChecks.h"

#include <unistd.h>

#include <QDir>
#include <QStringList>
#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/NativePath.h"

namespace {
bool StatOf(FileSystem& fs, const QString& path, struct stat& st) {
    return !path.isEmpty() && fs.Stat(EncodePath(path).constData(), &st) == 0;
}
}  // namespace

bool PathExists(FileSystem& fs, const QString& path) {
    struct stat st {};
    return StatOf(fs, path, st);
}

bool IsDirectoryPath(FileSystem& fs, const QString& path) {
    struct stat st {};
    return StatOf(fs, path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(FileSystem& fs, const QString& path) {
    struct stat st {};
    return StatOf(fs, path, st) && S_ISREG(st.st_mode);
}

bool IsExecutableFile(FileSystem& fs, const QString& path) {
    // The file type is tested first because X_OK on a directory means it may be searched.
    return IsRegularFile(fs, path) && fs.Access(EncodePath(path).constData(), X_OK) == 0;
}

std::optional<QDateTime> ModificationTime(FileSystem& fs, const QString& path) {
    struct stat st {};
    if (!StatOf(fs, path, st)) return std::nullopt;
    // Finer parts are cut off: 5 s and 1999999 ns give 5001 ms.
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

Result<void> MakePath(FileSystem& fs, const QString& path) {
    QString partial;
    const QStringList parts =
        QDir::cleanPath(QDir::current().absoluteFilePath(path)).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        partial += u'/' + part;
        const QByteArray native = EncodePath(partial);
        if (fs.MakeDirectory(native.constData(), 0777) == 0) continue;
        // Kept before Stat below can overwrite errno.
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && fs.Stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        // EEXIST left over here means the name is taken by something that does not lead to a
        // directory.
        return ErrnoError(partial, err == EEXIST ? ENOTDIR : err);
    }
    return {};
}
