/*
 * Turns a file's kernel time stamps into second-and-nanosecond pairs and back, and converts such
 * pairs to and from Qt date-times, which hold only milliseconds. A stamp that passes through a
 * date-time therefore loses its digits below the millisecond.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"

QDateTime FileStamp::ToLocal() const {
    return QDateTime::fromMSecsSinceEpoch(sec * 1000 + nsec / 1000000).toLocalTime();
}

FileStamp FileStamp::FromLocal(const QDateTime& local) {
    qint64 ms = local.toMSecsSinceEpoch();
    // Rounds down, not toward zero, so that nsec stays between 0 and 999999999 before 1970 too: -1
    // ms gives sec -1 and nsec 999000000.
    qint64 sec = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    return FileStamp{sec, qint32((ms - sec * 1000) * 1000000)};
}

Result<FileTimes> ReadFileTimes(FileSystem& fs, const QByteArray& path) {
    struct statx st {};
    if (fs.StatAt(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW,
                  STATX_BTIME | STATX_MTIME | STATX_ATIME, &st) != 0)
        return Error{QFile::decodeName(path) + QStringLiteral(": ") + SystemErrorText(errno),
                     errno};
    FileTimes times;
    times.write = FileStamp{st.stx_mtime.tv_sec, qint32(st.stx_mtime.tv_nsec)};
    times.access = FileStamp{st.stx_atime.tv_sec, qint32(st.stx_atime.tv_nsec)};
    // The mask tells which fields were filled in; without this test an unrecorded birth time would
    // pass for 1970.
    if (st.stx_mask & STATX_BTIME)
        times.creation = FileStamp{st.stx_btime.tv_sec, qint32(st.stx_btime.tv_nsec)};
    return times;
}

Result<void> WriteFileTimes(FileSystem& fs, const QByteArray& path, const FileStamp& write,
                            const FileStamp& access) {
    // Access comes first in the array, the reverse of the parameter order.
    struct timespec times[2] = {{access.sec, access.nsec}, {write.sec, write.nsec}};
    if (fs.SetPathTimes(path.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return Error{QFile::decodeName(path) + QStringLiteral(": ") + SystemErrorText(errno),
                     errno};
    return {};
}
