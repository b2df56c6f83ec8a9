#pragma once
// What the building blocks (boxes, the screen frame, the directory read) ask of the program:
// its services, settings, messages and text screen, the input mode and the key receivers. The
// main window implements it; the blocks never see the whole program.
#include <QString>

#include "grid/KeyEvent.h"
#include "grid/MouseEvent.h"

struct AppContext;
struct Settings;
class TextScreen;
class WindowHost;

// Boxes and modal windows that take keys while their input mode is set.
class KeyReceiver {
  public:
    virtual ~KeyReceiver() = default;
    virtual int Mode() const = 0;
    virtual void KeyDown(const KeyEvent& key) = 0;
    virtual void KeyUp(const KeyEvent&) {}
    virtual void TextInput(const QString&) {}
    virtual void Mouse(const MouseEvent&) {}
};

class BoxHost {
  public:
    virtual ~BoxHost() = default;

    virtual AppContext& Context() = 0;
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
    // The sort order in force, which may be "X" (per-directory orders).
    virtual QString& SortOrderInForce() = 0;
};
