#pragma once
// Reads what a parsed command line asks a given library to do.
#include <functional>
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/ArchiveWriter.h"
#include "archivers/core/CommandLine.h"
#include "archivers/core/LibraryProfile.h"

namespace arc {

enum class Operation { List, Test, Extract, Pack, Move, Delete, SelfExtract };

struct Request {
    Operation operation = Operation::List;
    std::string archive;
    std::string directory;           // destination (extract) or base directory (pack)
    std::vector<std::string> names;  // members or files; empty: all
    bool keepPaths = true;
    bool keepNewer = false;
    bool recurse = true;
    bool updateOnly = false;  // "u": keep the other members of an existing archive
    std::vector<std::string> passwords;
    WriteOptions write;
    bool writeCab = false;
    bool cabCompress = true;
    std::vector<std::string> lhaSwitches;  // method switches for the LHA writer
    std::string sfxModule;                 // self-extractor stub named by the command
    bool nonSolid = false;                 // 7z: "-ms=off", one stream per file
    // Asked before each member (with its name; empty within a member's data): false stops the
    // operation, which then ends as cancelled and leaves no new archive behind.
    std::function<bool(const std::string&)> proceed;

    bool Proceed(const std::string& member) const { return !proceed || proceed(member); }
};

ArcResult<Request> InterpretCommand(const LibraryProfile& profile, const ParsedCommand& parsed);

}  // namespace arc
