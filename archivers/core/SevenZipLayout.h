#pragma once
// Reads a 7z archive's header far enough to tell how its members are packed: whether one
// compressed stream holds several files (a solid archive), and the packed bytes in all.
// libarchive lists and extracts the members but says neither.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archivers/core/StoredChecksums.h"

namespace arc {

struct SevenZipLayout {
    bool solid = false;
    int64_t packedSize = 0;
};

// Nothing for a file that is not a 7z archive or whose header cannot be read (an encrypted
// header, a coder other than LZMA or LZMA2 for it, a damaged file).
std::optional<SevenZipLayout> ReadSevenZipLayout(const std::string& path);

// Each member's CRC-32, size and (when it is packed alone) packed size, in the header's order,
// which is the order libarchive lists them in. The archive starts at base in fd; empty when the
// header cannot be read.
std::vector<StoredMember> ReadSevenZipMembers(int fd, int64_t base);

}  // namespace arc
