/*
 * Writes a member list to a uniquely named temporary file and ties that file's life to one object.
 * Make encodes the text first, then creates and fills the file; path_ is set as soon as the file
 * exists, so a later failure can clean up through Remove. An empty path_ means that nothing is
 * owned, which is also the state a move leaves behind.
 */
#include "archive/ResponseFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QStringList>
#include <cerrno>
#include <utility>

ResponseFile::ResponseFile(ResponseFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

ResponseFile& ResponseFile::operator=(ResponseFile&& other) noexcept {
    // Without this test a self-move would delete the file it is meant to keep.
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

ResponseFile::~ResponseFile() { Remove(); }

void ResponseFile::Remove() {
    if (!path_.isEmpty()) ::unlink(path_.toLocal8Bit().constData());
    path_.clear();
}

ResponseFile ResponseFile::Make(const QString& tempDir, const QString& lines, Encoding encoding) {
    QByteArray bytes;
    switch (encoding) {
        case Encoding::SystemLines:
            bytes = (lines + QStringLiteral("\r\n")).toUtf8();
            break;
        case Encoding::Utf8:
            bytes = lines.toUtf8();
            break;
        case Encoding::Utf16:
            // Low byte first: U+3042 becomes the bytes 42 30. A character beyond U+FFFF goes out
            // as its two surrogates.
            for (QChar c : lines) {
                bytes.append(char(c.unicode() & 0xFF));
                bytes.append(char(c.unicode() >> 8));
            }
            break;
    }
    ResponseFile file;
    if (tempDir.isEmpty()) return file;
    QByteArray pattern = (tempDir + QStringLiteral("/~FMXXXXXX.tmp")).toLocal8Bit();
    // The 4 is the length of ".tmp", which stays behind the replaced X's. The call changes the
    // pattern in place, so the path is taken from it afterwards.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) return file;
    file.path_ = QString::fromLocal8Bit(pattern);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= n;
    }
    // Closing can report a delayed write error, so it counts as a failure too.
    if (::close(fd) != 0) ok = false;
    if (!ok) file.Remove();
    return file;
}

QString ResponseLines(const QStringList& entries) {
    QString text;
    for (const QString& entry : entries) text += entry + QStringLiteral("\r\n");
    return text;
}
