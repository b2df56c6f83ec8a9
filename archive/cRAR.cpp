/*
 * Lists RAR archives through the base class's record listing and extracts by building a command
 * line for the library, which the base class sends. No packing is offered.
 */
#include "archive/cRAR.h"

#include "archive/ArchiveTypes.h"

cRAR::cRAR(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::UnRar32), "Unrar", notifier) {}

int cRAR::SetArcFile(const QString& file) {
    RecordListing how;
    how.pattern = "*";
    how.dropDirectoryAttribute = true;
    return ListByRecords(file, how);
}

void cRAR::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::RarExtract(o, a, d, f));
}
