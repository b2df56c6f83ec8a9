/*
 * Prepares the files and archives that the archive tests work on and reads back what they produce.
 * Libraries are taken from the directory of the test program and copied to where a test wants
 * them. Archives come from three sources: MakeLzh packs through our own wrapper, RunIn starts
 * outside programs, and WriteStoredZip puts the bytes together itself, which gives it full control
 * over the member names. Failures are returned as false or as empty data, so callers have to check
 * them.
 */
#include "ArchiveFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "archive/ArchiverCommandLines.h"
#include "archive/cLHA.h"

namespace ArchiveFixtures {

QString BuiltLibraries() { return QCoreApplication::applicationDirPath(); }

// One library stands for the whole set.
bool LibrariesBuilt() { return QFile::exists(BuiltLibraries() + QStringLiteral("/libunlha32.so")); }

void CopyLibraries(const QString& dir) {
    QDir().mkpath(dir);
    const QDir bin(BuiltLibraries());
    // QFile::copy does not overwrite, so a library already in dir stays as it is.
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

// A missing file and an empty one both give an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RunIn(const QString& dir, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(program, arguments);
    // False when the program cannot be started as well as after 60 seconds without an end.
    if (!process.waitForFinished(60000)) return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool MakeLzh(const QString& libraries, const QString& archive, const QString& source,
             const QStringList& names) {
    const ArchiverLibraries libs(libraries, SearchPath({}, libraries));
    cLHA lha(libs, nullptr);
    QStringList quoted;
    for (const QString& name : names) quoted << ArcCommand::Quote(name);
    // The names are relative to source, which is passed with a trailing slash; each is quoted by
    // itself, so blanks in a name do not split it.
    lha.Pack(ArcCommand::Quote(archive), ArcCommand::Quote(source + u'/'), quoted.join(u' '), 7);
    return lha.ReturnCode() == 0 && QFile::exists(archive);
}

namespace {

quint32 Crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // Without the cast a signed char such as 0xE9 would be extended to 0xFFFFFFE9 and spoil
        // the upper bits.
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, which applies the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Low byte first: 0x0800 is written as 00 08.
void Put16(QByteArray& out, unsigned value) {
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void Put32(QByteArray& out, quint32 value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

bool WriteStoredZip(const QString& archive,
                    const std::vector<std::pair<QByteArray, QByteArray>>& members, bool utf8Flag) {
    const unsigned flags = utf8Flag ? 0x0800 : 0;
    // Seconds are stored in steps of two, so 3 means 06.
    const unsigned time = (3 << 11) | (4 << 5) | 3;             // 03:04:06
    const unsigned date = ((2024 - 1980) << 9) | (1 << 5) | 2;  // 2024-01-02
    QByteArray out, central;
    for (const auto& [name, data] : members) {
        // Taken before the local header is appended, since the central entry must point at its
        // start.
        const quint32 offset = quint32(out.size());
        const quint32 crc = Crc32(data);
        // The 24 bytes that the local header and the central entry have in common, built once so
        // that they cannot differ.
        QByteArray common;
        Put16(common, flags);
        Put16(common, 0);  // stored
        Put16(common, time);
        Put16(common, date);
        Put32(common, crc);
        Put32(common, quint32(data.size()));
        Put32(common, quint32(data.size()));
        Put16(common, unsigned(name.size()));
        Put16(common, 0);  // no extra field
        Put32(out, 0x04034b50);
        Put16(out, 20);
        out += common + name + data;
        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        central += common;
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, 0);  // external attributes
        Put32(central, offset);
        central += name;
    }
    // Taken before the directory is appended. One member a.txt of 3 bytes puts it at 30 + 5 + 3 =
    // 38.
    const quint32 centralAt = quint32(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, unsigned(members.size()));
    Put16(out, unsigned(members.size()));
    Put32(out, quint32(central.size()));
    Put32(out, centralAt);
    Put16(out, 0);
    QFile file(archive);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

}  // namespace ArchiveFixtures
