/*
 * Carries out the list, test, extract, pack and delete commands, turning a Request into a Status
 * and report text appended to output. Commands that read an archive open an ArchiveReader through
 * one helper and pull members with Next until it yields false, passing each on to be listed,
 * verified, extracted or copied. Testing, extracting and deleting first make a separate pass to
 * detect encrypted 7z archives, which go to the 7-Zip routines instead. Rewriting works by copying
 * the members to keep into an ArchiveWriter, whose Commit must be the last step.
 */
#include "archivers/core/ArchiveOperations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "archivers/core/ArchiveWriter.h"
#include "archivers/core/CabBuilder.h"
#include "archivers/core/SecureExtractor.h"
#include "archivers/core/SevenZipProgram.h"
#include "archivers/core/SourceCollector.h"
#include "archivers/core/Wildcard.h"

namespace arc {
namespace {

// Open refuses an archive whose family is not in formats, so a caller accepts only the kinds it
// passes here. Call Next before using member(): only its answer tells whether there is a member at
// all.
ArcResult<std::unique_ptr<ArchiveReader>> OpenFor(const Request& request, unsigned formats) {
    ReadOptions options;
    options.formats = formats;
    options.passwords = request.passwords;
    return ArchiveReader::Open(request.archive, options);
}

// libarchive lists an encrypted 7z archive but cannot decrypt it: such archives go to 7-Zip.
bool IsEncryptedSevenZip(const Request& request, unsigned formats) {
    // When the caller does not accept 7z at all, the answer is known without opening the file.
    if ((formats & kFormat7z) == 0) return false;
    auto reader = OpenFor(request, formats);
    // A failed open counts as "not encrypted": the caller then opens the archive itself and
    // reports the real error.
    if (!reader.ok() || reader.value()->family() != kFormat7z) return false;
    // One encrypted member settles the question, while an archive with none is walked to its end.
    // The pass uses up this reader, so callers open a new one for the actual work.
    for (;;) {
        auto next = reader.value()->Next();
        if (!next.ok() || !next.value()) return false;
        if (reader.value()->member().encrypted) return true;
    }
}

}  // namespace

std::string ListingHeader() {
    return "    Original      Packed  Ratio  Date       Time      Method  CRC      Name\n"
           "------------ ----------- ------ ---------- --------  ------- -------- "
           "----------------\n";
}

std::string ListingLine(const MemberInfo& m) {
    char date[32] = "";
    // FillMember leaves mtime at 0 when the archive records no time; the column then stays blank
    // instead of showing 1970.
    if (m.mtime != 0) {
        std::tm tm{};
        const time_t t = static_cast<time_t>(m.mtime);
        localtime_r(&t, &tm);
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tm);
    }
    char packed[32] = "";
    char ratio[16] = "";
    // A negative packed size means unknown and leaves both columns blank. An empty member shows
    // its packed size but no ratio, which avoids a division by zero. A member of 1000 bytes packed
    // into 250 gives " 25.0%".
    if (m.compressedSize >= 0) {
        std::snprintf(packed, sizeof packed, "%lld", static_cast<long long>(m.compressedSize));
        if (m.size > 0) {
            std::snprintf(ratio, sizeof ratio, "%5.1f%%", 100.0 * m.compressedSize / m.size);
        }
    }
    char crc[24] = "";
    if (m.crc >= 0 && !m.isDirectory) {
        // A CRC of 0x1A2B is printed as 1A2B for -lh5- but as 00001A2B for Deflate.
        const int digits = m.method.compare(0, 3, "-lh") == 0 ? 4 : 8;  // LHA keeps a CRC-16
        std::snprintf(crc, sizeof crc, "%0*llX", digits, static_cast<unsigned long long>(m.crc));
    }
    char line[256];
    // The widths follow the dashed line in ListingHeader (12, 11, 6, 19 for date and time, 7, 8),
    // so change both together.
    std::snprintf(line, sizeof line, "%12lld %11s %6s %-19s  %-7s %-8s ",
                  static_cast<long long>(m.size), packed, ratio, date, m.method.c_str(), crc);
    // The name is joined on outside the fixed buffer, so a long one is not cut. StoredName strips
    // a directory's trailing slash, hence it is put back here.
    return line + m.name + (m.isDirectory ? "/" : "") + "\n";
}

