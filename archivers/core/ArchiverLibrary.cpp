/*
 * Turns a command line into a request and hands it to the code that can carry it out: an external
 * archiver program when the profile names one, else the library's own writer or the shared archive
 * operations. Command and CheckArchive hold the running_ flag for their whole duration and turn a
 * second caller away instead of waiting. The owner callback and the set of open listing handles
 * each have their own mutex. Queries report failure through plain return values, while Command
 * returns an error code and puts the message into the report.
 */
#include "archivers/core/ArchiverLibrary.h"

#include "archivers/core/ArchiveOperations.h"
#include "archivers/core/CommandInterpreter.h"
#include "archivers/core/ExternalArchiver.h"
#include "archivers/core/ProgramRunner.h"
#include "archivers/core/SelfExtractorBuilder.h"
#include "archivers/core/TextEncoding.h"

namespace arc {

int ArchiverLibrary::Command(std::string_view line, std::string& output) {
    BusyGuard busy(running_);
    if (!busy.ok()) {
        // A refused call replaces output, whereas a failed command below adds its message after
        // whatever report was already written.
        output = profile_.name + " is already running another operation.\n";
        return kErrorAlreadyRunning;
    }
    ThreadUtf8Locale locale;
    Status s = Execute(line, output);
    if (!s.ok() && !s.text.empty()) output += s.text + "\n";
    return s.code;
}

bool ArchiverLibrary::SetOwner(ARC_HWND owner, ARC_OWNER_PROC proc) {
    std::lock_guard lock(ownerMutex_);
    // ownerProc_, not owner_, marks the slot as taken, so a null handle can be an owner too. The
    // same owner may call again to swap its callback.
    if (proc == nullptr || (ownerProc_ != nullptr && owner_ != owner)) return false;
    owner_ = owner;
    ownerProc_ = proc;
    return true;
}

bool ArchiverLibrary::KillOwner(ARC_HWND owner) {
    std::lock_guard lock(ownerMutex_);
    if (ownerProc_ == nullptr || owner_ != owner) return false;
    owner_ = nullptr;
    ownerProc_ = nullptr;
    return true;
}

Status ArchiverLibrary::Execute(std::string_view line, std::string& output) {
    auto parsed = ParseCommandLine(line, profile_.syntax);
    if (!parsed.ok()) return parsed.status();
    auto request = InterpretCommand(profile_, parsed.value());
    if (!request.ok()) return request.status();
    Request& r = request.value();
    ARC_HWND owner = nullptr;
    ARC_OWNER_PROC proc = nullptr;
    {
        // The pair is copied under the lock and called without it, because the mutex is not
        // recursive and a callback that called SetOwner or KillOwner would otherwise deadlock. A
        // change of owner therefore counts from the next command on.
        std::lock_guard lock(ownerMutex_);
        owner = owner_;
        proc = ownerProc_;
    }
    ProgressQuestion ask;
    if (proc != nullptr) {
        ask = [owner, proc](const std::string& member, int64_t read, int64_t size) {
            // An empty member name means progress within a member's data and is sent as
            // ARC_STATE_INPROCESS; a name announces a new member. The struct points into member's
            // own text, so it is valid only during the call.
            const ArcProgressInfo info{
                sizeof(ArcProgressInfo),
                member.empty() ? uint32_t(ARC_STATE_INPROCESS) : uint32_t(ARC_STATE_BEGIN),
                member.c_str(), read, size};
            return proc(owner, 0, info.state, &info) != 0;
        };
        // This form of the question knows only a name, so both counts go out as -1. Without an
        // owner, proceed stays empty, which Request::Proceed takes as a yes.
        r.proceed = [ask](const std::string& member) { return ask(member, -1, -1); };
    }
    // Every path in this block returns, so a library backed by a program never reaches the archive
    // operations further down.
    if (!profile_.program.empty()) {
        const std::string program = FindProgram(profile_.program);
        if (program.empty()) {
            return Status::Fail(kErrorFileNotFound,
                                "The " + profile_.program + " program is not installed.");
        }
        // Any program-backed library other than UnArj32J is taken for ACE; a further one needs its
        // own case here and in CheckArchive.
        ExternalArchiver external(
            profile_.id == LibraryId::UnArj32J ? ExternalKind::Arj : ExternalKind::Ace, program);
        switch (r.operation) {
            case Operation::List:
                return external.ListText(r.archive, output);
            case Operation::Test:
                return external.Test(r.archive, output);
            default: {
                // The archiver program runs whole: it is not stopped part-way.
                ExtractOptions options;
                options.destination = r.directory.empty() ? "." : r.directory;
                options.patterns = r.names;
                options.keepPaths = r.keepPaths;
                options.keepNewer = r.keepNewer;
                ExtractReport report;
                Status s = external.Extract(r.archive, options, report);
                // The log is added before the status is returned, so a failed extraction still
                // shows what was logged.
                output += report.log;
                return s;
            }
        }
    }
    const unsigned formats = profile_.readFormats;
    switch (r.operation) {
        case Operation::List:
            return ListArchive(r, formats, output);
        case Operation::Test:
            return TestArchive(r, formats, output);
        case Operation::Extract:
            return ExtractArchive(r, formats, output, ask);
        case Operation::Pack:
        case Operation::Move:
            // The writer is asked before the profile checks, so a library that has one skips the
            // refusals below and gets Pack and Move through the same call.
            if (writer_ != nullptr) return writer_->Pack(r, output);
            if (profile_.id == LibraryId::UnLha32) {
                return Status::Fail(kErrorCommandName,
                                    "Creating LHA archives is not supported by this library.");
            }
            if (r.operation == Operation::Move && profile_.id != LibraryId::Zip32J) {
                return Status::Fail(kErrorCommandName, "This library cannot move files.");
            }
            return PackArchive(r, formats, output);
        case Operation::Delete:
            if (writer_ != nullptr) return writer_->Delete(r, output);
            if (profile_.id != LibraryId::Zip32J && profile_.id != LibraryId::SevenZip32) {
                return Status::Fail(kErrorCommandName,
                                    "Deleting members is not supported by this library.");
            }
            return DeleteMembers(r, formats, output);
        case Operation::SelfExtract:
            return MakeSelfExtractor(r, formats, output);
    }
    return Status::Fail(kErrorCommandName, "Unknown command.");
}

// A library that names no program has nothing to look for and counts as available.
bool ArchiverLibrary::Available() const {
    return profile_.program.empty() || !FindProgram(profile_.program).empty();
}

bool ArchiverLibrary::CheckArchive(const std::string& path, int mode) {
    BusyGuard busy(running_);
    if (!busy.ok()) return false;
    ThreadUtf8Locale locale;
    if (!profile_.program.empty()) {
        const std::string program = FindProgram(profile_.program);
        if (program.empty()) return false;
        ExternalArchiver external(
            profile_.id == LibraryId::UnArj32J ? ExternalKind::Arj : ExternalKind::Ace, program);
        return external.List(path).ok();
    }
    ReadOptions options;
    options.formats = profile_.readFormats;
    auto reader = ArchiveReader::Open(path, options);
    if (!reader.ok()) return false;
    // Bit 2 of mode asks for the full check: with mode 1, 1 & 2 is 0 and a readable first header
    // is enough; with mode 3, 3 & 2 is 2 and the loop runs.
    if ((mode & 2) == 0) return true;  // full check: read every member
    for (;;) {
        // The first Next returns the member Open has already read, so the loop does not miss it.
        // Reaching the end is the only way to succeed here.
        auto next = reader.value()->Next();
        if (!next.ok()) return false;
        if (!next.value()) return true;
        if (!reader.value()->member().isDirectory && !reader.value()->Verify().ok()) return false;
    }
}

int ArchiverLibrary::ArchiveType(const std::string& path) {
    ThreadUtf8Locale locale;
    ReadOptions options;
    options.formats = profile_.readFormats;
    auto reader = ArchiveReader::Open(path, options);
    // Only a file that cannot be opened is an error (-1); any other failure means it is no archive
    // of this library (0).
    if (!reader.ok()) return reader.status().code == kErrorArcFileOpen ? -1 : 0;
    archive* a = reader.value()->handle();
    // The mask drops the variant bits, so that ustar, pax and GNU tar, for example, all compare as
    // plain tar.
    const int format = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
    const int filter = archive_filter_code(a, 0);
    const bool single = format == ARCHIVE_FORMAT_RAW;
    // Compression decides before the format does: a .tar.gz gives 2 and a lone .gz, read as raw,
    // gives 4. A gzip-compressed cpio also gives 2, since 32 and 48 are reached only when no
    // filter listed here matched.
    switch (filter) {
        case ARCHIVE_FILTER_GZIP:
            return single ? 4 : 2;
        case ARCHIVE_FILTER_COMPRESS:
            return single ? 5 : 3;
        case ARCHIVE_FILTER_BZIP2:
            return single ? 7 : 6;
        case ARCHIVE_FILTER_XZ:
            return single ? 9 : 8;
        case ARCHIVE_FILTER_LZMA:
            return single ? 11 : 10;
        default:
            break;
    }
    if (format == ARCHIVE_FORMAT_CPIO) return 32;
    if (format == ARCHIVE_FORMAT_AR) return 48;
    return 1;
}

int ArchiverLibrary::FileCount(const std::string& path) {
    ThreadUtf8Locale locale;
    auto session = ListingSession::Open(profile_, path);
    if (!session.ok()) return -1;
    int count = 0;
    // FindFirst and FindNext return 0 for a match, so any other result ends the count; an archive
    // without a match gives 0, not -1.
    for (int r = session.value()->FindFirst("*"); r == 0; r = session.value()->FindNext()) {
        ++count;
    }
    return count;
}

ListingSession* ArchiverLibrary::OpenListing(const std::string& path) {
    // The flag is only looked at, not taken, so an open listing does not keep a command from
    // starting.
    if (running_.load()) return nullptr;
    ThreadUtf8Locale locale;
    auto session = ListingSession::Open(profile_, path);
    if (!session.ok()) return nullptr;
    std::lock_guard lock(sessionsMutex_);
    // From here the raw pointer in sessions_ stands for ownership, until CloseListing deletes it.
    ListingSession* raw = session.value().release();
    sessions_.insert(raw);
    return raw;
}

bool ArchiverLibrary::CloseListing(ListingSession* session) {
    std::lock_guard lock(sessionsMutex_);
    // Erasing first proves the pointer is one of ours before it is deleted; closing the same
    // handle twice returns false the second time.
    if (sessions_.erase(session) == 0) return false;
    delete session;
    return true;
}

ListingSession* ArchiverLibrary::Find(void* handle) {
    std::lock_guard lock(sessionsMutex_);
    // The handle is compared as a pointer and not dereferenced, so an unknown value simply gives
    // null. The lock ends with this call, so the caller must not use the result after
    // CloseListing.
    auto it = sessions_.find(static_cast<ListingSession*>(handle));
    return it == sessions_.end() ? nullptr : *it;
}

}  // namespace arc
