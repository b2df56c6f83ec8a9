#pragma once
// Writing LHA archives: -lh5- (or -lh6-/-lh7-) compressed members behind level-2 headers with
// UTF-8 names. Archives are written to a temporary file beside the target and renamed into place
// only when complete, so a failed or cancelled run leaves any existing archive untouched.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace lzh {

enum class Method { Stored, Lh5, Lh6, Lh7 };

// Domain codes in Error::code (errno values are positive and below these).
inline constexpr int kCancelled = 0x10001;
inline constexpr int kBadArchive = 0x10002;
inline constexpr int kSourceChanged = 0x10003;

struct Member {
    std::filesystem::path source;  // a regular file or a directory on disk
    std::string name;  // stored path, "/" between components; a directory without the "/"
    std::uint32_t codePage = 65001;  // of the name's bytes: 65001 (UTF-8) or 932 (CP932)
};

struct Options {
    Method method = Method::Lh5;
    // Store a member uncompressed when compressing does not make it smaller.
    bool storeWhenLarger = true;
};

// Called with bytes of member data handled so far and in all; false cancels the run.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// One member of an existing archive, as its header describes it.
struct EntryInfo {
    std::string path;    // raw name bytes, components joined with "/"; directories end in "/"
    std::string method;  // "-lh5-", "-lhd-", ...
    std::uint64_t originalSize = 0;
    std::uint64_t compressedSize = 0;
    int headerLevel = 0;
    bool isDirectory = false;
};

// Creates (or replaces) `archive` holding `members` in the given order.
Result<void> WriteArchive(const std::filesystem::path& archive, const std::vector<Member>& members,
                          const Options& options, const Progress& progress = {});

// Writes `out` from the members of `in` that `keep` accepts, copying their headers and compressed
// data unchanged, followed by `added`. A kept member whose path equals an added member's name
// (a directory's with its "/") is replaced by it. `in` and `out` may be the same file.
Result<void> RewriteArchive(const std::filesystem::path& in, const std::filesystem::path& out,
                            const std::function<bool(const EntryInfo&)>& keep,
                            const std::vector<Member>& added, const Options& options,
                            const Progress& progress = {});

// The members of an archive (any header level), for callers that choose what to keep.
Result<std::vector<EntryInfo>> ListArchive(const std::filesystem::path& archive);

}  // namespace lzh
