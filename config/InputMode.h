#pragma once
// The program-wide input mode: which window receives keys and mouse. Each box sets its number
// when it opens and puts the previous one back when it closes; 0 is the file list. The numbers
// are kept as the program has always had them (9 and 26 are unused).
namespace InputMode {
enum Value : int {
    FileList = 0,
    DirectoryTree = 1,
    DriveBox = 2,
    AttrBox = 3,
    HelpBox = 4,
    MacroBox = 5,
    MacroHelp = 6,
    PathHistory = 7,
    CommandHistory = 8,
    AskCopy = 10,
    AskMove = 11,
    InputBox = 12,
    MessageBox = 13,
    DirJump = 14,
    ArchiveMaintenance = 15,
    ArchiveHelp = 16,
    ArcResult = 17,
    DriveInfo = 18,
    TextViewer = 19,
    SortOrder = 20,
    NameConv = 21,
    ArchiverBox = 22,
    ExtMacroBox = 23,
    IshBox = 24,
    // A transfer or other long command: the file list takes no keys, Esc sets the abort flag.
    Busy = 25,
    ViewAttr = 27,
    ViewerJump = 28,
    ViewerHelp = 29,
};
}  // namespace InputMode
