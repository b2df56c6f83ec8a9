#pragma once
// Installs the file list's ways in and out besides the keys: find (F) and the per-directory
// sort orders (W), the mouse with its pop-up menus and tool tips (also the Apps key), the
// clipboard and drag and drop, and the change watch that re-reads the list after other
// programs changed it. Called once when the main window is created.
class frmMain;

void InstallDesktopCommands(frmMain& main);
