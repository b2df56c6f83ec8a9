/*
 * Turns the names and wildcards of a request into a flat list pairing each path on disk with the
 * name to store it under. CollectSources checks the base directory, then hands wildcard names to
 * AddPattern and plain ones to Add; both end in Add, which walks directories depth first when
 * recursion is on. One Collector serves the whole request, so its set of stored names drops
 * duplicates across overlapping names. The first name that cannot be found ends the call with an
 * error and no list.
 */
#include "archivers/core/SourceCollector.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "archivers/core/Wildcard.h"

namespace arc {
namespace {

namespace fs = std::filesystem;

class Collector {
  public:
    Collector(std::string base, const CollectOptions& options)
        : base_(std::move(base)), options_(options) {}

    // Uses lstat, so a symbolic link to a directory is listed as a plain item and never descended
    // into. A path that has vanished is skipped silently.
    void Add(const std::string& disk, const std::string& stored) {
        struct stat st {};
        if (lstat(disk.c_str(), &st) != 0) return;
        const bool dir = S_ISDIR(st.st_mode);
        // The first item with a stored name wins: "/x/a" and "/y/a", both outside the base, are
        // both stored as "a", and only the first is listed. A repeated directory is still walked,
        // as it may hold new children.
        if (seen_.insert(stored).second) items_.push_back({disk, stored, dir});
        if (!dir || !options_.recurse) return;
        std::error_code ec;
        std::vector<std::string> children;
        for (const auto& e : fs::directory_iterator(disk, ec)) {
            children.push_back(e.path().filename().string());
        }
        // Directory iteration has no set order; sorting makes the list repeatable.
        std::sort(children.begin(), children.end());
        for (const auto& c : children) Add(disk + "/" + c, stored + "/" + c);
    }

    // Only the last path component is matched; the directory part is taken literally. False means
    // the directory could not be read, while a pattern matching nothing still gives true.
    bool AddPattern(const std::string& name) {
        const auto slash = name.find_last_of('/');
        const std::string dirPart = slash == std::string::npos ? "" : name.substr(0, slash);
        const std::string pattern = slash == std::string::npos ? name : name.substr(slash + 1);
        const std::string disk = dirPart.empty() ? base_ : Join(base_, dirPart);
        std::error_code ec;
        std::vector<std::string> matches;
        for (const auto& e : fs::directory_iterator(disk, ec)) {
            const std::string leaf = e.path().filename().string();
            if (WildcardMatches(pattern, leaf)) matches.push_back(leaf);
        }
        std::sort(matches.begin(), matches.end());
        for (const auto& m : matches) {
            Add(disk + "/" + m, dirPart.empty() ? m : StoredOf(dirPart) + "/" + m);
        }
        return !ec;
    }

    // With base "/home/u", "/home/u/a/b" gives "a/b" and "/etc/hosts" gives "hosts". The slash
    // added to the base keeps "/home/user2" from counting as inside it.
    std::string StoredOf(const std::string& relative) const {
        if (relative.empty() || relative[0] != '/') return relative;
        // An absolute name under the base is stored relative to it, any other by its last name.
        if (relative.compare(0, base_.size() + 1, base_ + "/") == 0) {
            return relative.substr(base_.size() + 1);
        }
        return relative.substr(relative.find_last_of('/') + 1);
    }

    static std::string Join(const std::string& base, const std::string& name) {
        if (!name.empty() && name[0] == '/') return name;
        return base == "/" ? "/" + name : base + "/" + name;
    }

    std::vector<SourceItem> items_;

  private:
    std::string base_;
    CollectOptions options_;
    std::set<std::string> seen_;
};

}  // namespace

ArcResult<std::vector<SourceItem>> CollectSources(const std::string& base,
                                                  const std::vector<std::string>& names,
                                                  const CollectOptions& options) {
    struct stat baseStat {};
    if (stat(base.c_str(), &baseStat) != 0 || !S_ISDIR(baseStat.st_mode))
        return Status::Fail(kErrorFileNotFound, base + ": directory not found");
    Collector collector(base, options);
    std::vector<std::string> list = names;
    if (list.empty()) list.push_back("*");
    // Trailing slashes go first, since "docs/" would otherwise have an empty last component; a
    // lone "/" is kept.
    for (std::string name : list) {
        while (name.size() > 1 && name.back() == '/') name.pop_back();
        if (HasWildcard(name.substr(name.find_last_of('/') + 1))) {
            if (!collector.AddPattern(name)) {
                return Status::Fail(kErrorFileNotFound, name + ": directory not found");
            }
            continue;
        }
        const std::string disk = Collector::Join(base, name);
        struct stat st {};
        // Checked here because Add would pass over a missing file without an error.
        if (lstat(disk.c_str(), &st) != 0) {
            return Status::Fail(kErrorFileNotFound, name + ": file not found");
        }
        collector.Add(disk, collector.StoredOf(name));
    }
    return std::move(collector.items_);
}

}  // namespace arc
