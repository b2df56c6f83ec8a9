#pragma once
#include <QString>

#include "grid/DesktopHost.h"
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
    // The pointer moved to another cell (tool tips).
    virtual void OnMouseMove(int /*column*/, int /*row*/) {}
    // The pointer moved far enough with the left button held down at the cell to start a drag.
    virtual void OnDragStart(int /*column*/, int /*row*/) {}
    // Files dragged over the window: the effect a drop would have now (DropEffect).
    virtual int OnDragOver(const DragData&) { return 0; }
    // Files dropped with the effect OnDragOver gave; called after the drag has ended.
    virtual void OnDrop(const DragData&, int /*effect*/) {}
    // The window's close button; returns whether the window may close.
    virtual bool OnCloseRequest() = 0;
    // The front end's fixed screen size changed (a terminal was resized).
    virtual void OnScreenResized() {}
    // The program must end now without asking (the terminal hung up, SIGTERM): it saves what
    // it keeps at close.
    virtual void OnEndNow() {}
};
