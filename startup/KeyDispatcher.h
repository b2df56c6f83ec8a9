#pragma once
// The file list's keys: every command is one key alone or with Shift or Ctrl. Keys arrive here
// only in input mode 0; the tables below map them to commands. The small commands of the list
// itself (cursor, paging, tags, drives, directory keys, quit) are carried out here; the others
// are handlers that the command modules install with SetHandler.
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "grid/KeyEvent.h"

class frmMain;

enum class ListCommand {
    // Plain keys
    Open,          // Enter: open (Alternative with SwapEditKey)
    Parent,        // Backspace
    TagToggle,     // Tab, Space
    QuitAsk,       // Esc
    PreviousPage,  // PgUp
    NextPage,      // PgDn
    Help,          // End, F1
    TagAll,        // Home
    CursorLeft,
    CursorRight,
    CursorUp,
    CursorDown,
    Drive,          // 1-9: drive A: to I: (parameter: 1 to 9)
    Root,           // the root of the current path
    HomeDirectory,  // HOME
    LastOfPage,
    FirstOfPage,
    MacroBox,         // F2
    CommandPrompt,    // F3
    Refresh,          // F5
    SettingsDialog,   // F10
    Attributes,       // A
    Copy,             // C
    Delete,           // D
    Edit,             // E
    FindFile,         // F
    ChangeDirectory,  // H
    MakeIsh,          // I
    DirectoryJump,    // J
    MakeDirectory,    // K
    DriveBox,         // L
    Move,             // M
    Rename,           // N
    Compress,         // P
    Quit,             // Q
    RunProgram,       // R
    SortOrder,        // S
    Tree,             // T
    Extract,          // U
    View,             // V
    WriteSortResult,  // W
    ExecuteCommand,   // X
    ChangeMask,       // Y
    PackExecutable,   // Z
    PopUpMenu,        // Apps
    // Shift keys
    Alternative,       // Shift+Enter: the alternative action (Open with SwapEditKey)
    ShiftLabels,       // Shift itself
    ReverseTags,       // Shift+Home
    ScrollNameLeft,    // Shift+Left
    ScrollNameRight,   // Shift+Right
    ColumnMode,        // Shift+1/2/3/5/9 (parameter: 1, 2, 3, 5 or 9)
    ArchiverBox,       // Shift+A
    ViewAttributeBox,  // Shift+D
    IshBox,            // Shift+I
    SkipPathSwitch,    // Shift+P
    DriveInformation,  // Shift+V
    UnpackExecutable,  // Shift+Z
    LastEntry,         // Shift+.
    FirstEntry,        // Shift+,
    PathRoot,          // Shift+/ and Shift+¥: the current path cut after its first separator
    ShiftMacro,        // Shift+F1 to F10 (parameter: 1 to 10)
    // Ctrl keys
    DirectRun,       // Ctrl+Enter
    CtrlLabels,      // Ctrl itself
    CaseConversion,  // Ctrl+G
    Split,           // Ctrl+J
    CompressMove,    // Ctrl+P
    TimeStamp,       // Ctrl+T
    VolumeLabel,     // Ctrl+V
    CtrlMacro,       // Ctrl+F1 to F10 (parameter: 1 to 10)
};

class KeyDispatcher {
  public:
    enum Table { Plain = 0, WithShift = 1, WithCtrl = 2 };

    struct Binding {
        int keyCode;
        Table table;
        ListCommand command;
        int parameter = 0;
        bool needsCursor = false;
    };

    explicit KeyDispatcher(frmMain& main);

    void KeyDown(const KeyEvent& key);
    void KeyUp(const KeyEvent& key);

    // The binding of a key with its modifiers, or nullptr when the key has no command (also
    // for the modifier combinations that are ignored).
    static const Binding* Find(int keyCode, int shift);
    static const std::vector<Binding>& Bindings();

    // Command modules install what a key does; a command without handler does nothing.
    using Handler = std::function<void(int parameter)>;
    void SetHandler(ListCommand command, Handler handler);
    void Run(ListCommand command, int parameter = 0);

    // While Shift or Ctrl labels are on the status line.
    bool ModifierHelp() const { return modifierHelp_; }

  private:
    void InstallOwnCommands();
    bool HasCursor() const;
    QString DriveRootOfCurrentPath() const;
    void GoToRoot();
    void GoHome();

    frmMain& main_;
    std::map<ListCommand, Handler> handlers_;
    bool modifierHelp_ = false;
};
