#pragma once
// The services the program runs on, made once at start and passed to what needs them.
#include <QByteArray>
#include <functional>
#include <memory>

#include "grid/DesktopHost.h"
#include "grid/KeyEvent.h"
#include "grid/LogViewWindow.h"
#include "grid/PasswordForm.h"
#include "grid/SystemDialogs.h"
#include "grid/TimeStampEditor.h"
#include "grid/WindowHost.h"
#include "host/BoxServices.h"
#include "platform/BackgroundTask.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/ModalLoops.h"
#include "platform/SingleInstance.h"

class TextScreen;
class SettingsFile;
class VolumeTable;
class NetworkShare;
class ProcessRunner;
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
    // What the front end provides besides the dialogs: the window, the time-stamp dialog, the
    // output-capture progress window and the beep. All are required (checked at start).
    WindowFactory createWindow;
    TimeStampEditorFactory createTimeStampEditor;
    LogViewFactory createLogView;
    std::function<void()> beep;
    // The password form (archives); optional: without it no password is asked for.
    PasswordFormFactory createPasswordForm;
    // Desktop integration from the front end: the program's icons as PNG (icon number, pixel
    // size) for shell registration, and the About box (modal; true for Japanese texts).
    std::function<QByteArray(int, int)> paintIcon;
    std::function<void(bool)> showAbout;
    // The clipboard's file lists, pop-up menus, tool tip and drags: the front end sets it when it
    // makes the window. Unset (a front end without a desktop), those commands do nothing.
    DesktopHost* desktop = nullptr;
    LibraryProbe* libraries = nullptr;  // which archiver libraries are installed
    // The settings dialog's entry (caption in, 1 OK / 2 Cancel out); unset: the library by name.
    std::function<int(const QByteArray& caption)> settingsDialog;
    // Starts programs; the start routine makes the real one unless a test set a fake.
    ProcessRunner* runner = nullptr;
    // The file system that copy, move, delete and rename work on: the real one unless a test
    // set a fake.
    PosixFileSystem posixFiles;
    FileSystem* files = &posixFiles;

    // Every modal wait of this program, and the work it waits for on other threads.
    ModalLoops loops;
    BackgroundTask background{loops};
    // Boxes that other parts of the program open; the start routine fills them in.
    BoxServices boxes;
    // Runs on the reading thread before each directory listing; tests hold a read there.
    std::function<void()> beforeListing;

    // The names of the required services that are not set; empty when all are.
    QStringList Missing() const {
        QStringList missing = boxes.Missing();
        if (!clock) missing << QStringLiteral("clock");
        if (!dialogs) missing << QStringLiteral("dialogs");
        if (!createWindow) missing << QStringLiteral("createWindow");
        if (!createTimeStampEditor) missing << QStringLiteral("createTimeStampEditor");
        if (!createLogView) missing << QStringLiteral("createLogView");
        if (!beep) missing << QStringLiteral("beep");
        return missing;
    }

    // Settled by the start routine.
    SettingsFile* settingsFile = nullptr;
    QString settingDir;
    bool perUserMode = false;
    bool use7Zip = false;
};
