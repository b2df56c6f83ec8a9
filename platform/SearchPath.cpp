#include "platform/SearchPath.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool IsProgramFile(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

bool Exists(const QFileInfo& info) { return info.exists(); }

QString Absolute(const QString& name, const QString& base) {
    if (QDir::isAbsolutePath(name)) return QDir::cleanPath(name);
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
    if (name.isEmpty() || name.contains(QChar(0))) return {};
    auto look = [&](const QString& n) -> QString {
        if (n.contains(u'/')) {
            QFileInfo info(Absolute(n, currentDir));
            return (anyFile ? Exists(info) : IsProgramFile(info)) ? info.absoluteFilePath()
                                                                  : QString();
        }
        for (const QString& dir : pathDirs_) {
            QFileInfo info(QDir(dir).filePath(n));
            if (QDir::isAbsolutePath(dir) && IsProgramFile(info)) return info.absoluteFilePath();
        }
        if (!programDir_.isEmpty()) {
            QFileInfo info(QDir(programDir_).filePath(n));
            if (IsProgramFile(info)) return info.absoluteFilePath();
        }
        if (!currentDir.isEmpty()) {
            QFileInfo info(QDir(currentDir).filePath(n));
            if (anyFile ? Exists(info) : IsProgramFile(info)) return info.absoluteFilePath();
        }
        return {};
    };
    QString found = look(name);
    if (found.isEmpty() && name.size() > 4) {
        const QString tail = name.right(4).toLower();
        if (tail == u".exe" || tail == u".com") found = look(name.chopped(4));
    }
    return found;
}
