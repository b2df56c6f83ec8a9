#pragma once
// A mouse event as the program sees it: positions in cells of the text screen, never pixels.
struct MouseEvent {
    enum Kind { Press, Release, DoubleClick, Wheel };
    enum Button { NoButton = 0, Left = 1, Right = 2, Middle = 4 };
    Kind kind = Press;
    int column = 0;  // cell under the pointer
    int row = 0;
    int button = NoButton;  // the button that changed; NoButton for the wheel
    int shift = 0;          // 1 Shift, 2 Ctrl, 4 Alt
    int wheelDelta = 0;     // 120 per notch; positive when turned forward (away from the user)
};
