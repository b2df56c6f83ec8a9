/*
 * Finds an archiver library by looking for a matching shared object in an ordered list of
 * directories. SearchDirectories builds such a list from the program directory, the environment
 * and the dynamic linker's configuration, which ConfDirectories reads recursively. The constructor
 * stores the list it is given, and PathOf walks it on each query, so a library installed later is
 * seen without rebuilding the probe. Found is PathOf reduced to a yes or no.
 */
#include "platform/shell/LibraryProbe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
QStringList ConfDirectories(const QString& confFile, int depth) {
    QStringList dirs;
    QFile file(confFile);
    // Files at depths 0 to 4 are read, which ends the recursion when configuration files include
    // each other. An unreadable file yields an empty list.
    if (depth > 4 || !file.open(QIODevice::ReadOnly)) return dirs;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.startsWith(QStringLiteral("include "))) {
            const QString pattern = line.mid(8).trimmed();
            const QFileInfo info(pattern.startsWith(QLatin1Char('/'))
                                     ? pattern
                                     : QFileInfo(confFile).dir().filePath(pattern));
            const QDir dir = info.dir();
            for (const QString& name : dir.entryList({info.fileName()}, QDir::Files, QDir::Name))
                dirs << ConfDirectories(dir.filePath(name), depth + 1);
        } else if (line.startsWith(QLatin1Char('/'))) {
            dirs << line;
        }
    }
    return dirs;
}
}  // namespace

FileLibraryProbe::FileLibraryProbe(QStringList directories)
    : directories_(std::move(directories)) {}

QStringList FileLibraryProbe::SearchDirectories(const QString& programDir) {
    QStringList dirs{programDir};
    dirs << qEnvironmentVariable("LD_LIBRARY_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << ConfDirectories(QStringLiteral("/etc/ld.so.conf"), 0);
    dirs << QStringList{QStringLiteral("/lib"), QStringLiteral("/usr/lib"),
                        QStringLiteral("/usr/local/lib")};
    // The first occurrence stays, so the search order is kept.
    dirs.removeDuplicates();
    return dirs;
}

QString FileLibraryProbe::PathOf(const QString& name) const {
    QString base = name;
    if (base.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive)) base.chop(4);
    // An empty base would leave a pattern that matches "lib.so".
    if (base.isEmpty()) return {};
    const QRegularExpression file(QStringLiteral("^(lib)?") + QRegularExpression::escape(base) +
                                      QStringLiteral("\\.so(\\.[0-9.]+)?$"),
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString& dirPath : directories_) {
        const QDir dir(dirPath);
        for (const QString& entry : dir.entryList(QDir::Files | QDir::System, QDir::Name))
            if (file.match(entry).hasMatch()) return dir.filePath(entry);
    }
    return {};
}

bool FileLibraryProbe::Found(const QString& name) { return !PathOf(name).isEmpty(); }
