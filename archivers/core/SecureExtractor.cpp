#include "archivers/core/SecureExtractor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "archivers/core/Wildcard.h"

namespace arc {
namespace {

struct WriteDiskFreer {
    void operator()(archive* a) const { archive_write_free(a); }
};

bool HasDotDot(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// True when some directory between root and root/relative (the last component excluded) is a
// symbolic link or not a directory.
bool CrossesLink(const std::string& root, const std::string& relative) {
    std::string path = root;
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('/', start);
        if (slash == std::string::npos) return false;
        path += "/" + relative.substr(start, slash - start);
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return false;  // not there yet: it will be made
        if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return true;
        start = slash + 1;
    }
}

// A name beside final (same directory) that no member is likely to have, for writing a file's data
// before it gets its final name.
std::string WorkNameBeside(const std::string& final) {
    static std::atomic<unsigned> counter{0};
    const auto slash = final.find_last_of('/');
    return final.substr(0, slash + 1) + ".~tarvik" + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + ".part";
}

// True when an existing file at path is at least as new as the member (the "-u" rule).
bool ExistingIsNewer(const std::string& path, const MemberInfo& m) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (st.st_mtim.tv_sec != m.mtime) return st.st_mtim.tv_sec > m.mtime;
    return st.st_mtim.tv_nsec >= m.mtimeNsec;
}

}  // namespace

bool IsSafeMemberName(const std::string& name, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    if (name.empty()) return refuse("empty name");
    if (name[0] == '/' || (name.size() > 1 && name[1] == ':')) return refuse("absolute path");
    if (HasDotDot(name)) return refuse("path leads out of the destination");
    return true;
}

Status SecureExtractor::WriteMember(ArchiveReader& reader, archive* disk, archive_entry* e,
                                    const MemberInfo& m, const std::string& name) {
    auto writeFailure = [&] {
        Status s = StatusFromArchive(disk, kErrorCannotWrite, name);
        if (archive_errno(disk) == ENOSPC) s.code = kErrorDiskSpace;
        return s;
    };
    if (archive_write_header(disk, e) < ARCHIVE_WARN) return writeFailure();
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    Status result = Status::Ok();
    // Esc is asked within the data too, so one large member does not hold it up.
    constexpr size_t kAskEvery = size_t{1} << 20;
    size_t sinceAsked = 0;
    for (;;) {
        const int r = archive_read_data_block(reader.handle(), &block, &size, &offset);
        if (r == ARCHIVE_EOF) break;
        // libarchive tells a CRC that does not match the data as a warning at the member's end.
        if (r < ARCHIVE_OK) {
            result = StatusFromArchive(reader.handle(), kErrorBrokenData, m.name);
            break;
        }
        if (archive_write_data_block(disk, block, size, offset) < ARCHIVE_WARN) {
            result = writeFailure();
            break;
        }
        sinceAsked += size;
        if (sinceAsked >= kAskEvery) {
            sinceAsked = 0;
            if (!Proceed(reader, {})) {
                result = CancelledStatus();
                break;
            }
        }
    }
    if (archive_write_finish_entry(disk) < ARCHIVE_WARN && result.ok()) result = writeFailure();
    return result;
}

bool SecureExtractor::Proceed(ArchiveReader& reader, const std::string& member) const {
    if (options_.ask) return options_.ask(member, reader.BytesRead(), reader.FileSize());
    return !options_.proceed || options_.proceed(member);
}

bool SecureExtractor::AllNamesMet() const {
    if (met_.empty()) return false;
    for (const bool m : met_) {
        if (!m) return false;
    }
    return true;
}

