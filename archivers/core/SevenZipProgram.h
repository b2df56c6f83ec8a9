#pragma once
// 7z work that libarchive cannot do, by the 7-Zip program (7zz) when it is installed: archives
// with one stream per file, and encrypted ones. A password goes to the program on its input,
// never on its command line, where other users could read it.
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/SecureExtractor.h"
#include "archivers/core/SourceCollector.h"

namespace arc {

struct SevenZipPackOptions {
    int level = -1;  // -1: 7-Zip's default
    bool nonSolid = false;
    std::string password;  // empty: not encrypted; the names stay readable
};

// Adds `items` (names relative to `base`) to `archive`. An existing archive keeps its other
// members; on failure it stays as it was (7-Zip writes a new one and renames it into place).
Status PackWithSevenZipProgram(const std::string& archive, const std::string& base,
                               const std::vector<SourceItem>& items,
                               const SevenZipPackOptions& options, std::string& output);

// Encrypted archives: extraction (through a staging directory, only safe names moved in), test
// and deletion of members, with the first of `passwords`.
Status ExtractEncryptedSevenZip(const std::string& archive, const ExtractOptions& options,
                                const std::vector<std::string>& passwords, ExtractReport& report);
Status TestEncryptedSevenZip(const std::string& archive, const std::vector<std::string>& passwords,
                             std::string& output);
Status DeleteFromEncryptedSevenZip(const std::string& archive,
                                   const std::vector<std::string>& names,
                                   const std::vector<std::string>& passwords, std::string& output);

}  // namespace arc
