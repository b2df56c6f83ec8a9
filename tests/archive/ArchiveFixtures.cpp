#include "ArchiveFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "archive/ArchiverCommandLines.h"
#include "archive/cLHA.h"

namespace ArchiveFixtures {

QString BuiltLibraries() { return QCoreApplication::applicationDirPath(); }

bool LibrariesBuilt() { return QFile::exists(BuiltLibraries() + QStringLiteral("/libunlha32.so")); }

void CopyLibraries(const QString& dir) {
    QDir().mkpath(dir);
    const QDir bin(BuiltLibraries());
    for (const QString& name : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files))
        QFile::copy(bin.filePath(name), dir + u'/' + name);
}

void WriteFiles(const QString& dir, const std::vector<std::pair<QString, QByteArray>>& files) {
    for (const auto& [name, contents] : files) {
        const QString path = dir + u'/' + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(contents);
    }
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RunIn(const QString& dir, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool MakeLzh(const QString& libraries, const QString& archive, const QString& source,
             const QStringList& names) {
    const ArchiverLibraries libs(libraries, SearchPath({}, libraries));
    cLHA lha(libs, nullptr);
    QStringList quoted;
    for (const QString& name : names) quoted << ArcCommand::Quote(name);
    lha.Pack(ArcCommand::Quote(archive), ArcCommand::Quote(source + u'/'), quoted.join(u' '), 7);
    return lha.ReturnCode() == 0 && QFile::exists(archive);
}

}  // namespace ArchiveFixtures
