#pragma once
// Gives the file list's keys their commands: the file commands, the run and edit commands and
// the list's boxes, and connects the boxes to the commands that use them. Called once when the
// main window is created, with the window's one program host.
class MainProgramHost;
class frmMain;

void InstallCommandKeys(frmMain& main, MainProgramHost& program);
