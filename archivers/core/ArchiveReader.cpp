/*
 * Reads archives through libarchive and presents each entry as a MemberInfo with a normalised
 * name, method, sizes and CRC. Open enables the requested formats, reads the first header to learn
 * the family, and loads the stored header values that libarchive does not pass on. Next then hands
 * out that first member and reads one more header per call; each header goes through FillMember
 * and then AddStoredValues. An archive that begins partway into a file is read through callbacks
 * that shift every position by a base offset. Failures from libarchive become Status codes in one
 * shared function.
 */
#include "archivers/core/ArchiveReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "archivers/core/TextEncoding.h"

namespace arc {

void ArchiveFreer::operator()(archive* a) const {
    if (a == nullptr) return;
    archive_read_free(a);
}

// Picks the error code mainly from libarchive's message text and falls back to errno, then to the
// caller's code. A null archive is allowed and gives only the context and the fallback.
Status StatusFromArchive(archive* a, int fallbackCode, const std::string& context) {
    const char* message = a != nullptr ? archive_error_string(a) : nullptr;
    std::string text = context;
    if (message != nullptr) text += ": " + std::string(message);
    const std::string m = message != nullptr ? message : "";
    int code = fallbackCode;
    const int err = a != nullptr ? archive_errno(a) : 0;
    // The words are searched without their first letter so that "Passphrase" and "passphrase" both
    // match. The order decides when a message fits several cases: a password problem wins over
    // truncation, and that over a CRC error.
    if (m.find("assphrase") != std::string::npos || m.find("ncrypted") != std::string::npos ||
        m.find("assword") != std::string::npos) {
        code = kErrorPassword;
    } else if (m.find("runcated") != std::string::npos || m.find("remature") != std::string::npos) {
        code = kErrorBrokenData;
    } else if (m.find("CRC") != std::string::npos || m.find("checksum") != std::string::npos) {
        code = kErrorFileCrc;
    } else if (m.find("nsupported") != std::string::npos && fallbackCode != kErrorNotArcFile) {
        code = kErrorUnknownType;
    } else if (err == ENOSPC) {
        code = kErrorDiskSpace;
    } else if (err == EACCES || err == EPERM) {
        code = kErrorAccess;
    }
    return Status::Fail(code, text);
}

// The mask removes the variant bits, so that, for example, all the tar flavours reach one case.
// The result is 0 for a format outside the known families, which Open then refuses.
unsigned FamilyOfFormat(int format, int filterCount) {
    switch (format & ARCHIVE_FORMAT_BASE_MASK) {
        case ARCHIVE_FORMAT_LHA:
            return kFormatLha;
        case ARCHIVE_FORMAT_ZIP:
            return kFormatZip;
        case ARCHIVE_FORMAT_CAB:
            return kFormatCab;
        case ARCHIVE_FORMAT_RAR:
        case ARCHIVE_FORMAT_RAR_V5:
            return kFormatRar;
        case ARCHIVE_FORMAT_7ZIP:
            return kFormat7z;
        case ARCHIVE_FORMAT_ISO9660:
            return kFormatIso;
        case ARCHIVE_FORMAT_TAR:
        case ARCHIVE_FORMAT_CPIO:
        case ARCHIVE_FORMAT_AR:
            return kFormatTar;
        // libarchive counts the plain file itself as a filter: an uncompressed file has a count of
        // 1 and is refused, while a gzip file has 2 and is accepted.
        case ARCHIVE_FORMAT_RAW:
            // Any file is "raw"; only a compressed one is an archive.
            return filterCount > 1 ? static_cast<unsigned>(kFormatTar) : 0u;
        default:
            return 0;
    }
}

namespace {

// Formats left out here cannot claim the file, so the caller's choice limits what is recognised.
void EnableFormats(archive* a, unsigned formats) {
    archive_read_support_filter_all(a);
    if (formats & kFormatLha) {
        archive_read_support_format_lha(a);
        // LHA names are CP932 unless the header marks them otherwise; libarchive knows the marks.
        archive_read_set_format_option(a, "lha", "hdrcharset", "CP932");
    }
    // ZIP names without the UTF-8 flag come to us as stored: StoredName reads them as UTF-8
    // when they are (Info-ZIP on Linux writes them so), else as CP932 (Japanese Windows).
    if (formats & kFormatZip) archive_read_support_format_zip(a);
    if (formats & kFormatCab) archive_read_support_format_cab(a);
    if (formats & kFormatRar) {
        archive_read_support_format_rar(a);
        archive_read_support_format_rar5(a);
    }
    if (formats & kFormat7z) archive_read_support_format_7zip(a);
    if (formats & kFormatIso) archive_read_support_format_iso9660(a);
    if (formats & kFormatTar) {
        archive_read_support_format_tar(a);
        archive_read_support_format_gnutar(a);
        archive_read_support_format_cpio(a);
        archive_read_support_format_ar(a);
        // The raw format takes any data but bids lowest, so it wins only when no other enabled
        // format recognises the content.
        archive_read_support_format_raw(a);
    }
}

std::string MethodOf(archive* a, unsigned family) {
    const char* name = archive_format_name(a);
    const std::string f = name != nullptr ? name : "";
    if (family == kFormatZip) {
        if (f.find("deflation") != std::string::npos) return "Deflate";
        if (f.find("uncompressed") != std::string::npos) return "Stored";
        if (f.find("bzip2") != std::string::npos) return "BZip2";
        if (f.find("lzma") != std::string::npos) return "LZMA";
        if (f.find("xz") != std::string::npos) return "XZ";
        return "Zip";
    }
    if (family == kFormatLha) {
        // Cuts the method out of libarchive's text, dashes included: in "lha -lh5-" the dashes are
        // at 4 and 8, so five characters from 4 give "-lh5-".
        const auto open = f.find('-');
        const auto close = open == std::string::npos ? open : f.find('-', open + 1);
        if (close != std::string::npos) return f.substr(open, close - open + 1);
        return "-lh?-";
    }
    switch (family) {
        case kFormatCab:
            return "Cab";
        case kFormatRar:
            return "Rar";
        case kFormat7z:
            return "7z";
        case kFormatIso:
            return "Iso";
        default:
            // For the tar family a compressed archive shows its filter's name, such as gzip, and a
            // plain one "Tar".
            return archive_filter_count(a) > 1 ? archive_filter_name(a, 0) : "Tar";
    }
}

}  // namespace

// A file read from a fixed offset on: positions libarchive asks for are relative to it.
struct ArchiveReader::OffsetFile {
    int fd = -1;
    int64_t base = 0;
    int64_t size = 0;  // bytes from base to the end of the file
    int64_t position = 0;
    std::vector<char> buffer = std::vector<char>(64 * 1024);

