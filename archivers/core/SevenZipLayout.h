#pragma once
// Reads a 7z archive's header far enough to tell how its members are packed: whether one
// compressed stream holds several files (a solid archive), and the packed bytes in all.
// libarchive lists and extracts the members but says neither.
#include <cstdint>
#include <optional>
#include <string>

namespace arc {

struct SevenZipLayout {
    bool solid = false;
    int64_t packedSize = 0;
};

// Nothing for a file that is not a 7z archive or whose header cannot be read (an encrypted
// header, a coder other than LZMA or LZMA2 for it, a damaged file).
std::optional<SevenZipLayout> ReadSevenZipLayout(const std::string& path);

}  // namespace arc
