#include "archivers/core/ArchiveReader.h"

#include <cerrno>
#include <cstring>

#include "archivers/core/TextEncoding.h"

namespace arc {

void ArchiveFreer::operator()(archive* a) const {
    if (a == nullptr) return;
    archive_read_free(a);
}

Status StatusFromArchive(archive* a, int fallbackCode, const std::string& context) {
    const char* message = a != nullptr ? archive_error_string(a) : nullptr;
    std::string text = context;
    if (message != nullptr) text += ": " + std::string(message);
    const std::string m = message != nullptr ? message : "";
    int code = fallbackCode;
    const int err = a != nullptr ? archive_errno(a) : 0;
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
        case ARCHIVE_FORMAT_RAW:
            // Any file is "raw"; only a compressed one is an archive.
            return filterCount > 1 ? static_cast<unsigned>(kFormatTar) : 0u;
        default:
            return 0;
    }
}

namespace {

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
            return archive_filter_count(a) > 1 ? archive_filter_name(a, 0) : "Tar";
    }
}

}  // namespace

std::string StoredName(const char* raw) {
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
    for (const auto& p : options.passwords) archive_read_add_passphrase(a, p.c_str());
    if (archive_read_open_filename(a, path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        const int err = archive_errno(a);
        if (err == ENOENT) return Status::Fail(kErrorArcFileOpen, path + ": no such file");
        if (err == EACCES || err == EISDIR) {
            return Status::Fail(kErrorArcFileOpen, path + ": " + std::strerror(err));
        }
        return Status::Fail(kErrorNotArcFile, path + ": not an archive of this kind");
    }
    auto first = reader->ReadHeader();
    if (!first.ok()) {
        // A file whose start no format claims is not an archive; a broken header in a known
        // format is reported as such.
        if (archive_format(a) == 0) return Status::Fail(kErrorNotArcFile, first.status().text);
        return first.status();
    }
    reader->family_ = FamilyOfFormat(archive_format(a), archive_filter_count(a));
    if ((reader->family_ & options.formats) == 0) {
        return Status::Fail(kErrorNotArcFile, path + ": not an archive of this kind");
    }
    reader->pending_ = first.value();
    reader->atEnd_ = !first.value();
    return reader;
}

ArcResult<bool> ArchiveReader::ReadHeader() {
    const int r = archive_read_next_header(archive_.get(), &entry_);
    if (r == ARCHIVE_EOF) return false;
    if (r < ARCHIVE_WARN) {
        return StatusFromArchive(archive_.get(), kErrorHeaderBroken, path_);
    }
    FillMember();
    return true;
}

ArcResult<bool> ArchiveReader::Next() {
    if (pending_) {
        pending_ = false;
        return true;
    }
    if (atEnd_) return false;
    auto r = ReadHeader();
    if (r.ok() && !r.value()) atEnd_ = true;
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
    m.isDirectory = type == AE_IFDIR || (!rawName.empty() && rawName.back() == '/');
    m.isSymlink = type == AE_IFLNK;
    m.isRegular = type == AE_IFREG || type == 0;
    if (FamilyOfFormat(archive_format(a), archive_filter_count(a)) == kFormatTar &&
        (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAW) {
        // A single compressed file: its member is the archive's name without the extension.
        std::string base = path_.substr(path_.find_last_of('/') + 1);
        const auto dot = base.find_last_of('.');
        name = dot == std::string::npos || dot == 0 ? base + ".out" : base.substr(0, dot);
    }
    m.name = std::move(name);
    m.size = archive_entry_size_is_set(entry_) ? archive_entry_size(entry_) : 0;
    m.mtime = archive_entry_mtime_is_set(entry_) ? archive_entry_mtime(entry_) : 0;
    m.mtimeNsec = archive_entry_mtime_is_set(entry_) ? archive_entry_mtime_nsec(entry_) : 0;
    m.mode = archive_entry_mode(entry_);
    m.encrypted = archive_entry_is_encrypted(entry_) != 0;
    const unsigned family = FamilyOfFormat(archive_format(a), archive_filter_count(a));
    m.method = m.isDirectory ? std::string() : MethodOf(a, family);
    member_ = std::move(m);
}

Status ArchiveReader::Verify() {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(archive_.get(), &block, &size, &offset);
        if (r == ARCHIVE_EOF) return Status::Ok();
        if (r < ARCHIVE_WARN) {
            return StatusFromArchive(archive_.get(), kErrorBrokenData, member_.name);
        }
    }
}

}  // namespace arc
