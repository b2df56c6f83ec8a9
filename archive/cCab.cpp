/*
 * Lists CAB archives with the default record settings, and packs or extracts them by sending a
 * line built by ArcCommand.
 */
#include "archive/cCab.h"

#include "archive/ArchiveTypes.h"

cCab::cCab(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::Cab32), "Cab", notifier) {
    // Set once after the base class is built, not around each check as cBga does.
    CheckMode = 0;
}

int cCab::SetArcFile(const QString& file) {
    RecordListing how;
    return ListByRecords(file, how);
}

void cCab::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::CabPack(o, x, a, s, f));
}

void cCab::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::CabExtract(o, a, d, f));
}
