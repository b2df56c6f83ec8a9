#pragma once
// What starting programs needs from the program: the process runner, where programs are
// found, the list's current directory (programs start there), the running-program list, the
// system message boxes, the progress window, and the file system that documents and working
// directories are looked at through.
#include <QString>

#include "grid/LogViewWindow.h"
#include "platform/SearchPath.h"

class FileSystem;
class ModalLoops;
class ProcessRunner;
class RunningProgramList;
class SystemDialogs;

struct ExecEnvironment {
    ProcessRunner* runner = nullptr;
    ModalLoops* loops = nullptr;  // where waits on started programs are registered
    FileSystem* files = nullptr;
    SearchPath searchPath;
    QString currentDir;
    RunningProgramList* running = nullptr;
    SystemDialogs* dialogs = nullptr;
    LogViewFactory createLogView;
    bool japanese = true;
};
