/*
 * Opens a regular file and reads it at given offsets through one descriptor. Open checks the type
 * on the descriptor, not the path, so the file checked is the one read later. The object owns the
 * descriptor; a move hands it on and leaves -1, which the destructor takes as nothing to close.
 */
#include "platform/ReadOnlyFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/NativePath.h"

Result<ReadOnlyFile> ReadOnlyFile::Open(FileSystem& fs, const QString& path) {
    const QByteArray native = EncodePath(path);
    int fd;
    // Opened without waiting, so that a named pipe returns at once instead of waiting for a
    // writer. A regular file reads the same either way, so the descriptor stays so.
    do {
        fd = fs.OpenToRead(native.constData());
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return ErrnoError(path, errno);
    // Owns the descriptor from here on, so each early return below closes it; the error is built
    // from errno before that close runs.
    ReadOnlyFile file(fs, fd);
    struct stat st {};
    if (fs.Fstat(fd, &st) != 0) return ErrnoError(path, errno);
    if (S_ISDIR(st.st_mode)) return ErrnoError(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return Error{path, kNotRegularFile};
    return file;
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fs_(other.fs_), fd_(other.fd_) {
    other.fd_ = -1;
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) (void)fs_->Close(fd_);  // read only: nothing is lost on close
        fs_ = other.fs_;
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) (void)fs_->Close(fd_);
}

Result<uint64_t> ReadOnlyFile::Size() const {
    struct stat st {};
    if (fs_->Fstat(fd_, &st) != 0) return ErrnoError(QStringLiteral("fstat"), errno);
    return static_cast<uint64_t>(st.st_size);
}

// Repeats short reads until the buffer is full or a read gives 0. Asked for 10 bytes with 6 left,
// it reads 6, then 0, and returns 6. After an error the buffer may be partly filled.
Result<int64_t> ReadOnlyFile::ReadInto(uint64_t offset, char* buffer, int64_t length) const {
    int64_t done = 0;
    while (done < length) {
        ssize_t n = fs_->ReadAt(fd_, buffer + done, static_cast<size_t>(length - done),
                                static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrnoError(QStringLiteral("read"), errno);
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

Result<QByteArray> ReadOnlyFile::ReadAt(uint64_t offset, int64_t length) const {
    QByteArray out(length, Qt::Uninitialized);
    auto n = ReadInto(offset, out.data(), length);
    if (!n) return n.error();
    out.truncate(*n);
    return out;
}
