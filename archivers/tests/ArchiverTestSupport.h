/*
 * Lets a test build input in a scratch folder, run a command of a shared library on it and check
 * the result against the file system or an outside program. TempDir hands out paths as plain
 * strings, so they can be spliced straight into the command lines that Library::Command passes on.
 * Library finds exported C functions by prefix and name, and both Command and List rest on that
 * lookup. WriteArchive goes to libarchive directly instead, so a test can choose each entry's
 * type, path and links.
 */
#pragma once
// Helpers of the archiver tests: a temporary folder, files in it, our libraries loaded by file
// name as the program loads them, and the Debian peer programs.
#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archivers/core/ProgramRunner.h"
#include "archivers/core/TextEncoding.h"
#include "archivers/include/ArchiverApi.h"

namespace archtest {

// Owns the folder for its lifetime. Copying is deleted because two owners would both remove the
// same tree.
class TempDir {
  public:
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of pattern and
    // not a constant string.
    TempDir() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/archtest-XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Parent folders are made first because ofstream does not create them. The stream is a temporary,
// so it is flushed and closed before the function returns.
inline void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// lstat does not follow links, so a symbolic link whose target is missing still counts as
// existing.
inline bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

inline void SetTime(const std::string& path, time_t t) {
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

inline time_t ModTime(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtime;
}

struct Peer {
    int exitCode = -1;
    std::string output;
};

// A program that is not found or cannot be run gives exit code -1 and no output. A test that
// expects a nonzero code would pass on that, so ask HavePeer first.
inline Peer RunPeer(const std::string& program, const std::vector<std::string>& args,
                    const std::string& dir = {}) {
    const std::string path = arc::FindProgram(program);
    if (path.empty()) return {};
    auto run = arc::RunProgram(path, args, dir);
    if (!run.ok()) return {};
    return {run.value().exitCode, run.value().output};
}

inline bool HavePeer(const std::string& program) { return !arc::FindProgram(program).empty(); }

struct Listed {
    std::string name;
    uint32_t size32 = 0;
    int64_t size = 0;
    uint16_t date = 0;
    uint16_t time = 0;
    std::string attribute;
};

// One of our libraries, loaded from the program's directory by its file name.
class Library {
  public:
    Library(const std::string& file, std::string prefix) : prefix_(std::move(prefix)) {
        handle_ =
            dlopen((std::string(ARCHIVERS_BIN_DIR) + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~Library() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool loaded() const { return handle_ != nullptr; }

    // An empty name looks up the prefix itself, so prefix "Zip" gives the function Zip. F must
    // match the exported signature, as the cast checks nothing, and the pointer must not be used
    // after this Library has closed its handle.
    template <typename F>
    F Entry(const std::string& name) const {
        return reinterpret_cast<F>(dlsym(handle_, (prefix_ + name).c_str()));
    }

    // The buffer holds 256 * 80 + 320 = 20800 zeroed bytes, and strnlen stops at its end even if
    // the library fills it without a terminator.
    int Command(const std::string& line, std::string* output = nullptr) const {
        auto entry = Entry<int (*)(ARC_HWND, const char*, char*, uint32_t)>("");
        std::vector<char> buffer(256 * 80 + 320, '\0');
        const int r =
            entry(nullptr, line.c_str(), buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (output != nullptr)
            *output = std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
        return r;
    }

    // Members through OpenArchive, FindFirst and FindNext, with the 64-bit size query.
    std::vector<Listed> List(const std::string& archive, int* result = nullptr) const {
        std::vector<Listed> out;
        auto open = Entry<ARC_HARC (*)(ARC_HWND, const char*, uint32_t)>("OpenArchive");
        auto first = Entry<int (*)(ARC_HARC, const char*, ArcIndividualInfo*)>("FindFirst");
        auto next = Entry<int (*)(ARC_HARC, ArcIndividualInfo*)>("FindNext");
        auto close = Entry<int (*)(ARC_HARC)>("CloseArchive");
        auto sizeEx = Entry<int (*)(ARC_HARC, int64_t*)>("GetOriginalSizeEx");
        ARC_HARC h = open(nullptr, archive.c_str(), 0);
        // -2 reports an archive that did not open. Otherwise the 0 is replaced after the loop by
        // the code that ended the listing.
        if (result != nullptr) *result = h == nullptr ? -2 : 0;
        if (h == nullptr) return out;
        ArcIndividualInfo info;
        int r = first(h, "*.*", &info);
        for (; r == 0; r = next(h, &info)) {
            Listed l{info.szFileName, info.dwOriginalSize, 0,
                     info.wDate,      info.wTime,          info.szAttribute};
            // The query takes only the handle, so it has to run before FindNext moves on to
            // another member.
            sizeEx(h, &l.size);
            out.push_back(l);
        }
        if (result != nullptr) *result = r;
        close(h);
        return out;
    }

  private:
    void* handle_ = nullptr;
    std::string prefix_;
};

// An entry of a hostile archive made at test time.
struct HostileEntry {
    HostileEntry(std::string n, unsigned t = AE_IFREG, unsigned p = 0644, std::string d = {},
                 std::string l = {}, std::string h = {})
        : name(std::move(n)),
          type(t),
          perm(p),
          data(std::move(d)),
          link(std::move(l)),
          hardlink(std::move(h)) {}
    std::string name;
    unsigned type;
    unsigned perm;
    std::string data;
    std::string link;  // symbolic link target
    std::string hardlink;
};

inline void WriteArchive(const std::string& path, bool zip,
                         const std::vector<HostileEntry>& entries) {
    // libarchive reads narrow path names in the current locale, so the guard is held until the
    // archive is finished.
    arc::ThreadUtf8Locale locale;
    archive* a = archive_write_new();
    if (zip) {
        archive_write_set_format_zip(a);
    } else {
        archive_write_set_format_pax_restricted(a);
    }
    archive_write_open_filename(a, path.c_str());
    for (const auto& h : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, h.name.c_str());
        archive_entry_set_filetype(e, h.type);
        archive_entry_set_perm(e, h.perm);
        if (!h.link.empty()) archive_entry_set_symlink(e, h.link.c_str());
        if (!h.hardlink.empty()) archive_entry_set_hardlink(e, h.hardlink.c_str());
        if (h.type == AE_IFCHR) archive_entry_set_rdev(e, makedev(1, 3));
        // The size goes into the header, so it must be set before archive_write_header.
        archive_entry_set_size(e, static_cast<la_int64_t>(h.data.size()));
        archive_write_header(a, e);
        if (!h.data.empty()) archive_write_data(a, h.data.data(), h.data.size());
        archive_entry_free(e);
    }
    // Freeing also closes the archive, which writes its closing records.
    archive_write_free(a);
}

// Gives sorted names relative to dir, which must have no trailing slash: for "/tmp/x" the cut is
// at 7, so "/tmp/x/a" becomes "a". A missing folder gives an empty list.
inline std::vector<std::string> Contents(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        names.push_back(e.path().string().substr(dir.size() + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace archtest
