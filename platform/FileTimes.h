#pragma once
// The three time stamps of a file. Write and access times are read and set to the nanosecond;
// the creation (birth) time is read where the file system records it, but this platform has no
// call that sets it.
#include <QByteArray>
#include <QDateTime>
#include <optional>

#include "platform/Result.h"

class FileSystem;

struct FileStamp {
    qint64 sec = 0;  // seconds since 1970-01-01 UTC
    qint32 nsec = 0;

    QDateTime ToLocal() const;
    static FileStamp FromLocal(const QDateTime& local);
    bool operator==(const FileStamp&) const = default;
};

struct FileTimes {
    std::optional<FileStamp> creation;  // empty when the file system does not record it
    FileStamp write;
    FileStamp access;
};

// A symbolic link's own times: touching a link never changes the file it points to. The calls
// go through fs.
Result<FileTimes> ReadFileTimes(FileSystem& fs, const QByteArray& path);
Result<void> WriteFileTimes(FileSystem& fs, const QByteArray& path, const FileStamp& write,
                            const FileStamp& access);

// Whether a creation time can be set on this platform (it cannot: no system call does it).
constexpr bool CanSetCreationTime() { return false; }
