#include "archive/cRK.h"

#include "archive/ArchiveTypes.h"
#include "archive/OwnListing.h"

cRK::cRK(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::Rk32), "Rk", notifier) {}

int cRK::SubVersion() const {
    using VersionFn = std::uint16_t (*)();
    auto get = Entry<VersionFn>("GetSubVersion");
    return get ? get() : 0;
}

void cRK::SetRKPath(const QString& path) {
    using SetPathFn = int (*)(const char*);
    rkPath_ = path;
    if (auto set = Entry<SetPathFn>("SetRKPath")) set(path.toUtf8().constData());
}

void cRK::SetWorkingDirectory(const QString& directory) {
    using SetDirectoryFn = int (*)(const char*);
    if (auto set = Entry<SetDirectoryFn>("SetWorkingDirectory")) {
        set(directory.isEmpty() ? nullptr : directory.toUtf8().constData());
    }
}

void cRK::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    // The RK program runs in S. The library is told so rather than the whole process changing
    // its directory under the other threads' relative paths.
    SetWorkingDirectory(ArcCommand::Unquote(s));
    const int code = returnCode_;
    SetCommandLine(ArcCommand::RkPack(o, x, a, f));
    SetWorkingDirectory(QString());
    // Errors of the RK program are not ours to report: the code stays as it was.
    if (!IsLoaded()) returnCode_ = code;
}

void cRK::Extract(const QString& a, const QString& d, const QString& f, int o) {
    const int code = returnCode_;
    SetCommandLine(ArcCommand::RkExtract(o, a, d, f));
    if (!IsLoaded()) returnCode_ = code;
}

QString cRK::Listing(const QString& archive, const QDateTime& archiveTime) {
    ArcFiles& files = GetArcFiles();
    files.Clear();
    if (SetArcFile(archive) == 0 && files.Count() == 0) return OwnListingFailure(archive);
    QList<OwnListingEntry> entries;
    for (int i = 1; i <= files.Count(); ++i) {
        const ArcFile& file = files.Item(i);
        const QString path = file.Path == QString(kArcSeparator) ? QString() : file.Path;
        entries.append({file.OriginalSize, file.Attr, file.WriteTime, path + file.filename});
    }
    return OwnListingText(QStringLiteral("Rk32.DLL"), Version(), entries, archive, archiveTime);
}