    static la_ssize_t Read(archive* a, void* data, const void** block) {
        auto* f = static_cast<OffsetFile*>(data);
        for (;;) {
            const ssize_t n =
                pread(f->fd, f->buffer.data(), f->buffer.size(), f->base + f->position);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                archive_set_error(a, errno, "read error");
                return -1;
            }
            f->position += n;
            *block = f->buffer.data();
            return n;
        }
    }
    static la_int64_t Skip(archive*, void* data, la_int64_t request) {
        auto* f = static_cast<OffsetFile*>(data);
        // The step is clamped to what is left: with size 100 and position 90, a request for 30
        // moves 10. A position already past the end gives 0, never a step back.
        const la_int64_t step = std::max<la_int64_t>(0, std::min(request, f->size - f->position));
        f->position += step;
        return step;
    }
    static la_int64_t Seek(archive*, void* data, la_int64_t offset, int whence) {
        auto* f = static_cast<OffsetFile*>(data);
        // Offsets count from base, so SEEK_SET 0 is the first byte of the archive, not of the
        // file. A target before base is refused; one past the end is allowed, and the next read
        // returns 0 bytes there.
        const int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->position : f->size;
        if (from + offset < 0) return ARCHIVE_FATAL;
        f->position = from + offset;
        return f->position;
    }
};

