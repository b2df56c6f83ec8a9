#pragma once
// Creates cabinet files with libgcab. A cabinet holds files only; directories appear as the
// paths of their files.
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/SourceCollector.h"

namespace arc {

struct CabOptions {
    bool compress = true;  // MSZIP; off stores the data
};

Status BuildCabinet(const std::string& target, const std::vector<SourceItem>& items,
                    const CabOptions& options);

}  // namespace arc
