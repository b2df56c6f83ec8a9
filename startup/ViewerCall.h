#pragma once
// Opens the built-in viewer for the view command, Enter's fallback and the archive view.
#include <QString>

class frmMain;

namespace ViewerCall {
// Shows the file in the viewer (modal) with the title and first view given.
void View(frmMain& main, const QString& path, const QString& title, int view);
}  // namespace ViewerCall
