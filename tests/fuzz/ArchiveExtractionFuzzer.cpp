// The libraries' extraction of any bytes into a fresh folder: afterwards nothing may stand beside
// that folder, and inside it no device, FIFO, socket or set-id file, nor a hard link to a file
// outside it.
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "ArchiverLibraries.h"
#include "FuzzSupport.h"

namespace {

// Hard links are checked by counting. Every name of a multiply linked regular file met in the walk
// adds one to linksInside, and linkCount keeps the total the file system reports for the same
// inode. Equal numbers mean that all names lie under root.
void CheckTree(const std::string& root) {
    std::map<std::pair<dev_t, ino_t>, nlink_t> linksInside;
    std::map<std::pair<dev_t, ino_t>, nlink_t> linkCount;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        struct stat st {};
        // lstat looks at a symbolic link itself, so a link is accepted as S_IFLNK wherever it
        // points, even at nothing.
        if (lstat(it->path().c_str(), &st) != 0) continue;
        const mode_t type = st.st_mode & S_IFMT;
        fuzz::Check(type == S_IFREG || type == S_IFDIR || type == S_IFLNK,
                    "a device, FIFO or socket was extracted");
        fuzz::Check((st.st_mode & (S_ISUID | S_ISGID)) == 0, "a set-id file was extracted");
        // Directories usually have more than one link without any hard link being made, so only
        // regular files are counted.
        if (type == S_IFREG && st.st_nlink > 1) {
            ++linksInside[{st.st_dev, st.st_ino}];
            linkCount[{st.st_dev, st.st_ino}] = st.st_nlink;
        }
    }
    // A file with st_nlink 2 and a single name under root gives 1 against 2 and fails; with both
    // names inside it gives 2 against 2.
    for (const auto& [inode, inside] : linksInside)
        fuzz::Check(inside == linkCount[inode], "a hard link points outside the destination");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t which = data[0] % fuzz::kLibraryCount;
    arc::ArchiverLibrary& library = fuzz::LibraryFor(which);
    const std::string archive = fuzz::InputFile(data + 1, size - 1, "input.arc");
    const std::string dest = fuzz::WorkFolder() + "/dest";
    // Must come after InputFile, which empties the work folder and would remove the destination
    // again.
    std::filesystem::create_directory(dest);
    std::string output;
    (void)library.Command(fuzz::Replace(fuzz::kLibraries[which].extract, archive, dest), output);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::WorkFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        fuzz::Check(name == "input.arc" || name == "dest", "something was written beside the destination");
    }
    CheckTree(dest);
    return 0;
}
