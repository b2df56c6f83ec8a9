/*
 * Reads and writes text files as lists of lines. Reading runs from raw bytes through
 * DecodeFileText, which picks the encoding by the leading mark, to SplitLines. Writing builds the
 * whole UTF-16 image in memory and hands it to WriteFileAtomically, which puts it in place of the
 * old file only after every byte was accepted. Failures travel back as a Result with the path or
 * system error, not as exceptions.
 */
#include "platform/ListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>

#include "platform/NativePath.h"
#include "platform/TextCodec.h"

namespace {

Result<QByteArray> ReadBytes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrnoError(path, errno);
    QByteArray bytes;
    struct stat st {};
    // The size is only a hint for the buffer; the loop below reads to the end of the file even if
    // fstat fails or the size is wrong.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
            int err = errno;
            ::close(fd);
            return ErrnoError(path, err);
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

QString DecodeUtf16(const QByteArray& bytes, bool bigEndian) {
    // An odd trailing byte is no character; drop it.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < units; ++i) {
        // The bytes 42 30 give hi 0x30 and lo 0x42 in little-endian order, hence U+3042.
        unsigned hi = bigEndian ? p[2 * i] : p[2 * i + 1];
        unsigned lo = bigEndian ? p[2 * i + 1] : p[2 * i];
        out[i] = static_cast<char16_t>((hi << 8) | lo);
    }
    return text;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one line end. In "a\r\nb" the CR at index 1 ends "a", the LF is skipped
        // and the next line starts at 3; without the skip an empty line would appear between them.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    // Text after the last line end is a line too; an empty tail is just the final line end.
    if (start < n) lines.append(text.mid(start));
    return lines;
}

}  // namespace

QString DecodeFileText(const QByteArray& bytes) {
    // The mark is cut off before decoding, so it never shows up as a first character of the text.
    if (bytes.startsWith("\xFF\xFE")) return DecodeUtf16(bytes.mid(2), false);
    if (bytes.startsWith("\xFE\xFF")) return DecodeUtf16(bytes.mid(2), true);
    if (bytes.startsWith("\xEF\xBB\xBF")) return TextCodec::DecodeUtf8OrCp932(bytes.mid(3));
    return TextCodec::DecodeUtf8OrCp932(bytes);
}

Result<void> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    auto fail = [&](int fallback) {
        // errno is taken before the calls below can change it; the fallback serves failures that
        // set none.
        int err = errno != 0 ? errno : fallback;
        Error error{path + QStringLiteral(": ") + file.errorString(), err};
        file.cancelWriting();
        return error;
    };
    errno = 0;
    // Unbuffered, so a short write shows here: a failed flush inside commit() would still
    // let the truncated file replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(EACCES);
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) return fail(EIO);
    errno = 0;
    if (!file.commit())
        return Error{path + QStringLiteral(": ") + file.errorString(), errno != 0 ? errno : EIO};
    return {};
}

Result<QStringList> ReadListFile(const QString& path) {
    auto bytes = ReadBytes(path);
    if (!bytes) return bytes.error();
    return SplitLines(DecodeFileText(*bytes));
}

Result<void> WriteListFile(const QString& path, const QStringList& lines) {
    QString text;
    qsizetype length = 0;
    // The 2 is for CR and LF. DisplayPath swaps single units for single units, so this length is
    // exact.
    for (const QString& line : lines) length += line.size() + 2;
    text.reserve(length);
    for (const QString& line : lines) {
        // A path keeping bytes that are not UTF-8 (lone surrogates) is stored as it is shown.
        text += DisplayPath(line);
        text += QStringLiteral("\r\n");
    }
    QByteArray bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes.append("\xFF\xFE", 2);
    for (QChar c : std::as_const(text)) {
        char16_t u = c.unicode();
        bytes.append(static_cast<char>(u & 0xFF));
        bytes.append(static_cast<char>(u >> 8));
    }
    return WriteFileAtomically(path, bytes);
}