void ArchiveReader::OffsetFileCloser::operator()(OffsetFile* f) const {
    if (f->fd >= 0) close(f->fd);
    delete f;
}

int ArchiveReader::OpenAtOffset(const std::string& path, int64_t offset) {
    // source_ owns the descriptor from the start, so each early return below still gets it closed.
    // Errors are set on the archive because Open reads them from there.
    source_.reset(new OffsetFile());
    source_->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (source_->fd < 0 || fstat(source_->fd, &st) != 0) {
        archive_set_error(archive_.get(), errno, "%s", std::strerror(errno));
        return ARCHIVE_FATAL;
    }
    if (st.st_size < offset) {
        archive_set_error(archive_.get(), EINVAL, "nothing after the program");
        return ARCHIVE_FATAL;
    }
    source_->base = offset;
    source_->size = st.st_size - offset;
    archive* a = archive_.get();
    // Needed for formats such as ZIP and 7z whose directory is at or near the end, and set before
    // the open starts. No close callback is given, since the descriptor belongs to source_.
    archive_read_set_seek_callback(a, &OffsetFile::Seek);
    return archive_read_open2(a, source_.get(), nullptr, &OffsetFile::Read, &OffsetFile::Skip,
                              nullptr);
}

std::string StoredName(const char* raw) {
    // Decoding must come before the backslashes are replaced: in CP932 the byte 0x5C can be the
    // second half of a character, which would be torn apart. A raw ".\dir\" ends up as "dir".
    std::string name = DecodeMemberName(raw != nullptr ? raw : "");
    for (auto& c : name) {
        if (c == '\\') c = '/';
    }
    while (name.size() > 2 && name.compare(0, 2, "./") == 0) name.erase(0, 2);
    while (!name.empty() && name.back() == '/') name.pop_back();
    return name;
}

ArcResult<std::unique_ptr<ArchiveReader>> ArchiveReader::Open(const std::string& path,
                                                              const ReadOptions& options) {
    std::unique_ptr<ArchiveReader> reader(new ArchiveReader());
    reader->path_ = path;
    reader->archive_.reset(archive_read_new());
    archive* a = reader->archive_.get();
    if (a == nullptr) return Status::Fail(kErrorMoreHeapMemory, "Out of memory");
    EnableFormats(a, options.formats);
    // Passwords have to be registered before the open, since the first header may already need
    // them.
    for (const auto& p : options.passwords) archive_read_add_passphrase(a, p.c_str());
    const int opened = options.offset > 0 ? reader->OpenAtOffset(path, options.offset)
                                          : archive_read_open_filename(a, path.c_str(), 64 * 1024);
    if (opened != ARCHIVE_OK) {
        const int err = archive_errno(a);
        if (err == ENOENT) return Status::Fail(kErrorArcFileOpen, path + ": no such file");
        if (err == EACCES || err == EISDIR) {
            return Status::Fail(kErrorArcFileOpen, path + ": " + std::strerror(err));
        }
        return Status::Fail(kErrorNotArcFile, path + ": not an archive of this kind");
    }
    // libarchive settles the format only while reading the first header, so Open reads it and
    // keeps the member for the first call of Next.
    auto first = reader->ReadHeader();
    if (!first.ok()) {
        // A file whose start no format claims is not an archive; a broken header in a known
        // format is reported as such.
        if (archive_format(a) == 0) return Status::Fail(kErrorNotArcFile, first.status().text);
        return first.status();
    }
    reader->family_ = FamilyOfFormat(archive_format(a), archive_filter_count(a));
    // With an offset, the size counts only from the offset on, which keeps it comparable with the
    // bytes read.
    if (reader->source_) {
        reader->fileSize_ = reader->source_->size;
    } else if (struct stat st {}; stat(path.c_str(), &st) == 0) {
        reader->fileSize_ = st.st_size;
    }
    // Also turns away files that only the raw format took without any compression, because their
    // family is 0.
    if ((reader->family_ & options.formats) == 0) {
        return Status::Fail(kErrorNotArcFile, path + ": not an archive of this kind");
    }
    if (reader->family_ == kFormatLha || reader->family_ == kFormatZip ||
        reader->family_ == kFormat7z) {
        if (reader->source_) {
            reader->stored_ =
                ReadStoredMembers(reader->source_->fd, reader->source_->base, reader->family_);
        } else if (const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            reader->stored_ = ReadStoredMembers(fd, 0, reader->family_);
            close(fd);
        }
        // The first member was filled in while stored_ was still empty, so its values are added
        // now; later members get them in ReadHeader.
        if (first.value()) reader->AddStoredValues();
    }
    reader->pending_ = first.value();
    // An archive without members is marked as ended at once, so Next returns false without asking
    // libarchive again.
    reader->atEnd_ = !first.value();
    return reader;
}

