/*
 * Gathers the facts about the running process and looks after its work files. Detect fills an
 * Environment, leaving the choice of program directory to ProgramDirFor. PrivateTempDir and
 * RemoveLeftoverWorkFiles stand apart from it and work on the directories they are given.
 */
#include "platform/Environment.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString UserName() {
    // getpwuid returns storage that a later call may overwrite, so the name is copied at once.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}
}  // namespace

// With "/usr/bin" not writable, home "/home/u" and no XDG value, the result is
// "/home/u/.config/Tarvik". A relative XDG value is ignored, and the directory is not created
// here.
QString Environment::ProgramDirFor(const QString& executableDir, const QString& homeDir,
                                   const QString& xdgConfigHome) {
    if (!executableDir.isEmpty() &&
        access(QFile::encodeName(executableDir).constData(), W_OK) == 0)
        return executableDir;
    QString base = xdgConfigHome.isEmpty() || !QDir::isAbsolutePath(xdgConfigHome)
                       ? homeDir + QStringLiteral("/.config")
                       : xdgConfigHome;
    return QDir::cleanPath(base + QStringLiteral("/Tarvik"));
}

Environment Environment::Detect(const QString& executablePath) {
    Environment env;
    QFileInfo exe(executablePath);
    env.executableDir = exe.absolutePath();
    // Drops only the last suffix: "Tarvik.new.bin" gives "Tarvik.new". A name like ".bin" leaves
    // nothing, so the default steps in.
    env.exeBaseName = exe.completeBaseName().isEmpty() ? QStringLiteral("Tarvik") : exe.completeBaseName();
    env.homeDir = QDir::homePath();
    // Needs executableDir and homeDir, so both must be set before this line.
    env.programDir = ProgramDirFor(env.executableDir, env.homeDir, qEnvironmentVariable("XDG_CONFIG_HOME"));
    env.userName = UserName();
    env.computerName = QSysInfo::machineHostName();
    env.currentDir = QDir::currentPath();
    QString tmp = qEnvironmentVariable("TMPDIR");
    env.tempRoot = tmp.isEmpty() || !QDir::isAbsolutePath(tmp) ? QStringLiteral("/tmp") : QDir::cleanPath(tmp);
    return env;
}

Result<QString> PrivateTempDir(const QString& tempRoot) {
    const QString dir = QDir::cleanPath(tempRoot + QStringLiteral("/tarvik-") + QString::number(getuid()));
    const QByteArray native = QFile::encodeName(dir);
    // An existing entry is accepted here and judged by the checks below, so repeated calls return
    // the same directory.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return ErrnoError(dir, errno);
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link fails the directory test even when it
    // leads to a directory.
    if (lstat(native.constData(), &st) != 0) return ErrnoError(dir, errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return Error{dir + QStringLiteral(": not a directory of this user"), EPERM};
    // Rights for group or others are taken away rather than refused: 0755 & 0077 is 055, so the
    // mode becomes 0700. Failure to change it is an error.
    if ((st.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0)
        return ErrnoError(dir, errno);
    return dir;
}

void RemoveLeftoverWorkFiles(const QString& dir, const QString& baseName) {
    QDir d(dir);
    const auto entries = d.entryInfoList({baseName + QStringLiteral(".*")},
                                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        // isDir follows links, so the link test is needed: a link to a directory is itself removed
        // and the contents of its target stay.
        if (info.isDir() && !info.isSymLink())
            QDir(info.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(info.absoluteFilePath());
    }
}
