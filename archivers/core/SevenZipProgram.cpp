#include "archivers/core/SevenZipProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "archivers/core/ProgramRunner.h"

namespace arc {
namespace {

// The list file handed to 7-Zip: names in it are taken literally (no switches, no "@").
class ListFile {
  public:
    ListFile() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/tarvik-7z-XXXXXX";
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);  // created 0600
        if (fd >= 0) {
            close(fd);
            path_ = pattern;
        }
    }
    ~ListFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

Status PackNonSolidSevenZip(const std::string& archive, const std::string& base,
                            const std::vector<SourceItem>& items, int level, std::string& output) {
    const std::string program = FindProgram("7zz");
    if (program.empty()) {
        return Status::Fail(kErrorUnknownType,
                            "Non-solid 7z archives need the 7zz program (package 7zip).");
    }
    // Files, and the directories that hold nothing else to name: naming a directory would bring
    // its files a second time.
    std::set<std::string> parents;
    for (const SourceItem& item : items) {
        const size_t slash = item.storedName.find_last_of('/');
        if (slash != std::string::npos) parents.insert(item.storedName.substr(0, slash));
    }
    std::string names;
    for (const SourceItem& item : items) {
        // 7-Zip reads every name in the list as a pattern.
        if (item.storedName.find_first_of("\n*?") != std::string::npos) {
            return Status::Fail(kErrorNotArcName, item.storedName +
                                                      ": a name with a line break, * or ? cannot "
                                                      "be stored in a non-solid 7z archive");
        }
        if (item.isDirectory && parents.count(item.storedName) != 0) continue;
        names += item.storedName + "\n";
    }
    ListFile list;
    if (list.path().empty()) return Status::Fail(kErrorTmpOpen, "cannot make a list file");
    if (FILE* f = std::fopen(list.path().c_str(), "w")) {
        const bool written = std::fwrite(names.data(), 1, names.size(), f) == names.size();
        if (std::fclose(f) != 0 || !written)
            return Status::Fail(kErrorTmpOpen, "cannot write the list file");
    } else {
        return Status::Fail(kErrorTmpOpen, "cannot write the list file");
    }
    const std::string absolute = std::filesystem::absolute(archive).string();
    std::vector<std::string> args = {"a",     "-t7z",  "-ms=off", "-bd",
                                     "-bso0", "-bsp0", "-y",      "-scsUTF-8"};
    if (level >= 0) args.push_back("-mx=" + std::to_string(level));
    args.push_back("-i@" + list.path());
    args.push_back("--");
    args.push_back(absolute);
    auto run = RunProgram(program, args, base);
    if (!run.ok()) return run.status();
    if (run.value().exitCode != 0) {
        return Status::Fail(run.value().exitCode == 8 ? kErrorDiskSpace : kErrorCannotWrite,
                            "7zz: " + run.value().output);
    }
    for (const SourceItem& item : items)
        output += "Adding " + item.storedName + (item.isDirectory ? "/\n" : "\n");
    return Status::Ok();
}

}  // namespace arc
