/*
 * Tells which volume a path lies on and translates drive-letter paths, working on the list that a
 * subclass supplies through Volumes(). VolumeOf normalizes the path and picks the mount point; the
 * calls for root, letter and remembered directory build on it.
 */
#include "platform/VolumeTable.h"

#include <QRegularExpression>

#include <sys/stat.h>

#include <QDir>

#include "platform/NativePath.h"

VolumeTable::~VolumeTable() = default;

QString VolumeTable::NormalizePath(const QString& path) {
    if (path.isEmpty()) return path;
    // Works on the text alone: ".." is folded without asking the file system, so symbolic links
    // are not resolved. A relative path starts at the current directory.
    QString p =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    // cleanPath keeps a leading "//", which on this platform is the root as well.
    while (p.startsWith(QLatin1String("//"))) p.remove(0, 1);
    return p;
}

bool VolumeTable::PathIsUnder(const QString& path, const QString& root) {
    // The root needs its own case: for "/home" the test below would find "h" at index 1 instead of
    // "/" and refuse.
    if (root == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    if (!path.startsWith(root)) return false;
    return path.size() == root.size() || path.at(root.size()) == QLatin1Char('/');
}

std::optional<Volume> VolumeTable::VolumeOf(const QString& path) {
    QString p = NormalizePath(path);
    if (p.isEmpty()) return std::nullopt;
    std::optional<Volume> best;
    for (const Volume& v : Volumes()) {
        if (!PathIsUnder(p, v.mountPoint)) continue;
        // "/media/usb/x" lies under "/" (1 character) and "/media/usb" (10); the longer one wins.
        if (!best || v.mountPoint.size() > best->mountPoint.size()) best = v;
    }
    return best;
}

std::optional<Volume> VolumeTable::VolumeByLetter(QChar letter) {
    QChar wanted = letter.toUpper();
    for (const Volume& v : Volumes())
        if (v.letter == wanted) return v;
    return std::nullopt;
}

QString VolumeTable::DriveRoot(const QString& path) {
    auto v = VolumeOf(path);
    return v ? v->mountPoint : QString();
}

bool VolumeTable::IsDriveRoot(const QString& path) {
    auto v = VolumeOf(path);
    return v && v->mountPoint == NormalizePath(path);
}

QChar VolumeTable::LetterOf(const QString& path) {
    auto v = VolumeOf(path);
    return v ? v->letter : QChar();
}

void VolumeTable::RememberDirectory(const QString& path) {
    QString p = NormalizePath(path);
    auto v = VolumeOf(p);
    // Keyed by mount point, because letters follow the order of mounts and can shift when a volume
    // comes or goes.
    if (v) lastDirectories_.insert(v->mountPoint, p);
}

QString VolumeTable::LastDirectory(QChar letter) {
    auto v = VolumeByLetter(letter);
    if (!v) return QString();
    QString last = lastDirectories_.value(v->mountPoint);
    if (last.isEmpty()) return v->mountPoint;
    // A volume mounted since then below the remembered directory's path takes it over.
    auto owner = VolumeOf(last);
    if (!owner || owner->mountPoint != v->mountPoint || !DirectoryExists(last)) {
        return v->mountPoint;
    }
    return last;
}

bool VolumeTable::DirectoryExists(const QString& path) {
    struct stat st;
    // stat follows links, so a link to a directory counts as a directory.
    return ::stat(EncodePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool VolumeTable::NamesUnknownDrive(const QString& typed) {
    if (typed.size() < 2 || typed[1] != QLatin1Char(':')) return false;
    const QChar letter = typed[0];
    if (letter.unicode() > 0x7F || !letter.isLetter()) return false;
    // "Q:x" is not taken for a drive path; a file name may contain ":" here.
    if (typed.size() > 2 && typed[2] != QLatin1Char('\\') && typed[2] != QLatin1Char('/'))
        return false;
    return !VolumeByLetter(letter);
}

QString VolumeTable::FromDriveLetterPath(const QString& typed) {
    static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]):[\\\\/](.*)$"));
    const auto m = drivePath.match(typed);
    if (!m.hasMatch()) return typed;
    const auto volume = VolumeByLetter(m.captured(1)[0]);
    if (!volume) return typed;
    QString rest = m.captured(2);
    // With D: at "/media/usb", "D:\a\b" becomes "/media/usb/a/b".
    return volume->mountPoint + QLatin1Char('/') + rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
}
