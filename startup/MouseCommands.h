#pragma once
// The mouse on the file list: the hit test that maps a cell to an entry or a command, clicks,
// double clicks and the wheel as the keys they stand for, the pop-up menus, the tool tips and
// drags of files out of and onto the window. Everything does nothing unless the file list has
// the keys (input mode 0).
#include <QString>
#include <memory>
#include <vector>

#include "grid/DesktopHost.h"
#include "grid/MouseEvent.h"

class frmMain;
class RunningProcess;

class MouseCommands {
  public:
    // Hit results other than entry indices.
    enum Hit : int {
        Nothing = -1,
        NextPageArea = -8,
        PreviousPageArea = -9,
        HeadFirst = -11,  // E, R, T, L, C, M, D, N, A, Q: -11 to -20
        HeadLast = -20,
        PathField = -21,
        NoTarget = -99,
    };
    // The pop-up menu's items.
    enum Item : int {
        Open = 1,
        Tag,
        View,
        ClipboardCopy,
        ClipboardPaste,
        Property,
        Exit,
        Column1,
        Column2,
        Column3,
        Column5,
        ColumnAuto,
        Refresh,
        Customize,
        HelpContents,
        About,
    };

    explicit MouseCommands(frmMain& main);

    void Mouse(const MouseEvent& event);
    // The pointer moved to another cell: the tool tip follows.
    void MouseMove(int column, int row);
    // A drag starts at the cell: the entries go out as files.
    void DragStart(int column, int row);
    // The Apps key: the menu for the cursor entry at the window's corner.
    void PopUpMenuForCursor();
    int DragOver(const DragData& data);
    void Drop(const DragData& data, int effect);

    int HitTest(int column, int row) const;
    // The menu as it would be shown for entry `entry` (0: none under the mouse).
    std::vector<MenuItem> BuildMenu(int entry) const;
    QString ToolTipFor(int hit) const;

    // The key a command-head hit stands for.
    static int HeadKey(int hit);

  private:
    void LeftPress(const MouseEvent& event);
    void ShowMenu(int entry, int column, int row);
    void RunItem(int item);
    void Key(int code, int shift = 0);
    void StartDetached(const QString& program, const QStringList& arguments);
    bool HelpAvailable() const;

    frmMain& main_;
    int lastTip_ = NoTarget;
    int dragButton_ = 0;
    std::vector<std::shared_ptr<RunningProcess>> detached_;  // started, not waited for
};
