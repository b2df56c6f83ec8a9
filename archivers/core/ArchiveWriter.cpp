/*
 * Builds an archive through libarchive on the descriptor of a ReplacementFile, leaving the target
 * to the final commit. Create picks the format and filter and opens the output; AddFromDisk and
 * CopyMember may then be mixed in any order, and Commit comes last, once. Both adders go through
 * header, data and finish-entry on the shared archive_, which has one entry open at a time, so two
 * threads must not add to one writer together.
 */
#include "archivers/core/ArchiveWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace arc {
namespace {

// Must run before the archive is opened, because libarchive takes format, filter and options on a
// new handle. Within each case the format or filter is set first, since an option needs a module
// to receive it.
Status Configure(archive* a, const WriteOptions& o) {
    int r = ARCHIVE_OK;
    const std::string level = std::to_string(o.level);
    switch (o.format) {
        case WriteFormat::Zip:
            r = archive_write_set_format_zip(a);
            // New names are UTF-8 and flagged so.
            archive_write_set_format_option(a, "zip", "hdrcharset", "UTF-8");
            // Level 0 stores the data, 5 becomes compression-level=5, and -1 passes both tests by
            // and keeps libarchive's default.
            if (o.level == 0) {
                archive_write_set_format_option(a, "zip", "compression", "store");
            } else if (o.level > 0) {
                archive_write_set_format_option(a, "zip", "compression-level", level.c_str());
            }
            if (!o.password.empty()) {
                if (archive_write_set_format_option(a, "zip", "encryption", o.encryption.c_str()) !=
                        ARCHIVE_OK ||
                    archive_write_set_passphrase(a, o.password.c_str()) != ARCHIVE_OK) {
                    return StatusFromArchive(a, kErrorUnknownType, "encryption");
                }
            }
            break;
        case WriteFormat::SevenZip:
            r = archive_write_set_format_7zip(a);
            archive_write_set_format_option(a, "7zip", "compression",
                                            o.level == 0 ? "store" : "lzma2");
            if (o.level > 0) {
                archive_write_set_format_option(a, "7zip", "compression-level", level.c_str());
            }
            break;
        case WriteFormat::Tar:
            r = archive_write_set_format_pax_restricted(a);
            switch (o.filter) {
                case Compression::Gzip:
                    archive_write_add_filter_gzip(a);
                    break;
                case Compression::Bzip2:
                    archive_write_add_filter_bzip2(a);
                    break;
                case Compression::Xz:
                    archive_write_add_filter_xz(a);
                    break;
                case Compression::Lzma:
                    archive_write_add_filter_lzma(a);
                    break;
                case Compression::Compress:
                    archive_write_add_filter_compress(a);
                    break;
                case Compression::None:
                    break;
            }
            // The null module name offers the level to whichever filter was added. For tar, a
            // level of 0 leaves the filter's default just as -1 does.
            if (o.level > 0 && o.filter != Compression::None && o.filter != Compression::Compress) {
                archive_write_set_filter_option(a, nullptr, "compression-level", level.c_str());
            }
            break;
    }
    if (r != ARCHIVE_OK) return StatusFromArchive(a, kErrorUnknownType, "format");
    return Status::Ok();
}

}  // namespace

ArcResult<std::unique_ptr<ArchiveWriter>> ArchiveWriter::Create(const std::string& target,
                                                                const WriteOptions& options) {
    auto file = ReplacementFile::Create(target);
    if (!file.ok()) return file.status();
    std::unique_ptr<ArchiveWriter> w(new ArchiveWriter(std::move(file.value())));
    w->target_ = target;
    w->archive_.reset(archive_write_new());
    w->disk_.reset(archive_read_disk_new());
    archive* a = w->archive_.get();
    archive_read_disk_set_standard_lookup(w->disk_.get());
    archive_read_disk_set_symlink_physical(w->disk_.get());
    if (Status s = Configure(a, options); !s.ok()) return s;
    // Keeps libarchive from padding the last block up to its full block size.
    archive_write_set_bytes_in_last_block(a, 1);
    if (archive_write_open_fd(a, w->file_.fd()) != ARCHIVE_OK) {
        return StatusFromArchive(a, kErrorTmpOpen, target);
    }
    return w;
}

// Members are destroyed in reverse order of declaration, so file_ would go before archive_.
// Freeing an archive that is still open can write to the descriptor, so the archive has to go
// first.
ArchiveWriter::~ArchiveWriter() { archive_.reset(); }

