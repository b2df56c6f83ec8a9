/*
 * Lists, creates and rewrites LHA archives. Creating and rewriting both go through RewriteArchive:
 * it scans the old file for member positions, copies the entries to keep byte for byte into a
 * temporary file, appends the new members and an end mark, and renames the result over the target.
 * A failure or cancel on the way returns early, and TempFile's destructor then removes the
 * temporary file, so the old archive stays. One ProgressState runs through copying and packing and
 * counts both against one total.
 */
#include "archivers/lzh/LzhArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "archivers/core/CurrentUmask.h"
#include "archivers/lzh/Crc16.h"
#include "archivers/lzh/LzhEncoder.h"
#include "archivers/lzh/LzhHeader.h"

namespace lzh {
namespace {

constexpr std::size_t kChunk = 1 << 16;

Error IoError(const std::string& what, const std::filesystem::path& path, int err) {
    return ErrnoError(QString::fromStdString(what + " " + path.string()), err);
}

// Owns one descriptor and closes it on every way out of a function; -1 stands for none. Copying is
// disabled because two owners would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// A temporary file beside the target, renamed over it by Commit and removed otherwise.
class TempFile {
  public:
    explicit TempFile(std::filesystem::path target) : target_(std::move(target)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    Result<void> Open() {
        // The file sits in the target's own directory because rename cannot cross file systems.
        // For a bare a.lzh the parent is empty, so the pattern becomes ./.a.lzh.XXXXXX.
        std::filesystem::path dir = target_.parent_path();
        if (dir.empty()) dir = ".";
        std::string pattern = (dir / ("." + target_.filename().string() + ".XXXXXX")).string();
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) return IoError("cannot create a file in", dir, errno);
        // Set only after mkstemp succeeded, so the destructor never unlinks a name that was not
        // created here. mkstemp gives mode 0600, hence the fchmod: umask 022 yields 0644, umask
        // 077 yields 0600.
        path_ = pattern;
        ::fchmod(fd_, 0644 & ~arc::CurrentUmask());
        return {};
    }

    int fd() const { return fd_; }

    // Flushing comes before the rename, so the target's name passes only to a file whose contents
    // were synced.
    Result<void> Commit() {
        if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
            fd_ = -1;
            return IoError("cannot write", target_, errno);
        }
        fd_ = -1;
        if (::rename(path_.c_str(), target_.c_str()) != 0)
            return IoError("cannot replace", target_, errno);
        path_.clear();
        return {};
    }

  private:
    std::filesystem::path target_;
    std::string path_;
    int fd_ = -1;
};

// write may take fewer bytes than asked, so the loop goes on from where it stopped and repeats
// calls a signal interrupted. Returns 0 or the errno value.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= std::size_t(n);
    }
    return 0;
}

int PWriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= std::size_t(n);
        at += n;
    }
    return 0;
}

ssize_t ReadSome(int fd, std::uint8_t* data, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// A result below size means the file ended there; Scan and RewriteArchive rely on that to detect
// truncation.
ssize_t PReadFull(int fd, std::uint8_t* data, std::size_t size, off_t at) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, data + done, size - done, at + off_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

const char* MethodName(Method method) {
    switch (method) {
        case Method::Stored:
            return "-lh0-";
        case Method::Lh5:
            return "-lh5-";
        case Method::Lh6:
            return "-lh6-";
        case Method::Lh7:
            return "-lh7-";
    }
    return "-lh5-";
}

// Bits of the window: 13 is 8192 bytes, 15 is 32768 and 16 is 65536. The value must fit the method
// name in the header, because a decoder sizes its window by that.
int DictionaryBits(Method method) {
    return method == Method::Lh7 ? 16 : method == Method::Lh6 ? 15 : 13;
}

// Holds the callback by reference, so it must outlive the state. Advance returns false when the
// callback asks to stop; an empty callback means go on.
struct ProgressState {
    const Progress& report;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    bool Advance(std::uint64_t bytes) {
        done += bytes;
        return !report || report(done, total);
    }
};

Error Cancelled() { return Error{QStringLiteral("cancelled"), kCancelled}; }

// Copies the file's bytes after the header as they are; returns the byte count and CRC.
Result<std::pair<std::uint64_t, std::uint16_t>> StoreFile(int out,
                                                          const std::filesystem::path& source,
                                                          ProgressState* progress) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return IoError("cannot open", source, errno);
    std::vector<std::uint8_t> buffer(kChunk);
    Crc16 crc;
    std::uint64_t total = 0;
    for (;;) {
        ssize_t n = ReadSome(in.get(), buffer.data(), buffer.size());
        if (n < 0) return IoError("cannot read", source, errno);
        if (n == 0) break;
        crc.Update(buffer.data(), std::size_t(n));
        if (int err = WriteAll(out, buffer.data(), std::size_t(n)); err != 0)
            return IoError("cannot write the archive for", source, err);
        total += std::uint64_t(n);
        if (progress && !progress->Advance(std::uint64_t(n))) return Cancelled();
    }
    return std::pair{total, crc.Value()};
}