ArcResult<bool> ArchiveReader::ReadHeader() {
    const int r = archive_read_next_header(archive_.get(), &entry_);
    if (r == ARCHIVE_EOF) return false;
    // A warning still leaves a usable entry and is let through; only worse results stop the
    // reading.
    if (r < ARCHIVE_WARN) {
        return StatusFromArchive(archive_.get(), kErrorHeaderBroken, path_);
    }
    // FillMember must run first: it replaces member_ and advances ordinal_, and AddStoredValues
    // depends on both.
    FillMember();
    AddStoredValues();
    return true;
}

ArcResult<bool> ArchiveReader::Next() {
    // Hands out the member that Open has already read, without touching libarchive.
    if (pending_) {
        pending_ = false;
        return true;
    }
    if (atEnd_) return false;
    auto r = ReadHeader();
    if (r.ok() && !r.value()) {
        atEnd_ = true;
        // Every ZIP ends in its central directory; members read without one come from an
        // archive cut short, whose last member is incomplete: say so rather than end quietly.
        if (family_ == kFormatZip && stored_.empty() && ordinal_ > 0)
            return Status::Fail(kErrorHeaderBroken,
                                path_ + ": the central directory is missing (the archive is cut short)");
    }
    return r;
}

void ArchiveReader::FillMember() {
    archive* a = archive_.get();
    MemberInfo m;
    const char* raw = archive_entry_pathname(entry_);
    if (raw == nullptr) raw = archive_entry_pathname_utf8(entry_);
    const std::string rawName = raw != nullptr ? raw : "";
    std::string name = StoredName(rawName.c_str());
    const unsigned type = archive_entry_filetype(entry_);
    // The raw name is checked as well because StoredName has already removed the slash that marks
    // a directory in some archives.
    m.isDirectory = type == AE_IFDIR || (!rawName.empty() && rawName.back() == '/');
    m.isSymlink = type == AE_IFLNK;
    m.isRegular = type == AE_IFREG || type == 0;
    const unsigned family = FamilyOfFormat(archive_format(a), archive_filter_count(a));
    if (family == kFormatTar &&
        (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAW) {
        // A single compressed file: its member is the archive's name without the extension.
        std::string base = path_.substr(path_.find_last_of('/') + 1);
        // "data.txt.gz" gives "data.txt". A name with no dot, or with only a leading one, gets
        // ".out" added, so "data" becomes "data.out" and the result is never empty.
        const auto dot = base.find_last_of('.');
        name = dot == std::string::npos || dot == 0 ? base + ".out" : base.substr(0, dot);
    }
    m.name = std::move(name);
    m.size = archive_entry_size_is_set(entry_) ? archive_entry_size(entry_) : 0;
    m.sizeKnown = archive_entry_size_is_set(entry_) != 0;
    m.mtime = archive_entry_mtime_is_set(entry_) ? archive_entry_mtime(entry_) : 0;
    m.mtimeNsec = archive_entry_mtime_is_set(entry_) ? archive_entry_mtime_nsec(entry_) : 0;
    if ((archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAW) {
        // libarchive tells nothing of a single compressed file; what its format records is
        // read from the file itself (a gzip file keeps its size and time), the rest stays unknown.
        if (fileSize_ > 0) m.compressedSize = fileSize_;
        // Skipped for an archive at an offset, because ReadGzipFacts looks at the start and end of
        // the whole file.
        if (!source_ && archive_filter_count(a) > 1 && archive_filter_code(a, 0) == ARCHIVE_FILTER_GZIP)
            ReadGzipFacts(path_, &m);
    }
    m.mode = archive_entry_mode(entry_);
    m.encrypted = archive_entry_is_encrypted(entry_) != 0;
    if (!m.isDirectory) {
        // Members of one method share libarchive's format name: its text is made once.
        const char* name = archive_format_name(a);
        const std::string_view format = name != nullptr ? name : "";
        // The family is compared too, since MethodOf depends on both it and the format text.
        if (method_.empty() || format != methodFormat_ || family != methodFamily_) {
            methodFormat_.assign(format);
            methodFamily_ = family;
            method_ = MethodOf(a, family);
        }
        m.method = method_;
    }
    member_ = std::move(m);
    // Counted last, so ordinal_ is the 1-based number of the member now in member_.
    ++ordinal_;
}

void ArchiveReader::ReadGzipFacts(const std::string& path, MemberInfo* m) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    unsigned char head[10];
    unsigned char tail[4];
    struct stat st {};
    // 18 bytes is the smallest gzip frame, a 10-byte header plus an 8-byte trailer, so both reads
    // stay within the file.
    if (fstat(fd, &st) == 0 && st.st_size >= 18 && pread(fd, head, sizeof head, 0) == 10 &&
        head[0] == 0x1F && head[1] == 0x8B &&
        pread(fd, tail, sizeof tail, st.st_size - 4) == 4) {
        // The modification time (0: none kept) and the size modulo 4 GiB, as gzip -l reads them.
        const uint32_t mtime = head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24;
        // The bytes are little-endian: 00 10 00 00 gives 4096. The top byte is widened to unsigned
        // before the shift so that it cannot run into the sign bit of an int.
        const uint32_t size = tail[0] | tail[1] << 8 | tail[2] << 16 | uint32_t(tail[3]) << 24;
        if (mtime != 0) m->mtime = mtime, m->mtimeNsec = 0;
        // A size libarchive already knows is kept; the trailer only fills a gap.
        if (!m->sizeKnown) m->size = size, m->sizeKnown = true;
    }
    close(fd);
}

void ArchiveReader::AddStoredValues() {
    // Members beyond the stored list, or all of them when no list was read, keep what libarchive
    // told.
    if (ordinal_ == 0 || ordinal_ > stored_.size()) return;
    const StoredMember& s = stored_[ordinal_ - 1];
    // The headers were read in libarchive's order; a size that differs means they went astray.
    if (static_cast<uint32_t>(s.original) != static_cast<uint32_t>(member_.size)) return;
    member_.crc = s.crc;
    // A packed size that is already known is not overwritten.
    if (member_.compressedSize < 0) member_.compressedSize = s.packed;
}

// Counts the bytes taken from the archive file, not the unpacked data, so the figure can be set
// against the archive's size.
int64_t ArchiveReader::BytesRead() const {
    // The raw file's count is the last filter's (-1 names it).
    const la_int64_t n = archive_filter_bytes(archive_.get(), -1);
    return n >= 0 ? static_cast<int64_t>(n) : -1;
}

// Reads the current member to its end and discards the data, since libarchive checks the CRC as it
// goes. It uses up the member's data, so call it once per member, after Next.
Status ArchiveReader::Verify() {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(archive_.get(), &block, &size, &offset);
        if (r == ARCHIVE_EOF) return Status::Ok();
        // A CRC that does not match comes as a warning at the member's end.
        if (r < ARCHIVE_OK) {
            return StatusFromArchive(archive_.get(), kErrorBrokenData, member_.name);
        }
    }
}

}  // namespace arc
