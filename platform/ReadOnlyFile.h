#pragma once
// A file opened for reading at any offset, by several threads at once (positioned reads share
// no file position). The descriptor stays valid after the path is removed.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/Result.h"

class FileSystem;

class ReadOnlyFile {
  public:
    // The error code when the path is a pipe, socket or device: reading one could wait for ever
    // or never end, so only regular files are opened.
    static constexpr int kNotRegularFile = 0x10001;

    // Never waits for a writer (a named pipe is refused, not waited on). The file is opened,
    // read and closed through fs, which must outlive it.
    static Result<ReadOnlyFile> Open(FileSystem& fs, const QString& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The size now (a file may grow or shrink while it is read).
    Result<uint64_t> Size() const;
    // Up to `length` bytes from `offset`; fewer at the end of the file.
    Result<QByteArray> ReadAt(uint64_t offset, int64_t length) const;
    // Same into a caller's buffer, returning the count read.
    Result<int64_t> ReadInto(uint64_t offset, char* buffer, int64_t length) const;

  private:
    ReadOnlyFile(FileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
    FileSystem* fs_ = nullptr;
    int fd_ = -1;
};
