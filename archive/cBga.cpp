/*
 * Lists, packs, moves and extracts through the base class: ArcCommand builds each command line and
 * SetCommandLine takes it. The archive check borrows the object's CheckMode for one call.
 */
#include "archive/cBga.h"

#include "archive/ArchiveTypes.h"

cBga::cBga(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::Bga32), "Bga", notifier) {}

int cBga::SetArcFile(const QString& file) {
    RecordListing how;
    // The one listing setting here that departs from the defaults.
    how.methodFromRecord = false;
    return ListByRecords(file, how);
}

bool cBga::CheckArchive(const QString& file) {
    // This library is always asked in mode 0.
    const int mode = CheckMode;
    CheckMode = 0;
    const bool ok = ArchiverWrapper::CheckArchive(file);
    CheckMode = mode;
    return ok;
}

void cBga::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::BgaPack(o, x, a, s, f));
}

void cBga::Move(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::BgaMove(o, x, a, s, f));
}

void cBga::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::BgaExtract(o, a, d, f));
}
