/*
 * Turns list text into bytes of the encoding asked for, writes them to a newly created file and
 * returns an object that owns that file. Ownership moves with the object, and the owner unlinks
 * the file when it is destroyed, assigned over or told to. Failure at any step yields an object
 * with an empty path.
 */
#include "archive/ResponseFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <utility>

#include "platform/FileSystem.h"

// Emptying the source's path leaves one owner; otherwise the source's destructor would delete the
// file still in use here.
ResponseFile::ResponseFile(ResponseFile&& other) noexcept
    : files_(other.files_), path_(std::exchange(other.path_, {})) {}

ResponseFile& ResponseFile::operator=(ResponseFile&& other) noexcept {
    if (this != &other) {
        // The file held so far goes first, since its path is about to be overwritten.
        Remove();
        files_ = other.files_;
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

ResponseFile::~ResponseFile() { Remove(); }

void ResponseFile::Remove() {
    if (!path_.isEmpty() && files_) (void)files_->Unlink(QFile::encodeName(path_).constData());
    // With the path cleared, a second call, or the destructor after it, does nothing.
    path_.clear();
}

ResponseFile ResponseFile::Make(FileSystem& files, const QString& tempDir, const QString& lines,
                                Encoding encoding) {
    QByteArray bytes;
    switch (encoding) {
        case Encoding::SystemLines:
            bytes = (lines + QStringLiteral("\r\n")).toUtf8();
            break;
        case Encoding::Utf8:
            bytes = lines.toUtf8();
            break;
        case Encoding::Utf16:
            for (QChar c : lines) {
                // Low byte first: U+3042 is written as 42 30.
                bytes.append(char(c.unicode() & 0xFF));
                bytes.append(char(c.unicode() >> 8));
            }
            break;
    }
    ResponseFile file;
    file.files_ = &files;
    if (tempDir.isEmpty()) return file;
    // A fresh name of six random letters, made exclusively: a name taken meanwhile is retried.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    int fd = -1;
    QByteArray path;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        QByteArray name(6, '\0');
        for (char& c : name) c = kLetters[QRandomGenerator::global()->bounded(62)];
        path = QFile::encodeName(tempDir) + "/~FM" + name + ".tmp";
        fd = files.CreateExclusive(path.constData(), 0600);
        // Only a taken name is worth another try; any other error ends the attempts.
        if (fd < 0 && errno != EEXIST) return file;
    }
    if (fd < 0) return file;
    // From here the object owns the file, so the Remove after a failed write finds it.
    file.path_ = QFile::decodeName(path);
    const char* data = bytes.constData();
    qsizetype written = 0;
    bool ok = true;
    while (written < bytes.size()) {
        // A write may take fewer bytes than offered; the loop goes on from the count so far.
        const ssize_t n =
            files.WriteAt(fd, data + written, size_t(bytes.size() - written), off_t(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += n;
    }
    // Closing can report a late write error, so it counts as a failure too.
    if (files.Close(fd) != 0) ok = false;
    if (!ok) file.Remove();
    return file;
}

QString ResponseLines(const QStringList& entries) {
    QString text;
    for (const QString& entry : entries) text += entry + QStringLiteral("\r\n");
    return text;
}
