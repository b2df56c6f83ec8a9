#pragma once
// The file-list commands that are a box and a directory change: help (End, F1), change
// directory (H), jump (J), make directory (K), drive (L), sort order (S), mask (Y), display of
// hidden and system files (Shift+D) and drive information (Shift+V). The key dispatcher calls
// one of these per key.
class frmMain;

namespace ListBoxCommands {
void Help(frmMain& main);
void ChangeDirectory(frmMain& main);
void DirectoryJump(frmMain& main);
void MakeDirectory(frmMain& main);
void DriveBox(frmMain& main);
void SortOrder(frmMain& main);
void ChangeMask(frmMain& main);
void ViewAttributes(frmMain& main);
void DriveInformation(frmMain& main);
}  // namespace ListBoxCommands
