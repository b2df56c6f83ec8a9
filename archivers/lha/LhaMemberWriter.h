#pragma once
// LHA creation and changes through our LZH encoder (-lh5-, or -lh6-/-lh7- when the switches
// ask), level-2 headers with UTF-8 names.
#include "archivers/core/MemberWriter.h"

namespace arc {

class LhaMemberWriter : public MemberWriter {
  public:
    Status Pack(const Request& request, std::string& output) override;
    Status Delete(const Request& request, std::string& output) override;
};

}  // namespace arc
