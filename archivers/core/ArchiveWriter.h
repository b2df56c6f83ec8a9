#pragma once
// Writes a new archive into a temporary file beside its final name and renames it into place
// only when everything was written; dropped unfinished, the temporary file goes and the old
// archive stays as it was.
#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <string>

#include "archivers/core/ArcStatus.h"
#include "archivers/core/ArchiveReader.h"
#include "archivers/core/ReplacementFile.h"

namespace arc {

enum class WriteFormat { Zip, SevenZip, Tar };
enum class Compression { None, Gzip, Bzip2, Xz, Lzma, Compress };

struct WriteOptions {
    WriteFormat format = WriteFormat::Zip;
    Compression filter = Compression::None;
    int level = -1;                       // -1: the format's default
    std::string password;                 // ZIP only; empty: no encryption
    std::string encryption = "zipcrypt";  // or "aes128", "aes256"
};

struct WriteArchiveFreer {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct DiskArchiveFreer {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryFreer {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

class ArchiveWriter {
  public:
    static ArcResult<std::unique_ptr<ArchiveWriter>> Create(const std::string& target,
                                                            const WriteOptions& options);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Adds a file, directory or symbolic link from disk under storedName.
    Status AddFromDisk(const std::string& diskPath, const std::string& storedName);
    // Copies the reader's current member, data included.
    Status CopyMember(ArchiveReader& reader);
    // Finishes the archive and puts it in place of the target.
    Status Commit();

  private:
    explicit ArchiveWriter(ReplacementFile file) : file_(std::move(file)) {}
    Status WriteFileData(int fd, int64_t size);

    std::unique_ptr<archive, WriteArchiveFreer> archive_;
    std::unique_ptr<archive, DiskArchiveFreer> disk_;
    ReplacementFile file_;
    std::string target_;
};

}  // namespace arc
