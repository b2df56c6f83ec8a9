#pragma once
// What libarchive does not hand out: each member's stored CRC and packed size, read from the
// format's own headers (ZIP central directory, LHA member headers, ARJ local headers), in the order libarchive lists
// the members.
#include <cstdint>
#include <vector>

namespace arc {

struct StoredMember {
    uint32_t crc = 0;  // CRC-32 (ZIP) or CRC-16 (LHA)
    int64_t packed = -1;
    int64_t original = -1;
};

// The archive starts at base in the open file fd; family is a FormatFamily. Empty for other
// formats or headers that cannot be read this way.
std::vector<StoredMember> ReadStoredMembers(int fd, int64_t base, unsigned family);

// ARJ: each member's CRC-32 and sizes from its local header, in archive order (the order of the
// arj program's listing). Empty when the headers cannot be read that way.
std::vector<StoredMember> ReadArjMembers(int fd);

}  // namespace arc
