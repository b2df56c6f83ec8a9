#pragma once
// The services the program runs on, made once at start and passed to what needs them.
#include <QByteArray>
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
    // The settings dialog's entry (caption in, 1 OK / 2 Cancel out); unset: the library by name.
    std::function<int(const QByteArray& caption)> settingsDialog;

    // Settled by the start routine.
    SettingsFile* settingsFile = nullptr;
    QString settingDir;
    bool perUserMode = false;
    bool use7Zip = false;
};
