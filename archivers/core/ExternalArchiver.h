#pragma once
// ARJ and ACE archives through the Debian arj and unace programs. Extraction runs the program in
// a private staging directory inside the destination and then moves in only what is safe, so a
// hostile archive cannot reach outside through the program.
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/ArchiveReader.h"
#include "archivers/core/SecureExtractor.h"

namespace arc {

enum class ExternalKind { Arj, Ace };

class ExternalArchiver {
  public:
    ExternalArchiver(ExternalKind kind, std::string program)
        : kind_(kind), program_(std::move(program)) {}

    ArcResult<std::vector<MemberInfo>> List(const std::string& archive) const;
    // The program's own verbose listing or test report, as it prints it.
    Status ListText(const std::string& archive, std::string& output) const;
    Status Test(const std::string& archive, std::string& output) const;
    Status Extract(const std::string& archive, const ExtractOptions& options,
                   ExtractReport& report) const;

  private:
    Status Failure(int exitCode, const std::string& output) const;
    ExternalKind kind_;
    std::string program_;
};

// Parsers of the programs' listings, visible for tests.
std::vector<MemberInfo> ParseArjListing(const std::string& text);
std::vector<MemberInfo> ParseAceListing(const std::string& text);

}  // namespace arc