// Writes a file's header twice: first with the compressed size and CRC still unset, to reserve its
// place before the data, then over itself once they are known. Both versions must have the same
// length, or the second would leave a gap or overwrite data.
Result<void> WriteMember(int out, const Member& member, const Options& options,
                         ProgressState& progress) {
    struct stat st;
    if (::stat(member.source.c_str(), &st) != 0)
        return IoError("cannot read", member.source, errno);
    HeaderFields fields;
    fields.unixTime = std::uint32_t(st.st_mtime);
    fields.unixMode = std::uint16_t(st.st_mode & 0xFFFF);
    fields.path = member.name;
    fields.codePage = member.codePage;
    while (!fields.path.empty() && fields.path.back() == '/') fields.path.pop_back();
    if (fields.path.empty())
        return Error{QStringLiteral("empty member name for ") +
                         QString::fromStdString(member.source.string()),
                     EINVAL};

    const off_t headerAt = ::lseek(out, 0, SEEK_END);
    if (S_ISDIR(st.st_mode)) {
        fields.method = "-lhd-";
        fields.isDirectory = true;
        auto header = BuildLevel2Header(fields);
        if (int err = WriteAll(out, header.data(), header.size()); err != 0)
            return IoError("cannot write the archive for", member.source, err);
        return {};
    }
    if (!S_ISREG(st.st_mode))
        return Error{
            QStringLiteral("not a regular file: ") + QString::fromStdString(member.source.string()),
            EINVAL};

    const std::uint64_t expected = std::uint64_t(st.st_size);
    // Settled before the first header is built and checked again at the end: 4294967295 bytes give
    // false, 4294967296 give true.
    fields.largeSizes = expected > 0xFFFFFFFFull;
    fields.method = MethodName(options.method);
    fields.originalSize = expected;
    auto header = BuildLevel2Header(fields);
    if (int err = WriteAll(out, header.data(), header.size()); err != 0)
        return IoError("cannot write the archive for", member.source, err);
    const off_t dataAt = headerAt + off_t(header.size());

    std::uint64_t original = 0;
    std::uint64_t compressed = 0;
    std::uint16_t crc = 0;
    bool stored = options.method == Method::Stored || expected == 0;
    if (!stored) {
        // Compress; give up early once the output outgrows the input.
        bool tooLarge = false;
        int writeError = 0;
        LzhEncoder encoder(DictionaryBits(options.method),
                           [&](const std::uint8_t* data, std::size_t size) {
                               // Counted before the test, so output equal to the input already
                               // gives up: for a 1000-byte file the piece that brings the sum to
                               // 1000 is not written. Returning false is the sign to stop, and
                               // tooLarge and writeError tell the reasons apart.
                               compressed += size;
                               if (options.storeWhenLarger && compressed >= expected) {
                                   tooLarge = true;
                                   return false;
                               }
                               writeError = WriteAll(out, data, size);
                               return writeError == 0;
                           });
        Fd in(::open(member.source.c_str(), O_RDONLY | O_CLOEXEC));
        if (in.get() < 0) return IoError("cannot open", member.source, errno);
        std::vector<std::uint8_t> buffer(kChunk);
        Crc16 sum;
        bool ok = true;
        std::uint64_t reported = 0;
        for (;;) {
            ssize_t n = ReadSome(in.get(), buffer.data(), buffer.size());
            if (n < 0) return IoError("cannot read", member.source, errno);
            if (n == 0) break;
            sum.Update(buffer.data(), std::size_t(n));
            original += std::uint64_t(n);
            if (!encoder.Write(buffer.data(), std::size_t(n))) {
                ok = false;
                break;
            }
            reported += std::uint64_t(n);
            if (!progress.Advance(std::uint64_t(n))) return Cancelled();
        }
        if (ok) ok = encoder.Finish();
        if (writeError != 0)
            return IoError("cannot write the archive for", member.source, writeError);
        if (tooLarge || (ok && options.storeWhenLarger && compressed >= original)) {
            stored = true;
            // StoreFile reads the source again from its start and reports every byte, so the first
            // pass is taken back to avoid counting it twice. Stopping in the third 65536-byte
            // piece, for instance, subtracts 131072.
            progress.done -= reported;
        } else {
            crc = sum.Value();
        }
    }
    if (stored) {
        // Throws away any partial compressed data. ftruncate does not move the offset, and writing
        // from the old one would leave a gap of zero bytes after the header.
        if (::ftruncate(out, dataAt) != 0 || ::lseek(out, dataAt, SEEK_SET) != dataAt)
            return IoError("cannot write the archive for", member.source, errno);
        auto copied = StoreFile(out, member.source, &progress);
        if (!copied) return copied.error();
        original = copied->first;
        compressed = original;
        crc = copied->second;
        fields.method = "-lh0-";
    }
    // The first header and the progress total rest on the size from stat. If it was 1000 and 1200
    // bytes were read, the member is refused and the temporary file dropped.
    if (original != expected || (original > 0xFFFFFFFFull) != fields.largeSizes)
        return Error{QStringLiteral("file changed while it was read: ") +
                         QString::fromStdString(member.source.string()),
                     kSourceChanged};
    fields.originalSize = original;
    fields.compressedSize = compressed;
    fields.dataCrc = crc;
    auto final = BuildLevel2Header(fields);
    if (int err = PWriteAll(out, final.data(), final.size(), headerAt); err != 0)
        return IoError("cannot write the archive for", member.source, err);
    // The next member's data or the end mark is written at the current offset, so it must be at
    // the end.
    if (::lseek(out, 0, SEEK_END) < 0)
        return IoError("cannot write the archive for", member.source, errno);
    return {};
}

