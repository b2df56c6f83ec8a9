/*
 * Resolves a program or document name to a path. FromEnvironment splits PATH into directories, and
 * FindProgram and FindFile run the same search in Find, differing in whether a plain file or
 * directory may count. The first hit ends the search.
 */
#include "platform/SearchPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "platform/NativePath.h"

namespace {
// Looked at on the path's bytes: it may keep some that are not UTF-8 (see DecodePath).
bool IsProgramFile(const QString& path) {
    // Encoded once, so both calls below look at the same bytes.
    const QByteArray native = EncodePath(path);
    struct stat st;
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(native.constData(), X_OK) == 0;
}

bool Exists(const QString& path) {
    struct stat st;
    return ::stat(EncodePath(path).constData(), &st) == 0;
}

QString AbsoluteOf(const QString& path) {
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

QString Absolute(const QString& name, const QString& base) {
    if (QDir::isAbsolutePath(name)) return QDir::cleanPath(name);
    // With base "/home/u", the name "../bin/x" becomes "/home/bin/x"; an empty base means the
    // process's own current directory.
    return QDir::cleanPath(QDir(base.isEmpty() ? QDir::currentPath() : base).filePath(name));
}
}  // namespace

SearchPath SearchPath::FromEnvironment(const QString& programDir) {
    QStringList dirs;
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& dir : path.split(u':', Qt::SkipEmptyParts)) dirs << dir;
    return SearchPath(dirs, programDir);
}

QString SearchPath::FindProgram(const QString& name, const QString& currentDir) const {
    return Find(name, currentDir, false);
}

QString SearchPath::FindFile(const QString& name, const QString& currentDir) const {
    return Find(name, currentDir, true);
}

QString SearchPath::Find(const QString& name, const QString& currentDir, bool anyFile) const {
    // A NUL would end the native path early, so a different file would be looked up.
    if (name.isEmpty() || name.contains(QChar(0))) return {};
    auto look = [&](const QString& n) -> QString {
        if (n.contains(u'/')) {
            const QString path = Absolute(n, currentDir);
            return (anyFile ? Exists(path) : IsProgramFile(path)) ? path : QString();
        }
        for (const QString& dir : pathDirs_) {
            const QString path = QDir(dir).filePath(n);
            // Relative PATH entries are passed over, as they would depend on the working
            // directory. `anyFile` has no effect here or in the program directory.
            if (QDir::isAbsolutePath(dir) && IsProgramFile(path)) return path;
        }
        if (!programDir_.isEmpty()) {
            const QString path = QDir(programDir_).filePath(n);
            if (IsProgramFile(path)) return AbsoluteOf(path);
        }
        if (!currentDir.isEmpty()) {
            const QString path = QDir(currentDir).filePath(n);
            if (anyFile ? Exists(path) : IsProgramFile(path)) return AbsoluteOf(path);
        }
        return {};
    };
    QString found = look(name);
    // More than four characters, so a bare ".exe" is not cut down to nothing. "Tool.EXE" is tried
    // whole first, then as "Tool".
    if (found.isEmpty() && name.size() > 4) {
        const QString tail = name.right(4).toLower();
        if (tail == u".exe" || tail == u".com") found = look(name.chopped(4));
    }
    return found;
}
