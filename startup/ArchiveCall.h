#pragma once
// The archive view and the archive commands as the main window reaches them: the program's
// side of the archive layer's host, and the keys of the file list that work on archives.
#include <QString>

struct AppContext;
class ProgramHost;
struct ArchiveRoles;
class frmMain;

namespace ArchiveCall {

// The roles the archive view and the archive commands take, from the program's services.
ArchiveRoles RolesOf(AppContext& context);

// Whether the archive view opens a file of this name (by its extension, with the libraries
// present).
bool ViewOpens(frmMain& main, const QString& path);
// Runs the archive view on a file over the program host's file list; the list is read again by
// the caller.
void OpenArchive(frmMain& main, ProgramHost& program, const QString& path);
// An archive named on the command line opens once the window is up.
void OpenAtStart(frmMain& main);
// The file list's archive keys: compress, compress and move, extract, the archiver box, the ish
// tool box, ish creation, on the window's program host.
void InstallKeys(frmMain& main, ProgramHost& program);

}  // namespace ArchiveCall
