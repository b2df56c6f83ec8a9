#pragma once
// The program-wide state of starting programs, one per main window: the programs it started, the
// extension-link table and the process runner.
#include <memory>

#include "boxes/ExtLinkTable.h"
#include "commands/RunningProgramList.h"
#include "platform/ProcessRunner.h"

class frmMain;

struct ExecState {
    RunningProgramList running;
    ExtLinkTable links;
    // Reads the extension-link table and registers what happens at close: every wait ends and
    // the table is written. Called once when the main window is created.
    void Install(frmMain& main);
    static QString ExtLinkPath(frmMain& main);
    // The services' process runner, or our own real one when none is given.
    ProcessRunner& Runner(frmMain& main);

  private:
    std::unique_ptr<ProcessRunner> ownRunner_;
};
