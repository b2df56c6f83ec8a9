#pragma once
// What starting programs needs from the program: the process runner, where programs are
// found, the list's current directory (programs start there), the running-program list, the
// system message boxes and the progress window.
#include <QString>

#include "grid/LogViewWindow.h"
#include "platform/SearchPath.h"

class ModalLoops;
class ProcessRunner;
class RunningProgramList;
class SystemDialogs;

struct ExecEnvironment {
    ProcessRunner* runner = nullptr;
    ModalLoops* loops = nullptr;  // where waits on started programs are registered
    SearchPath searchPath;
    QString currentDir;
    RunningProgramList* running = nullptr;
    SystemDialogs* dialogs = nullptr;
    LogViewFactory createLogView;
    bool japanese = true;
};
