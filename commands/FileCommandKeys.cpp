/*
 * Turns a key press into one file command and runs it to the end before returning. The shift state
 * picks one of two switches and the key code picks a member function pointer. If that is still
 * null afterwards, the key is left to the caller.
 */
#include "commands/FileCommandKeys.h"

#include "commands/FileCommands.h"
#include "commands/MainCommandHost.h"

bool FileCommandKey(frmMain& main, const KeyEvent& key) {
    void (FileCommands::*command)() = nullptr;
    if (key.shift == Shift::None) {
        switch (key.keyCode) {
            case 'C':
                command = &FileCommands::CopyCommand;
                break;
            case 'M':
                command = &FileCommands::MoveCommand;
                break;
            case 'D':
                command = &FileCommands::DeleteCommand;
                break;
            case 'N':
                command = &FileCommands::RenameCommand;
                break;
            case 'A':
                command = &FileCommands::AttributeCommand;
                break;
        }
    } else if (key.shift == Shift::Ctrl) {
        switch (key.keyCode) {
            case 'T':
                command = &FileCommands::TimeStampCommand;
                break;
            case 'V':
                command = &FileCommands::VolumeNameCommand;
                break;
            case 'G':
                command = &FileCommands::CaseCommand;
                break;
        }
    }
    if (!command) return false;
    // Host and commands live only for this call, so a set AbortFlag cannot carry over into the
    // next command.
    MainCommandHost host(main);
    FileCommands commands(host);
    (commands.*command)();
    return true;
}
