#pragma once
// Files to and from the desktop: the clipboard's file lists (copy, paste, a cut pasted as a
// move), dragging entries out of the list and files dropped on the window. Every transfer runs
// through the copy command's engine with its questions, status line and Esc.
#include <QStringList>

#include "grid/DesktopHost.h"

class frmMain;

namespace ClipboardCommands {
// The desktop services: the test's stand-in when it set one, else the window.
DesktopHost* DesktopOf(frmMain& main);
// Full paths of the tagged entries in list order, or of the cursor entry; never "..".
QStringList SelectedPaths(frmMain& main);

// "クリップボードへコピー(&C)": beeps when the clipboard took them.
void CopyToClipboard(frmMain& main);
bool ClipboardHasFiles(frmMain& main);
// "クリップボードから張り付け(&P)": into the current directory.
void PasteFromClipboard(frmMain& main);

// A drag starting on the list offers the selected entries for copying.
void StartDrag(frmMain& main);
// The effect a drop would have now.
int DragOver(frmMain& main, const DragData& data);
// Carries out a drop with the effect DragOver gave; `button` is the one held during the drag
// (2, the right one, asks copy or move first).
void Drop(frmMain& main, const DragData& data, int effect, int button);
}  // namespace ClipboardCommands
