/*
 * Checks, lists, packs and extracts through one library, mostly by building a command line for the
 * base class to send. The set of libraries is kept by reference and must outlive the object,
 * because the BZ2 version is asked of a second library on each call.
 */
#include "archive/cTar.h"

#include "archive/ArchiveTypes.h"

cTar::cTar(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::Tar32), "Tar", notifier), libraries_(libraries) {}

bool cTar::CheckArchive(const QString& file) {
    using TypeFn = int (*)(const char*);
    // A missing entry gives false, just like a result of 0 or below.
    auto type = Entry<TypeFn>("GetArchiveType");
    return type && type(file.toUtf8().constData()) > 0;
}

int cTar::SetArcFile(const QString& file) {
    RecordListing how;
    how.attributeByQuery = true;
    return ListByRecords(file, how);
}

int cTar::BZ2LibVersion() const {
    using VersionFn = std::uint16_t (*)();
    auto library = libraries_.Load(ArchiverLib::BZ2Lib);
    auto version = library ? library->Entry<VersionFn>("BZ2GetVersion") : nullptr;
    // 0 stands for a missing library or a missing entry.
    return version ? version() : 0;
}

void cTar::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::TarPack(o, x, a, s, f, Version()));
}

void cTar::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::TarExtract(o, a, d, f));
}
