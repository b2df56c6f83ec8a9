#pragma once
// The services the program runs on, made once at start and passed to what needs them.
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/SingleInstance.h"
#include "platform/SystemDialogs.h"
#include "platform/WindowHost.h"
#include "screen/KeyEvent.h"

class TextScreen;
class SettingsFile;
class VolumeTable;
class NetworkShare;
class LibraryProbe;

using WindowFactory = std::function<std::unique_ptr<WindowHost>(TextScreen&, ScreenEvents&)>;

struct AppContext {
    Environment env;
    QString tempDir;  // private per-user work directory
    Clock* clock = nullptr;
    SystemDialogs* dialogs = nullptr;
    SingleInstance* instance = nullptr;
    VolumeTable* volumes = nullptr;
    NetworkShare* shares = nullptr;
    WindowFactory createWindow;
    // Desktop integration from the front end: the program's icons as PNG (icon number, pixel
    // size) for shell registration, and the About box (modal; true for Japanese texts).
    std::function<QByteArray(int, int)> paintIcon;
    std::function<void(bool)> showAbout;
    LibraryProbe* libraries = nullptr;  // which archiver libraries are installed

    // Settled by the start routine.
    SettingsFile* settingsFile = nullptr;
    QString settingDir;
    bool perUserMode = false;
    bool use7Zip = false;
};
