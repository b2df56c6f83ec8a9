/*
 * Builds command lines for packing, moving and extracting, and lists members by records.
 * Extraction alone touches the disk itself, making the target directory before the command is
 * sent.
 */
#include "archive/cUnHki.h"

#include <filesystem>

#include "archive/ArchiveTypes.h"

cUnHki::cUnHki(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::UnHki32), "UnHki", notifier) {}

int cUnHki::SetArcFile(const QString& file) {
    RecordListing how;
    how.pattern = "*";
    how.methodByQuery = true;
    return ListByRecords(file, how);
}

void cUnHki::Pack(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::HkiPack(o, x, a, s, f));
}

void cUnHki::Move(const QString& a, const QString& s, const QString& f, int o, const QString& x) {
    SetCommandLine(ArcCommand::HkiMove(o, x, a, s, f));
}

void cUnHki::Extract(const QString& a, const QString& d, const QString& f, int o) {
    const QString dir = ArcCommand::PreparedDirectory(d);
    // The file system needs the bare path, while the command keeps dir as prepared. With error_
    // passed, a failure does not throw and the command is still sent.
    std::filesystem::create_directories(ArcCommand::Unquote(dir).toStdString(), error_);
    SetCommandLine(ArcCommand::HkiExtract(o, a, dir, f));
}
