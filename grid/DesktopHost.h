#pragma once
// What the program asks of the desktop beyond its window: the clipboard's file lists, pop-up
// menus, the tool tip of the text screen and dragging files out to other programs. The Qt front
// end implements it; tests put a fake in its place.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

// Format name (a MIME type) -> the bytes stored under it.
using DesktopFormats = QMap<QString, QByteArray>;

// The effect of a drop, numbered as the system's drop effects.
enum DropEffect : int { DropNone = 0, DropCopy = 1, DropMove = 2 };

struct MenuItem {
    int id = 0;  // what ShowMenu answers; 0 for a separator or a submenu's caption
    QString caption;
    bool enabled = true;
    bool checked = false;
    bool isDefault = false;
    bool separator = false;
    std::vector<MenuItem> items;  // a submenu when not empty

    static MenuItem Separator() {
        MenuItem item;
        item.separator = true;
        return item;
    }
};

// Files dragged over or dropped on the window.
struct DragData {
    DesktopFormats formats;
    int shift = 0;     // 1 Shift, 2 Ctrl, 4 Alt
    int buttons = 0;   // 1 left, 2 right
    int proposed = 0;  // the effect the drag source proposes
    int column = 0;    // cell under the pointer
    int row = 0;
};

class DesktopHost {
  public:
    virtual ~DesktopHost() = default;
    virtual DesktopFormats ClipboardData() const = 0;
    // Replaces the clipboard's content; false when the clipboard did not take it.
    virtual bool SetClipboardData(const DesktopFormats& formats) = 0;
    // Shows a menu at a cell of the text screen, or at the window's top-left corner when the
    // cell is negative, and waits; the chosen item's id, 0 when closed without a choice.
    virtual int ShowMenu(const std::vector<MenuItem>& items, int column, int row) = 0;
    // The tool tip of the text screen; an empty text shows none.
    virtual void SetToolTip(const QString& text) = 0;
    // Drags the data out of the window with the allowed effects (DropCopy | DropMove bits) and
    // waits until it is dropped; the effect the target took.
    virtual int StartDrag(const DesktopFormats& data, int allowedEffects) = 0;
};