// Alternates between holes, sent as zeros, and data read from fd. For a 10 MiB file with data only
// from 4 to 5 MiB it writes four 1 MiB blocks of zeros, reads 1 MiB, then finds no more data, so
// data becomes size and five zero blocks follow. The header already carries size, so bytes a
// growing file gains beyond it are left out.
Status ArchiveWriter::WriteFileData(int fd, int64_t size) {
    static const std::vector<char> zeros(1 << 20, 0);
    std::vector<char> buffer(1 << 20);
    archive* a = archive_.get();
    int64_t offset = 0;
    while (offset < size) {
        // Holes of a sparse file are not read; the writer drops them again where the format
        // keeps sparse files.
        off_t data = lseek(fd, offset, SEEK_DATA);
        if (data < 0 || data > size) data = size;
        while (offset < data) {
            const size_t n = static_cast<size_t>(std::min<int64_t>(zeros.size(), data - offset));
            if (archive_write_data(a, zeros.data(), n) < 0) {
                return StatusFromArchive(a, kErrorCannotWrite, target_);
            }
            offset += n;
        }
        off_t hole = lseek(fd, offset, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = size;
        // SEEK_HOLE has moved the file position to the hole; it must return to the start of the
        // data before reading.
        if (lseek(fd, offset, SEEK_SET) < 0) return Status::Fail(kErrorCannotRead, "seek");
        while (offset < hole) {
            const size_t want =
                static_cast<size_t>(std::min<int64_t>(buffer.size(), hole - offset));
            const ssize_t got = read(fd, buffer.data(), want);
            if (got < 0) return Status::Fail(kErrorCannotRead, std::strerror(errno));
            if (got == 0) return Status::Ok();  // the file shrank while we read it
            if (archive_write_data(a, buffer.data(), static_cast<size_t>(got)) < 0) {
                return StatusFromArchive(a, kErrorCannotWrite, target_);
            }
            offset += got;
        }
    }
    return Status::Ok();
}

Status ArchiveWriter::AddFromDisk(const std::string& diskPath, const std::string& storedName) {
    struct stat st {};
    if (lstat(diskPath.c_str(), &st) != 0) {
        return Status::Fail(kErrorFileNotFound, diskPath + ": " + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
        return Status::Ok();  // devices, sockets and pipes are not archived
    }
    int fd = -1;
    if (S_ISREG(st.st_mode)) {
        fd = open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Status::Fail(kErrorFileOpen, diskPath + ": " + std::strerror(errno));
    }
    std::unique_ptr<archive_entry, EntryFreer> entry(archive_entry_new());
    // Tells libarchive where on disk to read a link's target and other attributes; the stored name
    // is set separately afterwards.
    archive_entry_copy_sourcepath(entry.get(), diskPath.c_str());
    archive_read_disk_entry_from_file(disk_.get(), entry.get(), fd, &st);
    // A directory docs is stored as docs/, the form by which ZIP readers know directories.
    // libarchive copies the name, so the temporary string need only last for this call.
    archive_entry_set_pathname(
        entry.get(), S_ISDIR(st.st_mode) ? (storedName + "/").c_str() : storedName.c_str());
    archive* a = archive_.get();
    Status status = Status::Ok();
    // ARCHIVE_WARN is -20, so a warning lets the entry through, while ARCHIVE_FAILED (-25) and
    // ARCHIVE_FATAL (-30) fail it.
    if (archive_write_header(a, entry.get()) < ARCHIVE_WARN) {
        status = StatusFromArchive(a, kErrorCannotWrite, storedName);
    } else if (fd >= 0) {
        status = WriteFileData(fd, st.st_size);
    }
    // Closed before status is looked at, so a failed header or write does not leak the descriptor.
    if (fd >= 0) close(fd);
    if (status.ok() && archive_write_finish_entry(a) < ARCHIVE_WARN) {
        status = StatusFromArchive(a, kErrorCannotWrite, storedName);
    }
    return status;
}

// The reader must stand on a member whose data has not been read yet, since reading only goes
// forward. The data is unpacked and then packed again with this writer's own settings.
Status ArchiveWriter::CopyMember(ArchiveReader& reader) {
    archive* a = archive_.get();
    archive_entry* e = reader.entry();
    archive_entry_set_pathname(e, reader.member().isDirectory ? (reader.member().name + "/").c_str()
                                                              : reader.member().name.c_str());
    if (archive_write_header(a, e) < ARCHIVE_WARN) {
        return StatusFromArchive(a, kErrorCannotWrite, reader.member().name);
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const la_ssize_t n = archive_read_data(reader.handle(), buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0)
            return StatusFromArchive(reader.handle(), kErrorBrokenData, reader.member().name);
        if (archive_write_data(a, buffer.data(), static_cast<size_t>(n)) < 0) {
            return StatusFromArchive(a, kErrorCannotWrite, reader.member().name);
        }
    }
    if (archive_write_finish_entry(a) < ARCHIVE_WARN) {
        return StatusFromArchive(a, kErrorCannotWrite, reader.member().name);
    }
    return Status::Ok();
}

Status ArchiveWriter::Commit() {
    archive* a = archive_.get();
    // Closing writes what a format keeps for the end, such as the ZIP central directory, so it
    // must succeed before the work file may replace the target.
    if (archive_write_close(a) != ARCHIVE_OK) {
        return StatusFromArchive(a, kErrorTmpBack, target_);
    }
    return file_.Commit();
}

}  // namespace arc
