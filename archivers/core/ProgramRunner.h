#pragma once
// Starts an archiver program with an argument vector (never through a shell), input from
// /dev/null or a given text (a password, never on the command line), and collects what it
// prints.
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"

namespace arc {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error, in order
};

// Full path of name found on PATH, or empty.
std::string FindProgram(const std::string& name);

ArcResult<ProgramRun> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& workDir, const std::string& input = {});

}  // namespace arc
