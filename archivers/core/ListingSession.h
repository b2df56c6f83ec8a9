#pragma once
// One OpenArchive handle: walks the members for FindFirst/FindNext and answers the per-member
// queries about the member found last.
#include <memory>
#include <string>
#include <vector>

#include "archivers/core/ArchiveReader.h"
#include "archivers/core/LibraryProfile.h"

namespace arc {

class ListingSession {
  public:
    static ArcResult<std::unique_ptr<ListingSession>> Open(const LibraryProfile& profile,
                                                           const std::string& path);
    // 0 when a member was found, -1 at the end, an error code on a broken archive.
    int FindFirst(const std::string& pattern);
    int FindNext();
    bool HasCurrent() const { return hasCurrent_; }
    const MemberInfo& current() const { return current_; }
    const std::string& path() const { return path_; }

  private:
    ListingSession() = default;
    int Advance();

    LibraryProfile profile_;
    std::string path_;
    std::string pattern_;
    std::unique_ptr<ArchiveReader> reader_;
    std::vector<MemberInfo> members_;  // external archivers list everything at once
    size_t index_ = 0;
    bool external_ = false;
    bool hasCurrent_ = false;
    bool started_ = false;
    MemberInfo current_;
};

}  // namespace arc
