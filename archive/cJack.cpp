/*
 * Joins split files by running one extract command through the shared wrapper, with its own output
 * size.
 */
#include "archive/cJack.h"

#include "archive/ArchiveTypes.h"

cJack::cJack(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::Jack32), "Jack", notifier) {
    // Its output buffer holds 256 characters whatever the file count.
    SetOutputShape(0, 256, QStringLiteral("[more...]"));
}

bool cJack::CheckArchive(const QString& file) {
    // CheckMode belongs to the object's users, so it is forced to 0 for this one check and then
    // put back.
    const int mode = CheckMode;
    CheckMode = 0;
    const bool ok = ArchiverWrapper::CheckArchive(file);
    CheckMode = mode;
    return ok;
}

void cJack::Extract(const QString& archive, const QString& directory) {
    SetCommandLine(ArcCommand::JackExtract(archive, directory));
}
