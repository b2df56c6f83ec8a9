#pragma once
// What distinguishes one archiver library of ours from another: its name, version, command
// syntax, the formats it reads and the backend behind it.
#include <string>

#include "archivers/core/CommandLine.h"

namespace arc {

enum class LibraryId {
    UnLha32,
    UnZip32,
    Zip32J,
    SevenZip32,
    Tar32,
    Cab32,
    UnRar32,
    UnArj32J,
    UnAceV2J,
    UnIso32,
};

struct LibraryProfile {
    LibraryId id = LibraryId::UnLha32;
    std::string name;  // as the program names it, e.g. "UnLHA32.DLL"
    int version = 0;   // x 100
    int subVersion = 0;
    CommandSyntax syntax;
    unsigned readFormats = 0;
    std::string program;  // external archiver program, empty for libarchive-backed libraries
};

LibraryProfile ProfileFor(LibraryId id);

}  // namespace arc
