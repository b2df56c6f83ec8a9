#pragma once
// Opens the built-in viewer for the view command, Enter's fallback and the archive view.
#include <QString>

class ProgramStarting;
class frmMain;

namespace ViewerCall {
// Shows the file in the viewer (modal) with the title and first view given; the editor and the
// web addresses it opens start as `starting` starts programs.
void View(frmMain& main, ProgramStarting& starting, const QString& path, const QString& title,
          int view);
}  // namespace ViewerCall
