/*
 * Lists and extracts ARJ archives through the base class, using the default record settings for
 * the listing.
 */
#include "archive/cARJ.h"

#include <filesystem>

#include "archive/ArchiveTypes.h"

cARJ::cARJ(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::UnArj32J), "Unarj", notifier) {}

int cARJ::SetArcFile(const QString& file) {
    RecordListing how;
    return ListByRecords(file, how);
}

void cARJ::Extract(const QString& a, const QString& d, const QString& f, int o) {
    // The library expects the destination to exist.
    std::filesystem::create_directories(ArcCommand::Unquote(d).toStdString(), error_);
    // The command gets the destination as passed in, quotes included; only the directory call
    // needed the bare path.
    SetCommandLine(ArcCommand::ArjExtract(o, a, d, f));
}