Status ListArchive(const Request& request, unsigned formats, std::string& output) {
    auto reader = OpenFor(request, formats);
    if (!reader.ok()) return reader.status();
    output += "Listing of " + request.archive + "\n" + ListingHeader();
    int64_t total = 0;
    int count = 0;
    for (;;) {
        auto next = reader.value()->Next();
        // A header that breaks midway ends the listing with its status; the lines already written
        // stay in output, without the totals.
        if (!next.ok()) return next.status();
        if (!next.value()) break;
        const MemberInfo& m = reader.value()->member();
        if (!SelectsMember(request.names, m.name)) continue;
        output += ListingLine(m);
        total += m.size;
        ++count;
    }
    output += "------------\n" + std::to_string(total) + " bytes in " + std::to_string(count) +
              " member(s)\n";
    return Status::Ok();
}

Status TestArchive(const Request& request, unsigned formats, std::string& output) {
    if (IsEncryptedSevenZip(request, formats))
        return TestEncryptedSevenZip(request.archive, request.passwords, output);
    auto reader = OpenFor(request, formats);
    if (!reader.ok()) return reader.status();
    int count = 0;
    int failed = 0;
    Status first = Status::Ok();
    for (;;) {
        auto next = reader.value()->Next();
        if (!next.ok()) return next.status();
        if (!next.value()) break;
        const MemberInfo& m = reader.value()->member();
        if (m.isDirectory) continue;
        // Checked member by member because one archive can mix encrypted and plain members; those
        // before this one have already been tested and reported.
        if (m.encrypted && request.passwords.empty()) {
            return Status::Fail(kErrorPassword, m.name + ": encrypted, no password given");
        }
        Status s = reader.value()->Verify();
        output += "Testing " + m.name + (s.ok() ? "  OK\n" : "  failed (" + s.text + ")\n");
        ++count;
        if (s.ok()) continue;
        // A bad CRC leaves the rest readable: every damaged member is named.
        if (s.code != kErrorFileCrc) return s;
        ++failed;
        // The first failure becomes the status of the whole command; later ones appear only in
        // output and in the count.
        if (first.ok()) first = s;
    }
    if (failed > 0) {
        output += std::to_string(failed) + " of " + std::to_string(count) + " member(s) of " +
                  request.archive + " failed\n";
        return first;
    }
    output += "No errors in " + std::to_string(count) + " member(s) of " + request.archive + "\n";
    return Status::Ok();
}

Status ExtractArchive(const Request& request, unsigned formats, std::string& output,
                      const ProgressQuestion& ask) {
    ExtractOptions options;
    // An empty directory stands for the current one.
    options.destination = request.directory.empty() ? "." : request.directory;
    options.patterns = request.names;
    options.keepPaths = request.keepPaths;
    options.keepNewer = request.keepNewer;
    options.proceed = request.proceed;
    options.ask = ask;
    ExtractReport report;
    Status s = Status::Ok();
    if (IsEncryptedSevenZip(request, formats)) {
        s = ExtractEncryptedSevenZip(request.archive, options, request.passwords, report);
    } else {
        auto reader = OpenFor(request, formats);
        if (!reader.ok()) return reader.status();
        s = SecureExtractor(options).Run(*reader.value(), report);
    }
    // The log is added before the status is looked at, so a failed or stopped extraction still
    // shows what was done.
    output += report.log;
    // Matching nothing is an error only when names were given; extracting everything from an empty
    // archive succeeds.
    if (s.ok() && report.extracted == 0 && !request.names.empty()) {
        return Status::Fail(kErrorFileNotFound, "No member matches the names given.");
    }
    return s;
}

