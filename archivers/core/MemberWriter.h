#pragma once
// Creates and changes archives of a format libarchive cannot write. A library that has one is
// given it when it is built; without one its packing and deleting commands are refused.
#include <string>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/CommandInterpreter.h"

namespace arc {

class MemberWriter {
  public:
    virtual ~MemberWriter() = default;
    // Pack and Move; Move also removes the stored files once the archive is in place.
    virtual Status Pack(const Request& request, std::string& output) = 0;
    virtual Status Delete(const Request& request, std::string& output) = 0;
};

}  // namespace arc
