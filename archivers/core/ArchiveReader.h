#pragma once
// Reading side of libarchive, one archive at a time: which formats a library accepts, member
// names decoded (CP932 where the archive carries no UTF-8 marking) and libarchive's failures
// turned into archiver error codes.
#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/StoredChecksums.h"

namespace arc {

enum FormatFamily : unsigned {
    kFormatLha = 1u << 0,
    kFormatZip = 1u << 1,
    kFormatCab = 1u << 2,
    kFormatRar = 1u << 3,
    kFormat7z = 1u << 4,
    kFormatTar = 1u << 5,  // tar, cpio (RPM), ar and single compressed files
    kFormatIso = 1u << 6,
};

struct ReadOptions {
    unsigned formats = 0;
    std::vector<std::string> passwords;
    int64_t offset = 0;  // where the archive starts in the file (after a self-extractor's stub)
};

struct MemberInfo {
    std::string name;  // UTF-8, "/" separated, no trailing "/"
    bool isDirectory = false;
    bool isSymlink = false;
    bool isRegular = true;
    bool encrypted = false;
    int64_t size = 0;
    bool sizeKnown = true;  // false where the format keeps no size (a single .bz2 or .xz file)
    int64_t compressedSize = -1;  // -1: the format does not tell
    int64_t crc = -1;             // as stored (CRC-32, or LHA's CRC-16); -1: not known
    int64_t mtime = 0;
    long mtimeNsec = 0;
    unsigned mode = 0;
    std::string method;
};

struct ArchiveFreer {
    void operator()(archive* a) const;
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFreer>;

// Error code for a libarchive failure on a, with its message appended to text.
Status StatusFromArchive(archive* a, int fallbackCode, const std::string& context);

class ArchiveReader {
  public:
    // Opens path and reads its first header; an archive of another format is kErrorNotArcFile.
    static ArcResult<std::unique_ptr<ArchiveReader>> Open(const std::string& path,
                                                          const ReadOptions& options);
    // Moves to the next member; false at the end. The first call returns the member read by Open.
    ArcResult<bool> Next();
    const MemberInfo& member() const { return member_; }
    archive_entry* entry() const { return entry_; }
    archive* handle() const { return archive_.get(); }
    unsigned family() const { return family_; }
    const std::string& path() const { return path_; }
    // Reads the current member's data to the end, checking it; the data is thrown away.
    Status Verify();
    // Bytes of the file read so far and the file's size (from the archive's start); -1 when
    // not known.
    int64_t BytesRead() const;
    int64_t FileSize() const { return fileSize_; }

  private:
    struct OffsetFile;
    struct OffsetFileCloser {
        void operator()(OffsetFile* f) const;
    };

    ArchiveReader() = default;
    ArcResult<bool> ReadHeader();
    void FillMember();
    // Adds the stored CRC and packed size that the format's headers hold for this member.
    void AddStoredValues();
    static void ReadGzipFacts(const std::string& path, MemberInfo* m);
    // Opens the archive that starts at offset in path, for libarchive as if it were the whole file.
    int OpenAtOffset(const std::string& path, int64_t offset);

    std::unique_ptr<OffsetFile, OffsetFileCloser> source_;  // outlives archive_
    ArchivePtr archive_;
    archive_entry* entry_ = nullptr;
    MemberInfo member_;
    std::string path_;
    unsigned family_ = 0;
    std::vector<StoredMember> stored_;  // by member number
    size_t ordinal_ = 0;                // number of the current member
    bool pending_ = false;              // Open has read a header that Next has not yet handed out
    bool atEnd_ = false;
    int64_t fileSize_ = -1;
    // The method text of the last format name (one per method; libarchive may write the name
    // into one buffer, so it is compared as text).
    std::string methodFormat_;
    unsigned methodFamily_ = 0;
    std::string method_;
};

// A name as stored (raw bytes) made into UTF-8 with "/" separators, without "./" or a trailing "/".
std::string StoredName(const char* raw);

// The family of a libarchive format code; 0 for one no library of ours reads.
unsigned FamilyOfFormat(int format, int filterCount);

}  // namespace arc
