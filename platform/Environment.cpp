/*
 * Gathers the facts about the running program and settles which directories it uses. Detect
 * derives the layout from the executable's directory first, because whether the program is
 * installed decides if it may write beside itself. The other functions prepare the private work
 * directory and clear old work files out of a directory.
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
// The user database comes first; $USER is used only when it has no name for the real user id.
QString UserName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}
}  // namespace

QString Environment::ProgramDirFor(const QString& executableDir, const QString& homeDir,
                                   const QString& xdgConfigHome, bool installed) {
    // Write access is tested only for a program that is not installed, so root's access to an
    // installed prefix changes nothing.
    if (!installed && !executableDir.isEmpty() &&
        access(QFile::encodeName(executableDir).constData(), W_OK) == 0)
        return executableDir;
    // A relative $XDG_CONFIG_HOME is ignored like an unset one: with home "/home/a" both give
    // "/home/a/.config/Tarvik".
    QString base = xdgConfigHome.isEmpty() || !QDir::isAbsolutePath(xdgConfigHome)
                       ? homeDir + QStringLiteral("/.config")
                       : xdgConfigHome;
    return QDir::cleanPath(base + QStringLiteral("/Tarvik"));
}

Environment::Layout Environment::LayoutFor(const QString& executableDir) {
    // The relative places come from the build (the install rules use the same variables).
    const QString dir = QDir::cleanPath(executableDir);
    const QString libraryRelative = QStringLiteral(TARVIK_INSTALL_LIBDIR);  // "lib/tarvik"
    const QString binRelative = QStringLiteral(TARVIK_INSTALL_BINDIR);      // "bin"
    const QString manualRelative = QStringLiteral(TARVIK_INSTALL_MANUALDIR);
    QString prefix;
    // Only "bin" is chopped, so the prefix keeps its slash: "/usr/bin" becomes "/usr/", then
    // "/usr/lib/tarvik". That library directory must exist, otherwise a build folder that happens
    // to be called bin would count as installed.
    if (dir.endsWith(QLatin1Char('/') + binRelative) &&
        QFileInfo(dir.chopped(binRelative.size()) + libraryRelative).isDir())
        prefix = dir.chopped(binRelative.size());
    else if (dir.endsWith(QLatin1Char('/') + libraryRelative))
        prefix = dir.chopped(libraryRelative.size());
    if (prefix.isEmpty())
        return {dir, dir + QStringLiteral("/manual"), false};
    return {prefix + libraryRelative, prefix + manualRelative, true};
}

QString Environment::ManualIndex(bool japanese) const {
    if (manualDir.isEmpty()) return {};
    const QString index = manualDir + (japanese ? QStringLiteral("/ja") : QStringLiteral("/en")) +
                          QStringLiteral("/index.html");
    // Only an existing regular file is reported, so the caller can take an empty result as no
    // manual in this language.
    return QFileInfo(index).isFile() ? index : QString();
}

Environment Environment::Detect(const QString& executablePath) {
    Environment env;
    QFileInfo exe(executablePath);
    env.executableDir = exe.absolutePath();
    // completeBaseName stops at the last dot, so a name whose only dot is its first character
    // yields nothing and the default is used.
    env.exeBaseName = exe.completeBaseName().isEmpty() ? QStringLiteral("Tarvik") : exe.completeBaseName();
    env.homeDir = QDir::homePath();
    const Layout layout = LayoutFor(env.executableDir);
    env.libraryDir = layout.libraryDir;
    env.manualDir = layout.manualDir;
    env.installed = layout.installed;
    env.programDir = ProgramDirFor(env.executableDir, env.homeDir, qEnvironmentVariable("XDG_CONFIG_HOME"),
                                   env.installed);
    env.userName = UserName();
    env.computerName = QSysInfo::machineHostName();
    env.currentDir = QDir::currentPath();
    QString tmp = qEnvironmentVariable("TMPDIR");
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // An unset or empty variable gets the standard pair of folders; empty parts, as in "/a::/b",
    // are dropped.
    env.dataDirs = (dataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : dataDirs)
                       .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    env.tempRoot = tmp.isEmpty() || !QDir::isAbsolutePath(tmp) ? QStringLiteral("/tmp") : QDir::cleanPath(tmp);
    return env;
}

Result<QString> PrivateTempDir(const QString& tempRoot) {
    const QString dir = QDir::cleanPath(tempRoot + QStringLiteral("/tarvik-") + QString::number(getuid()));
    const QByteArray native = QFile::encodeName(dir);
    // An existing directory is not an error here, as earlier runs leave it behind; the checks
    // below decide if it can be used. User id 1000 under "/tmp" gives "/tmp/tarvik-1000".
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return ErrnoError(dir, errno);
    struct stat st {};
    // lstat does not follow a link, so a symbolic link of this name fails the directory test below
    // even if it points to a directory.
    if (lstat(native.constData(), &st) != 0) return ErrnoError(dir, errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return Error{dir + QStringLiteral(": not a directory of this user"), EPERM};
    // The mode is narrowed only if group or others have some access: 0755 & 0077 is 0055, so it is
    // set to 0700. This comes after the owner check.
    if ((st.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0)
        return ErrnoError(dir, errno);
    return dir;
}

void RemoveLeftoverWorkFiles(const QString& dir, const QString& baseName) {
    QDir d(dir);
    // Hidden and System bring in dot files and entries such as broken links, which the listing
    // would otherwise leave out.
    const auto entries = d.entryInfoList({baseName + QStringLiteral(".*")},
                                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        // isDir follows links, so a link to a directory needs the second test: the link itself is
        // removed and its target's contents stay.
        if (info.isDir() && !info.isSymLink())
            QDir(info.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(info.absoluteFilePath());
    }
}
