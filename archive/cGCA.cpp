/*
 * Lists and extracts GCA archives through the library, while for packing it only prepares the
 * argument text and tells whether the outside program can be found.
 */
#include "archive/cGCA.h"

#include "archive/ArchiveTypes.h"

cGCA::cGCA(const ArchiverLibraries& libraries, ArchiveNotifier* notifier)
    : ArchiverWrapper(libraries.Load(ArchiverLib::UnGCA32), "UnGCA", notifier),
      libraries_(libraries) {}

int cGCA::SetArcFile(const QString& file) {
    RecordListing how;
    how.pattern = "*";
    return ListByRecords(file, how);
}

void cGCA::Extract(const QString& a, const QString& d, const QString& f, int o) {
    // The command depends on the loaded library's version, so that is passed along.
    SetCommandLine(ArcCommand::GcaExtract(o, a, d, f, Version()));
}

QString cGCA::PackArguments(const QString& extraOption, const QString& password, const QString& a,
                            const QString& f) {
    // An option "sfx" with password "xyz" gives "s -pxyz"; an empty option without password gives
    // "a".
    QString letter = extraOption.startsWith(u's') ? QStringLiteral("s") : QStringLiteral("a");
    if (!password.isEmpty()) letter += QStringLiteral(" -p") + password;
    return ArcCommand::GcaPack(letter, a, f);
}

bool cGCA::CompressorFound() const { return libraries_.IsProgramFound(QStringLiteral("gcac.exe")); }