Status PackArchive(const Request& request, unsigned formats, std::string& output) {
    const std::string base = request.directory.empty() ? "." : request.directory;
    auto items = CollectSources(base, request.names, CollectOptions{request.recurse});
    if (!items.ok()) return items.status();
    if (items.value().empty()) return Status::Fail(kErrorFileNotFound, "No files to store.");
    // This branch returns on its own, so the writer below never sees a 7z request that is
    // non-solid or has a password.
    if (request.write.format == WriteFormat::SevenZip &&
        (request.nonSolid || !request.write.password.empty())) {
        // libarchive writes every 7z archive solid and none encrypted; 7-Zip itself does both.
        if (!request.Proceed(items.value().front().storedName)) return CancelledStatus();
        return PackWithSevenZipProgram(
            request.archive, base, items.value(),
            SevenZipPackOptions{request.write.level, request.nonSolid, request.write.password},
            output);
    }
    if (request.writeCab) {
        Status s = BuildCabinet(request.archive, items.value(), CabOptions{request.cabCompress});
        if (!s.ok()) return s;
    } else {
        auto writer = ArchiveWriter::Create(request.archive, request.write);
        if (!writer.ok()) return writer.status();
        std::set<std::string> added;
        // All new names are gathered before any old member is copied, so a replaced member is
        // dropped, not stored twice. With a.txt and b.txt in the archive and b.txt and c.txt to
        // add, the result is the old a.txt, then the new b.txt and c.txt.
        for (const auto& item : items.value()) added.insert(item.storedName);
        // The stat lets an update of an archive that does not exist yet fall through to a plain
        // creation. The old archive is read while the writer for the same path is already open, so
        // the old file must stay intact until Commit.
        struct stat st {};
        if (request.updateOnly && request.write.format != WriteFormat::Tar &&
            stat(request.archive.c_str(), &st) == 0) {
            // Keep the old members the new files do not replace.
            auto reader = OpenFor(request, formats);
            if (!reader.ok()) return reader.status();
            for (;;) {
                auto next = reader.value()->Next();
                if (!next.ok()) return next.status();
                if (!next.value()) break;
                if (added.count(reader.value()->member().name) != 0) continue;
                if (!request.Proceed(reader.value()->member().name)) return CancelledStatus();
                if (Status s = writer.value()->CopyMember(*reader.value()); !s.ok()) return s;
            }
        }
        for (const auto& item : items.value()) {
            if (!request.Proceed(item.storedName)) return CancelledStatus();
            if (Status s = writer.value()->AddFromDisk(item.diskPath, item.storedName); !s.ok()) {
                return s;
            }
            output += "Adding " + item.storedName + (item.isDirectory ? "/\n" : "\n");
        }
        if (Status s = writer.value()->Commit(); !s.ok()) return s;
    }
    // Reached only after the cabinet was built or Commit succeeded, so a failed pack keeps the
    // source files. The reverse walk relies on items listing a directory before its contents;
    // rmdir refuses a directory that still holds something.
    if (request.operation == Operation::Move) {
        // Files first, then the directories that are empty now, deepest first.
        for (auto it = items.value().rbegin(); it != items.value().rend(); ++it) {
            if (!it->isDirectory) unlink(it->diskPath.c_str());
        }
        for (auto it = items.value().rbegin(); it != items.value().rend(); ++it) {
            if (it->isDirectory) rmdir(it->diskPath.c_str());
        }
    }
    return Status::Ok();
}

Status DeleteMembers(const Request& request, unsigned formats, std::string& output) {
    if (request.names.empty()) return Status::Fail(kErrorFileNotFound, "No member named.");
    if (IsEncryptedSevenZip(request, formats))
        return DeleteFromEncryptedSevenZip(request.archive, request.names, request.passwords,
                                           output);
    auto reader = OpenFor(request, formats);
    if (!reader.ok()) return reader.status();
    WriteOptions write = request.write;
    // The output keeps the family that was found, not the one in the request: 7z stays 7z and
    // anything else is written as ZIP.
    write.format = reader.value()->family() == kFormat7z ? WriteFormat::SevenZip : WriteFormat::Zip;
    // Encrypted members are decrypted to be copied; with the password given they are
    // encrypted again, never stored in the clear.
    write.password = write.format == WriteFormat::Zip && !request.passwords.empty()
                         ? request.passwords.front()
                         : std::string();
    auto writer = ArchiveWriter::Create(request.archive, write);
    if (!writer.ok()) return writer.status();
    int deleted = 0;
    int kept = 0;
    for (;;) {
        auto next = reader.value()->Next();
        if (!next.ok()) return next.status();
        if (!next.value()) break;
        const MemberInfo& m = reader.value()->member();
        if (!request.Proceed(m.name)) return CancelledStatus();
        // Selection comes before the password check, so an encrypted member can be deleted without
        // its password; only members to be copied need it.
        if (SelectsMember(request.names, m.name)) {
            output += "Deleting " + m.name + "\n";
            ++deleted;
            continue;
        }
        if (m.encrypted && request.passwords.empty()) {
            return Status::Fail(kErrorPassword,
                                m.name + ": encrypted; the archive is left unchanged");
        }
        if (Status s = writer.value()->CopyMember(*reader.value()); !s.ok()) return s;
        ++kept;
    }
    // With nothing deleted the function leaves before Commit, so the archive is not rewritten for
    // no change.
    if (deleted == 0) return Status::Fail(kErrorFileNotFound, "No member matches the names given.");
    // The reader lets go of the old archive before that file is removed or replaced.
    reader.value().reset();
    if (kept == 0) {
        // Nothing left: like the archivers of old, the empty archive goes away.
        if (unlink(request.archive.c_str()) != 0) {
            return Status::Fail(kErrorAccess, request.archive + ": cannot remove");
        }
        return Status::Ok();
    }
    return writer.value()->Commit();
}

}  // namespace arc
