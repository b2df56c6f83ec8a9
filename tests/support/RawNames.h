/*
 * Paths stay QByteArray from RawPath to the system call, so no conversion can alter a name.
 */
#pragma once
// Fixtures whose names are not valid UTF-8, made and checked with POSIX calls on bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

inline QByteArray RawPath(const QString& base, const QByteArray& relative) {
    return QFile::encodeName(base) + '/' + relative;
}

inline void MakeRawDir(const QByteArray& path) {
    // The parent must exist and the directory must not.
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << std::strerror(errno);
}

inline void WriteRawFile(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Leaves the helper before a bad descriptor is used.
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(::write(fd, content.constData(), static_cast<size_t>(content.size())),
              content.size());
    ::close(fd);
}

inline bool RawExists(const QByteArray& path) {
    struct stat st;
    // lstat looks at the entry itself, so a dangling link counts as present.
    return ::lstat(path.constData(), &st) == 0;
}

// The file's content, or "<missing>".
inline QByteArray ReadRawFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<missing>";
    QByteArray out;
    char buffer[4096];
    // read() gives 0 at the end and -1 on error; both stop the loop, and what was read so far is
    // returned.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(fd);
    return out;
}
