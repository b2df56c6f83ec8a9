/*
 * Lists ACE archives by records with the pattern "*" and extracts by building a command line that
 * the base class sends to the library.
 */
#include "archive/cUnAce.h"

#include "archive/ArchiveTypes.h"

cUnAce::cUnAce(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::UnAceV2J), "UnAce", notifier) {}

int cUnAce::SetArcFile(const QString& file) {
    RecordListing how;
    how.pattern = "*";
    return ListByRecords(file, how);
}

void cUnAce::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::AceExtract(o, a, d, f));
}
