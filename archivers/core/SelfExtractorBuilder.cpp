/*
 * Builds a self-extracting program by joining an ELF stub and an archive into one executable file.
 * MakeSelfExtractor checks that the archive opens, finds the stub, derives the target name and
 * leaves the writing to WriteSelfExtractor. The result grows in a ReplacementFile, so an error on
 * the way leaves an existing target as it was.
 */
#include "archivers/core/SelfExtractorBuilder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archivers/core/ArchiveReader.h"
#include "archivers/core/ElfImage.h"
#include "archivers/core/FileDescriptor.h"
#include "archivers/core/ReplacementFile.h"

namespace arc {
namespace {

// Copies from the current offset of from to its end, writing at the current offset of to; neither
// is rewound.
Status CopyInto(int from, int to, const std::string& name) {
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t n = read(from, buffer.data(), buffer.size());
        if (n == 0) return Status::Ok();
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::Fail(kErrorCannotRead, name + ": " + std::strerror(errno));
        }
        // write may take less than asked, so the rest is offered again from done.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(to, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                return Status::Fail(errno == ENOSPC ? kErrorDiskSpace : kErrorCannotWrite,
                                    std::strerror(errno));
            }
            done += w;
        }
    }
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Replaces the last extension: "a/b.zip" gives "a/b.exe" and "b.tar.gz" gives "b.tar.exe". A dot
// before the last slash belongs to a directory, so "a.d/b" gives "a.d/b.exe".
std::string SelfExtractorName(const std::string& archive) {
    const auto slash = archive.find_last_of('/');
    const auto dot = archive.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return archive + ".exe";
    }
    return archive.substr(0, dot + 1) + "exe";
}

// dladdr on this function's own address names the shared library or program that contains this
// code, wherever it was loaded from. The result has no trailing slash and is empty when the place
// cannot be found.
std::string OwnDirectory() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnDirectory), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    char resolved[PATH_MAX];
    // A main program may be named without its path: the system knows where it is.
    const char* name =
        std::strchr(info.dli_fname, '/') != nullptr ? info.dli_fname : "/proc/self/exe";
    // Links are resolved, so the directory is that of the real file and not of a link to it.
    if (realpath(name, resolved) == nullptr) return {};
    const std::string path = resolved;
    return path.substr(0, path.find_last_of('/'));
}

std::string FindSfxModule(const std::string& module) {
    if (module.empty()) return {};
    // A module given with a slash is used as a path; a bare name is looked for beside this library
    // or program.
    if (module.find('/') != std::string::npos) return IsFile(module) ? module : std::string();
    const std::string beside = OwnDirectory() + "/" + module;
    return IsFile(beside) ? beside : std::string();
}

Status WriteSelfExtractor(const std::string& stub, const std::string& archive,
                          const std::string& target) {
    FileDescriptor in(open(stub.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return Status::Fail(kErrorFileNotFound, stub + ": " + std::strerror(errno));
    auto image = ElfImageSize(in.get());
    if (!image.ok()) return Status::Fail(kErrorFileNotFound, stub + ": not a stub program");
    FileDescriptor data(open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (data.get() < 0) {
        return Status::Fail(kErrorArcFileOpen, archive + ": " + std::strerror(errno));
    }
    // Created after both inputs are open and the stub's size is known, so a missing input leaves
    // no work file behind. From here on, each early return lets the destructor remove it.
    auto out = ReplacementFile::Create(target);
    if (!out.ok()) return out.status();
    // Only the stub's image: anything a copy of it carried after its end would hide the archive.
    std::vector<char> buffer(static_cast<size_t>(image.value()));
    // pread takes an explicit offset of 0, so it does not matter where ElfImageSize left the file
    // position.
    if (pread(in.get(), buffer.data(), buffer.size(), 0) != static_cast<ssize_t>(buffer.size())) {
        return Status::Fail(kErrorCannotRead, stub + ": " + std::strerror(errno));
    }
    if (write(out.value().fd(), buffer.data(), buffer.size()) !=
        static_cast<ssize_t>(buffer.size())) {
        return Status::Fail(errno == ENOSPC ? kErrorDiskSpace : kErrorCannotWrite,
                            target + ": " + std::strerror(errno));
    }
    // Nothing has been read from data yet, so the archive is copied from its first byte and starts
    // right where the stub's image ends.
    if (Status s = CopyInto(data.get(), out.value().fd(), archive); !s.ok()) return s;
    return out.value().CommitExecutable();
}

Status MakeSelfExtractor(const Request& request, unsigned formats, std::string& output) {
    ReadOptions options;
    options.formats = formats;
    auto reader = ArchiveReader::Open(request.archive, options);
    if (!reader.ok()) return reader.status();
    // The reader served as a check that the archive opens in one of the given formats; the copy
    // later takes the file's raw bytes.
    reader.value().reset();
    const std::string module =
        request.sfxModule.empty() ? std::string(kDefaultSfxModule) : request.sfxModule;
    const std::string stub = FindSfxModule(module);
    if (stub.empty()) {
        return Status::Fail(kErrorFileNotFound, module + ": the self-extractor stub is missing.");
    }
    const std::string target = SelfExtractorName(request.archive);
    if (Status s = WriteSelfExtractor(stub, request.archive, target); !s.ok()) return s;
    // Reported after the commit, so the message appears only for a finished file.
    output += "Made " + target + "\n";
    return Status::Ok();
}

}  // namespace arc
