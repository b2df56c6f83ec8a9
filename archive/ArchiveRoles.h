#pragma once
// What the archive view and the archive commands use besides their hosts: the file system,
// the system message box, the worker and the clock, the desktop, the input boxes, the private work
// directory, the beep and the progress window.
#include <QString>
#include <functional>
#include <memory>

#include "boxes/InputBoxRoles.h"

class BackgroundTask;
class Clock;
class DesktopHost;
class FileSystem;
class LogViewWindow;
class SystemDialogs;

struct ArchiveRoles {
    FileSystem& files;
    SystemDialogs& dialogs;
    BackgroundTask& background;
    Clock& clock;
    // The clipboard, tool tip and drags; nothing without a desktop.
    DesktopHost* desktop;
    // The input boxes it asks with, and through them the directory tree box.
    InputBoxRoles input;
    // Work files go in folders named after the program under the private work directory.
    QString workDirectory;
    QString exeBaseName;
    std::function<void()> beep;
    // The progress window (caption, information line); nothing when the front end has none.
    std::function<std::unique_ptr<LogViewWindow>(const QString&, const QString&)> createLogView;
};
