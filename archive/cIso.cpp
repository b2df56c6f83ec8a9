/*
 * Lists ISO images by records and extracts them with command lines, leaving the library calls to
 * the shared wrapper.
 */
#include "archive/cIso.h"

#include "archive/ArchiveTypes.h"

cIso::cIso(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::UnIso32), "UnIso", notifier) {}

int cIso::SetArcFile(const QString& file) {
    RecordListing how;
    how.pattern = "*";
    how.unicodeMode = true;
    how.nameAndMethodByQuery = true;
    return ListByRecords(file, how);
}

void cIso::Extract(const QString& a, const QString& d, const QString& f, int o) {
    SetCommandLine(ArcCommand::IsoExtract(o, a, d, f));
}

int cIso::RunEntry(const QString& line, QString& output) {
    // Unicode mode is on only while the command runs, and is cleared again before the exit code
    // goes back.
    SetUnicodeMode(true);
    const int code = ArchiverWrapper::RunEntry(line, output);
    SetUnicodeMode(false);
    return code;
}
