#pragma once
// What an input box uses besides its frame, for the parts of the program that open one.
#include <QString>

class FileSystem;
class SystemDialogs;
class VolumeTable;
struct BoxServices;

struct InputBoxRoles {
    // The histories, the directory tree and the list's directory.
    BoxServices& services;
    // The notice for a drive letter that names no volume.
    SystemDialogs& dialogs;
    // Asked whether a command line's default names a program.
    FileSystem& files;
    // Drive letters in typed paths; nothing without a volume table.
    VolumeTable* volumes;
    // What "~" at the start of a typed path stands for.
    QString homeDir;
};
