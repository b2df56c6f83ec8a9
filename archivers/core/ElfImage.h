#pragma once
// Where an ELF executable ends inside its file, so data appended to it (a self-extracting
// archive's payload) can be found without a marker.
#include <cstdint>
#include <string>

#include "archivers/core/ArcStatus.h"

namespace arc {

// The end of the furthest of the image's headers, segments and sections, read from the ELF header
// at the start of the open file fd. A file that is not a 64-bit ELF image is kErrorNotArcFile.
ArcResult<int64_t> ElfImageSize(int fd);
ArcResult<int64_t> ElfImageSize(const std::string& path);

}  // namespace arc
