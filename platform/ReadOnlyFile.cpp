#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NativePath.h"

Result<ReadOnlyFile> ReadOnlyFile::Open(const QString& path) {
    const QByteArray native = EncodePath(path);
    int fd;
    // Non-blocking so that opening a named pipe returns at once instead of waiting for a writer.
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return ErrnoError(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return ErrnoError(path, err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return ErrnoError(path, EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Error{path, kNotRegularFile};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return ReadOnlyFile(fd);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<uint64_t> ReadOnlyFile::Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return ErrnoError(QStringLiteral("fstat"), errno);
    return static_cast<uint64_t>(st.st_size);
}

Result<int64_t> ReadOnlyFile::ReadInto(uint64_t offset, char* buffer, int64_t length) const {
    int64_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(fd_, buffer + done, static_cast<size_t>(length - done),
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
