#pragma once
// 7z archives that libarchive cannot write, made by the 7-Zip program (7zz) when it is
// installed.
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/SourceCollector.h"

namespace arc {

// Adds `items` (names relative to `base`) to `archive`, one compressed stream per file; `level`
// -1 is 7-Zip's default. An existing archive keeps its other members; on failure it stays as
// it was (7-Zip writes a new one and renames it into place).
Status PackNonSolidSevenZip(const std::string& archive, const std::string& base,
                            const std::vector<SourceItem>& items, int level, std::string& output);

}  // namespace arc