// Sources that stat cannot read count as 0 here; WriteMember reports them later. Directories add
// nothing, as their members have no data.
std::uint64_t TotalBytes(const std::vector<Member>& members) {
    std::uint64_t total = 0;
    for (const Member& m : members) {
        struct stat st;
        if (::stat(m.source.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            total += std::uint64_t(st.st_size);
    }
    return total;
}

Result<void> WriteEnd(int out, const std::filesystem::path& archive) {
    const std::uint8_t end = 0;
    if (int err = WriteAll(out, &end, 1); err != 0) return IoError("cannot write", archive, err);
    return {};
}

struct Located {
    EntryInfo info;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;  // header and data
};

// Walks from header to header and steps over the data by its stated size; the data's CRC is not
// checked.
Result<std::vector<Located>> Scan(int fd, const std::filesystem::path& archive) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return IoError("cannot read", archive, errno);
    const std::uint64_t size = std::uint64_t(st.st_size);
    std::vector<Located> entries;
    std::vector<std::uint8_t> buffer;
    std::uint64_t at = 0;
    auto bad = [&]() {
        return Error{
            QStringLiteral("damaged LHA archive: ") + QString::fromStdString(archive.string()),
            kBadArchive};
    };
    while (at < size) {
        // A first guess at the header's length. If ParseHeader wants more it sets needed: with
        // 300, the second round reads 300 bytes.
        std::size_t want = 256;
        ParsedHeader header;
        for (;;) {
            buffer.resize(want);
            ssize_t n = PReadFull(fd, buffer.data(), want, off_t(at));
            if (n < 0) return IoError("cannot read", archive, errno);
            if (n >= 1 && buffer[0] == 0) return entries;  // end mark
            std::size_t needed = 0;
            if (ParseHeader(buffer.data(), std::size_t(n), header, needed)) break;
            // Zero is taken as a header that no further bytes would help, and a demand for no more
            // than was read would repeat the loop forever.
            if (needed == 0 || needed <= std::size_t(n)) return bad();
            if (std::size_t(n) < want) return bad();  // truncated
            want = needed;
        }
        Located entry;
        entry.info.path = header.path;
        entry.info.method = header.method;
        entry.info.originalSize = header.originalSize;
        entry.info.compressedSize = header.compressedSize;
        entry.info.headerLevel = header.level;
        entry.info.isDirectory = header.isDirectory;
        entry.offset = at;
        // Sizes come from the file: compare without adding them, so no sum can wrap.
        if (header.headerSize == 0 || header.headerSize > size - at ||
            header.compressedSize > size - at - header.headerSize)
            return bad();
        // Cannot pass the end of the file: at offset 100 of 1000 bytes, a 50-byte header allows at
        // most 850 bytes of data. As headerSize is not zero, each round moves forward and the loop
        // ends.
        entry.length = header.headerSize + header.compressedSize;
        entries.push_back(entry);
        at += entry.length;
    }
    return entries;  // some writers leave out the end mark
}

}  // namespace

