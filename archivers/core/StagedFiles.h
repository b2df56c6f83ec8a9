#pragma once
// Extraction through an archiver program: it writes into a private staging directory inside the
// destination, and only what is safe is moved in from there.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archivers/core/SecureExtractor.h"

namespace arc {

// Removes the staging directory whatever happens.
class StagingDirectory {
  public:
    explicit StagingDirectory(const std::string& parent) {
        std::string pattern = parent + "/.arc-staging-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~StagingDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    StagingDirectory(const StagingDirectory&) = delete;
    StagingDirectory& operator=(const StagingDirectory&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Moves what the program made into the destination: regular files and directories only, never
// through a link, without set-id bits. `relative` is the shown path of `from` ("" at the top).
// With `select`, only what those patterns select by the shown (UTF-8) name is moved in.
void MoveIn(const std::string& from, const std::string& to, const std::string& relative,
            bool keepNewer, ExtractReport& report,
            const std::vector<std::string>* select = nullptr);

}  // namespace arc
