#pragma once
// The frame every box, screen block and feature draws and waits in: settings, messages and the
// text screen, the input mode and the receiver stack, the modal waits, and what the file list
// shows. The main window implements it. What else a block uses (the file system, the clock, the
// system dialogs, the volumes, ...) it takes through its constructor, so this interface hands out
// no other role.
#include <QString>

#include "grid/DesktopHost.h"
#include "grid/KeyEvent.h"
#include "grid/MouseEvent.h"

class ModalLoops;
class TextScreen;
class WindowHost;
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
    // Every modal wait: a box waits in the innermost one, and closing the program ends them all.
    virtual ModalLoops& Loops() = 0;
};
