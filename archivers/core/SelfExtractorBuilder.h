#pragma once
// Self-extracting archives: our stub program (an ELF executable) with the archive appended. The
// stub finds the archive after its own image and extracts it beside itself.
#include <string>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/CommandInterpreter.h"

namespace arc {

// The stub a library uses when the command names none.
inline constexpr const char* kDefaultSfxModule = "sfx32gui.dat";

// The self-extracting file's name: the archive's path up to and including the last "." of its
// file name, then "exe" ("a.zip" gives "a.exe", "a" gives "a.exe").
std::string SelfExtractorName(const std::string& archive);
// The directory of the library or program this code is linked into.
std::string OwnDirectory();
// A module name as given on a command line, found: a path is taken as it is, a bare name is
// looked for beside the library. Empty when there is no such file.
std::string FindSfxModule(const std::string& module);
// Writes stub followed by archive as target, replacing it only when complete, executable as the
// file-creation mask allows.
Status WriteSelfExtractor(const std::string& stub, const std::string& archive,
                          const std::string& target);
// The "make a self-extracting file" command of a library: the archive must be one the library
// reads (formats).
Status MakeSelfExtractor(const Request& request, unsigned formats, std::string& output);

}  // namespace arc
