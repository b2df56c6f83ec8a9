#pragma once
// Turns the file list of a packing command (names relative to the base directory, possibly with
// wildcards in their last component) into the files and directories to store.
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"

namespace arc {

struct SourceItem {
    std::string diskPath;
    std::string storedName;  // relative, "/" separated
    bool isDirectory = false;
};

struct CollectOptions {
    bool recurse = true;  // directories bring their contents
};

ArcResult<std::vector<SourceItem>> CollectSources(const std::string& base,
                                                  const std::vector<std::string>& names,
                                                  const CollectOptions& options);

}  // namespace arc
