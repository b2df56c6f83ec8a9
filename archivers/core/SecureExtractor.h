#pragma once
// Extraction that never writes outside its destination: no absolute names, no "..", no writing
// through a symbolic link (whether the archive made it or it was there), no device files, no
// set-user-ID or set-group-ID bits. libarchive's secure-extraction flags do the same checks again.
#include <functional>
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/ArchiveReader.h"

namespace arc {

struct ExtractOptions {
    std::string destination;
    std::vector<std::string> patterns;  // empty: every member
    bool keepPaths = true;
    bool keepNewer = false;  // leave files alone that are newer than the member
    // Asked before each member with its name, and with an empty name about every MiB of a
    // member's data; false stops the extraction as cancelled.
    std::function<bool(const std::string&)> proceed;
    // When set, asked in place of proceed, with how far into the archive file the pass is.
    std::function<bool(const std::string& member, int64_t archiveRead, int64_t archiveSize)> ask;
};

struct ExtractReport {
    int extracted = 0;
    int refused = 0;
    int failed = 0;   // members whose data was broken or could not be written
    std::string log;  // one line per member
};

// True when the stored name may be extracted; reason says why not.
bool IsSafeMemberName(const std::string& name, std::string* reason);

class SecureExtractor {
  public:
    explicit SecureExtractor(ExtractOptions options) : options_(std::move(options)) {}
    // Extracts the selected members of reader in one pass, reading no further than the last
    // member the names select. Refused members are skipped and noted in the log; a member whose
    // data fails its check (CRC) is noted, left without its name, and the others go on. The
    // result is the first member's failure, else kErrorAccess for refused members.
    Status Run(ArchiveReader& reader, ExtractReport& report);

  private:
    // Asks the owner whether to go on (an empty name: within a member's data).
    bool Proceed(ArchiveReader& reader, const std::string& member) const;
    // Writes the header and data of the reader's current member through disk.
    Status WriteMember(ArchiveReader& reader, archive* disk, archive_entry* e, const MemberInfo& m,
                       const std::string& name);
    // True once every name asked for was met as a file: later members cannot be selected.
    bool AllNamesMet() const;

    std::vector<bool> met_;  // by pattern: met exactly by a non-directory member

    ExtractOptions options_;
};

}  // namespace arc
