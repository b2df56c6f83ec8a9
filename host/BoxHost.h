#pragma once
// What the building blocks (boxes, the screen frame, the directory read) and the features ask of
// the program: settings, messages and the text screen, the input mode and the receiver stack, and
// one role each for what else they use (modal waits, background work, the clock, the system
// dialogs, the volumes, the desktop, the boxes other parts open, the program's places, the
// beep). The main window implements it; the blocks never see the program's services object.
#include <QString>
#include <functional>
#include <memory>

#include "grid/DesktopHost.h"
#include "grid/KeyEvent.h"
#include "grid/MouseEvent.h"

class BackgroundTask;
class Clock;
class FileSystem;
class LogViewWindow;
class ModalLoops;
class SystemDialogs;
class TextScreen;
class VolumeTable;
class WindowHost;
struct BoxServices;
struct Environment;
struct Settings;

// An entry of the one receiver stack every input event goes through: the file list's
// controller at the bottom, the views and boxes above it while they are open. Key presses, text
// and clicks go to the newest entry whose input mode is in force. A view (the file list, an
// archive view) also takes what belongs to the whole window whatever the mode: the newest view
// has key releases, pointer moves, drags and drops; every entry hears of focus changes.
class KeyReceiver {
  public:
    virtual ~KeyReceiver() = default;
    virtual int Mode() const = 0;
    virtual void KeyDown(const KeyEvent& key) = 0;
    // To the newest view, and to every other entry of the mode in force.
    virtual void KeyUp(const KeyEvent&) {}
    virtual void TextInput(const QString&) {}
    virtual void Mouse(const MouseEvent&) {}

    virtual bool IsView() const { return false; }
    // The pointer moved to a cell of the text screen, or a drag started there.
    virtual void PointerMove(int /*column*/, int /*row*/, bool /*dragStart*/) {}
    // Files dragged over the window: the effect a drop would take (DropNone refuses).
    virtual int DragOver(const DragData&) { return DropNone; }
    virtual void Drop(const DragData&, int /*effect*/) {}
    virtual void Activate(bool /*active*/) {}
    // The text screen has a new size (a terminal was resized): a view over the whole screen lays
    // itself out and draws again; a box may stay where it is.
    virtual void ScreenResized() {}
};

class BoxHost {
  public:
    virtual ~BoxHost() = default;

    virtual Settings& settings() = 0;
    virtual QString LoadMessage(int id, bool fullWidth = false) const = 0;
    virtual TextScreen& Screen() = 0;
    // The window, or nothing before it is made (and in tests without one).
    virtual WindowHost* Window() = 0;
    virtual bool Closed() const = 0;

    // The input mode in force: keys go to the newest receiver of that mode.
    virtual int CurrentInputMode() const = 0;
    virtual void SetInputMode(int mode) = 0;
    virtual void PushKeyReceiver(KeyReceiver* receiver) = 0;
    virtual void PopKeyReceiver(KeyReceiver* receiver) = 0;

    // The directory the file list shows; empty before the first read.
    virtual QString ListDirectory() const = 0;
    // The mask the file list shows its files by.
    virtual QString ListMask() const = 0;
    // --- Roles ---
    // Every modal wait, and the work on other threads they wait for.
    virtual ModalLoops& Loops() = 0;
    virtual BackgroundTask& Background() = 0;
    virtual Clock& clock() = 0;
    virtual SystemDialogs& Dialogs() = 0;
    // The file system program logic works on: the real one unless a test set a fake.
    virtual FileSystem& Files() = 0;
    // The volumes; nothing when the program has no volume table.
    virtual VolumeTable* Volumes() = 0;
    // The clipboard, pop-up menus, tool tip and drags; nothing without a desktop.
    virtual DesktopHost* Desktop() = 0;
    // The boxes and editors that other parts of the program open.
    virtual BoxServices& Services() = 0;
    // The program's places: home, start directory, program and executable names; the settings
    // directory (list files, caches) and the private work directory.
    virtual const Environment& Env() const = 0;
    virtual QString SettingDirectory() const = 0;
    virtual QString WorkDirectory() const = 0;
    virtual void Beep() = 0;
    // The output-capture progress window (caption, information line); nothing when the front
    // end has none.
    virtual std::unique_ptr<LogViewWindow> CreateLogView(const QString& caption,
                                                         const QString& info) = 0;
    // Runs on the reading thread before each directory listing (tests hold a read there).
    virtual std::function<void()> BeforeListing() const = 0;

    // The sort order in force, which may be "X" (per-directory orders).
    virtual QString SortOrderInForce() const = 0;
    virtual void SetSortOrderInForce(const QString& order) = 0;
};
