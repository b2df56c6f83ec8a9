#pragma once
// What kind of program a file is, read from its contents: the counterpart of asking the system
// for an executable's type. Only files with execute permission are programs at all; of those,
// ELF binaries and scripts with a "#!" line can be started directly.
#include <QString>

class FileSystem;

enum class ProgramKind {
    NotProgram,  // a document, a directory, or an executable bit without a program inside
    Console,     // needs a terminal to show what it prints: a script, or an ELF without a GUI
    Windowed,    // an ELF linked against a window-system or GUI toolkit library
};

// The file is looked at, opened and read through fs.
ProgramKind DetectProgramKind(FileSystem& fs, const QString& path);

// Whether the file's contents are an ELF image or a "#!" script (execute bit not checked).
bool HasProgramImage(FileSystem& fs, const QString& path);
