#pragma once
#include <QString>

#include "grid/MouseEvent.h"

// Modifier bits of a key, as the key tables name them.
namespace Shift {
enum : int { None = 0, ShiftKey = 1, Ctrl = 2, Alt = 4 };
}

// A key as the program sees it: a Windows virtual-key code naming the physical key, the
// modifiers, and the text it typed (empty for keys that type nothing).
struct KeyEvent {
    int keyCode = 0;
    int shift = 0;
    QString text;
    bool autoRepeat = false;
};

// What the window passes on to the program.
class ScreenEvents {
public:
    virtual ~ScreenEvents() = default;
    virtual void OnKeyDown(const KeyEvent& key) = 0;
    // A key let go (not the releases of auto-repeat).
    virtual void OnKeyUp(const KeyEvent&) {}
    // Text committed by the keyboard or an input method (for the input line).
    virtual void OnTextInput(const QString& text) = 0;
    // Presses, releases, double clicks and the wheel, in cells of the text screen.
    virtual void OnMouse(const MouseEvent&) {}
    virtual void OnActivate(bool active) = 0;
    // The window's close button; returns whether the window may close.
    virtual bool OnCloseRequest() = 0;
};