Status SecureExtractor::Run(ArchiveReader& reader, ExtractReport& report) {
    // Plain names let the pass end at the last one; a tar archive may hold a name twice (the
    // later one wins), so it is read to its end.
    met_.clear();
    if (reader.family() != kFormatTar) {
        for (const auto& p : options_.patterns) {
            if (HasWildcard(p)) {
                met_.clear();
                break;
            }
            met_.push_back(false);
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.destination, ec);
    char resolved[PATH_MAX];
    if (realpath(options_.destination.c_str(), resolved) == nullptr) {
        return Status::Fail(kErrorMakeDirectory,
                            options_.destination + ": " + std::strerror(errno));
    }
    const std::string root = resolved;
    std::unique_ptr<archive, WriteDiskFreer> disk(archive_write_disk_new());
    // Members are written under their checked absolute path in the resolved destination, so
    // libarchive's absolute-path refusal cannot apply; its ".." and link checks still do. Holes
    // come from the archive's own sparse map: scanning every block for zeros cost a third more
    // time on every extraction.
    int flags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_UNLINK;
    if (options_.keepNewer) flags |= ARCHIVE_EXTRACT_NO_OVERWRITE_NEWER;
    archive_write_disk_set_options(disk.get(), flags);
    archive_write_disk_set_standard_lookup(disk.get());
    Status failure = Status::Ok();
    Status memberFailure = Status::Ok();  // the first member that failed; the others go on
    for (;;) {
        if (AllNamesMet()) break;
        auto next = reader.Next();
        if (!next.ok()) {
            failure = next.status();
            break;
        }
        if (!next.value()) break;
        const MemberInfo& m = reader.member();
        if (!SelectsMember(options_.patterns, m.name)) continue;
        if (!m.isDirectory) {
            for (size_t i = 0; i < met_.size(); ++i) {
                if (options_.patterns[i] == m.name) met_[i] = true;
            }
        }
        if (!Proceed(reader, m.name)) {
            failure = CancelledStatus();
            break;
        }
        std::string name = m.name;
        if (!options_.keepPaths) {
            if (m.isDirectory) continue;
            name = name.substr(name.find_last_of('/') + 1);
        }
        std::string reason;
        archive_entry* e = reader.entry();
        const unsigned type = archive_entry_filetype(e);
        const char* hardlink = archive_entry_hardlink(e);
        if (!IsSafeMemberName(name, &reason)) {
        } else if (type != 0 && type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) {
            reason = "device or special file";
        } else if (hardlink != nullptr && !IsSafeMemberName(StoredName(hardlink), &reason)) {
        } else if (CrossesLink(root, name)) {
            reason = "would write through a symbolic link";
        }
        if (!reason.empty()) {
            ++report.refused;
            report.log += "Refused " + m.name + " (" + reason + ")\n";
            continue;
        }
        const std::string final = root + "/" + name;
        // A plain file's data goes to a work name first and takes its final name only when it
        // was written whole: a wrong password or broken data leaves nothing under that name.
        const bool viaWorkName =
            hardlink == nullptr && (type == 0 || type == AE_IFREG) && !m.isDirectory;
        if (viaWorkName && options_.keepNewer && ExistingIsNewer(final, m)) {
            report.log += "Skipped " + name + " (a newer file exists)\n";
            continue;
        }
        const std::string target = viaWorkName ? WorkNameBeside(final) : final;
        archive_entry_set_pathname(e, target.c_str());
        if (hardlink != nullptr) {
            archive_entry_set_hardlink(e, (root + "/" + StoredName(hardlink)).c_str());
        }
        archive_entry_set_perm(e, archive_entry_perm(e) & 0777);  // no set-id or sticky bits
        if (type == 0) archive_entry_set_filetype(e, m.isDirectory ? AE_IFDIR : AE_IFREG);
        // A work name is new: there is nothing under it to unlink first.
        archive_write_disk_set_options(disk.get(),
                                       viaWorkName ? flags & ~ARCHIVE_EXTRACT_UNLINK : flags);
        Status written = WriteMember(reader, disk.get(), e, m, name);
        if (written.ok() && viaWorkName && rename(target.c_str(), final.c_str()) != 0) {
            written = Status::Fail(errno == ENOSPC ? kErrorDiskSpace : kErrorCannotWrite,
                                   name + ": " + std::strerror(errno));
        }
        if (!written.ok()) {
            if (viaWorkName) unlink(target.c_str());
            // Broken data in one member (its CRC, a bad block) leaves the archive readable for
            // the next; a stop, a full disk or a wrong password ends the pass.
            const bool memberOnly =
                written.code == kErrorFileCrc || written.code == kErrorBrokenData;
            if (!memberOnly) {
                failure = written;
                break;
            }
            ++report.failed;
            report.log += "Failed " + name + " (" + written.text + ")\n";
            if (memberFailure.ok()) memberFailure = written;
            continue;
        }
        ++report.extracted;
        report.log += "Extracted " + name + "\n";
    }
    if (archive_write_close(disk.get()) != ARCHIVE_OK && failure.ok()) {
        failure = StatusFromArchive(disk.get(), kErrorCannotWrite, root);
    }
    if (!failure.ok()) return failure;
    if (!memberFailure.ok()) {
        return Status::Fail(memberFailure.code,
                            std::to_string(report.failed) + " member(s) not extracted: " +
                                memberFailure.text);
    }
    if (report.refused > 0) {
        return Status::Fail(kErrorAccess, std::to_string(report.refused) +
                                              " member(s) refused: they would be written "
                                              "outside the destination or are special files");
    }
    return Status::Ok();
}

}  // namespace arc