Result<void> WriteArchive(const std::filesystem::path& archive, const std::vector<Member>& members,
                          const Options& options, const Progress& progress) {
    // With an empty input path nothing is scanned or kept, so an archive already at the target
    // path is replaced as a whole.
    return RewriteArchive({}, archive, {}, members, options, progress);
}

Result<void> RewriteArchive(const std::filesystem::path& in, const std::filesystem::path& out,
                            const std::function<bool(const EntryInfo&)>& keep,
                            const std::vector<Member>& added, const Options& options,
                            const Progress& progress) {
    ProgressState state{progress, 0, TotalBytes(added)};
    // Stays open until the end because kept entries are read through it. The paths in and out may
    // be the same: the old file is replaced only by the rename in Commit, after all reading.
    Fd source;
    std::vector<Located> kept;
    if (!in.empty()) {
        source.Reset(::open(in.c_str(), O_RDONLY | O_CLOEXEC));
        if (source.get() < 0) return IoError("cannot open", in, errno);
        auto entries = Scan(source.get(), in);
        if (!entries) return entries.error();
        for (const Located& entry : *entries) {
            bool replaced = false;
            for (const Member& m : added) {
                std::string name = m.name;
                while (!name.empty() && name.back() == '/') name.pop_back();
                // A slash at the end makes no difference: adding docs/ drops an old docs or docs/.
                // The bytes are compared as they stand, with no decoding here.
                if (entry.info.path == name || entry.info.path == name + "/") replaced = true;
            }
            if (!replaced && (!keep || keep(entry.info))) {
                kept.push_back(entry);
                state.total += entry.length;
            }
        }
    }

    TempFile temp(out);
    if (auto opened = temp.Open(); !opened) return opened;
    std::vector<std::uint8_t> buffer(kChunk);
    // Header and data are copied unchanged, in their old order. New members follow them, so a
    // replaced member moves to the end.
    for (const Located& entry : kept) {
        std::uint64_t left = entry.length;
        off_t at = off_t(entry.offset);
        while (left > 0) {
            std::size_t piece = std::size_t(std::min<std::uint64_t>(left, buffer.size()));
            ssize_t n = PReadFull(source.get(), buffer.data(), piece, at);
            if (n < 0) return IoError("cannot read", in, errno);
            if (std::size_t(n) != piece)
                return Error{
                    QStringLiteral("damaged LHA archive: ") + QString::fromStdString(in.string()),
                    kBadArchive};
            if (int err = WriteAll(temp.fd(), buffer.data(), piece); err != 0)
                return IoError("cannot write", out, err);
            left -= piece;
            at += off_t(piece);
            if (!state.Advance(piece)) return Cancelled();
        }
    }
    for (const Member& member : added)
        if (auto written = WriteMember(temp.fd(), member, options, state); !written) return written;
    if (auto ended = WriteEnd(temp.fd(), out); !ended) return ended;
    return temp.Commit();
}

Result<std::vector<EntryInfo>> ListArchive(const std::filesystem::path& archive) {
    Fd source(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) return IoError("cannot open", archive, errno);
    auto entries = Scan(source.get(), archive);
    if (!entries) return entries.error();
    std::vector<EntryInfo> infos;
    for (const Located& entry : *entries) infos.push_back(entry.info);
    return infos;
}

}  // namespace lzh
