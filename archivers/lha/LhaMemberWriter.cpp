/*
 * Carries out the add, move and delete commands on LHA archives by turning a request into calls to
 * the lzh functions. Pack collects the source files, picks an encoding for each name and then
 * creates the archive or rewrites the old one; Delete lists the members first and rewrites without
 * the matches. Names from old headers are decoded to UTF-8 before they are compared with request
 * names. Sources of a move are removed only after the new archive is in place.
 */
#include "archivers/lha/LhaMemberWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "archivers/core/SourceCollector.h"
#include "archivers/core/TextEncoding.h"
#include "archivers/core/Wildcard.h"
#include "archivers/lzh/LzhArchive.h"

namespace arc {
namespace {

// Later tests override earlier ones, and a code matching none of them keeps the caller's fallback.
// The code field can hold either an errno value or one of lzh's own constants.
Status FromError(const Error& e, int fallback) {
    int code = fallback;
    if (e.code == ENOSPC) code = kErrorDiskSpace;
    if (e.code == EACCES || e.code == EPERM) code = kErrorAccess;
    if (e.code == lzh::kBadArchive) code = kErrorHeaderBroken;
    if (e.code == lzh::kSourceChanged) code = kErrorCannotRead;
    return Status::Fail(code, e.message.toStdString());
}

// The last matching switch wins: -z followed by -o7 gives Lh7, the other order gives Stored.
// Without a match the method stays at the default of lzh::Options.
lzh::Options OptionsFor(const Request& request) {
    lzh::Options options;
    for (const auto& s : request.lhaSwitches) {
        if (s == "-o6" || s == "-jm6") options.method = lzh::Method::Lh6;
        if (s == "-o7" || s == "-jm7") options.method = lzh::Method::Lh7;
        if (s == "-o5" || s == "-jm5") options.method = lzh::Method::Lh5;
        if (s == "-z" || s == "-jm0" || s == "-z1") options.method = lzh::Method::Stored;
    }
    return options;
}

// A stored LHA name as the caller sees it: UTF-8 (or CP932 made UTF-8), "/" separated.
std::string MemberName(const lzh::EntryInfo& e) {
    std::string name = DecodeMemberName(e.path);
    while (!name.empty() && name.back() == '/') name.pop_back();
    return name;
}

}  // namespace

Status LhaMemberWriter::Pack(const Request& request, std::string& output) {
    const std::string base = request.directory.empty() ? "." : request.directory;
    auto items = CollectSources(base, request.names, CollectOptions{request.recurse});
    if (!items.ok()) return items.status();
    if (items.value().empty()) return Status::Fail(kErrorFileNotFound, "No files to store.");
    std::vector<lzh::Member> members;
    std::set<std::string> added;
    for (const auto& item : items.value()) {
        // CP932 names, which older LHA tools read, whenever every character has one.
        if (auto cp932 = Utf8ToCp932(item.storedName))
            members.push_back({item.diskPath, *cp932, 932});
        else
            members.push_back({item.diskPath, item.storedName, 65001});
        // Keeps the UTF-8 name, since the keep test below compares it with MemberName's result.
        // RewriteArchive's own check compares stored bytes and would miss the same name written in
        // the other encoding.
        added.insert(item.storedName);
        output += "Adding " + item.storedName + (item.isDirectory ? "/\n" : "\n");
    }
    struct stat st {};
    const lzh::Options options = OptionsFor(request);
    // A false answer from Proceed stops the writing with kCancelled, which is told apart from real
    // failures below.
    const lzh::Progress progress = [&request](std::uint64_t, std::uint64_t) {
        return request.Proceed({});
    };
    Result<void> result =
        stat(request.archive.c_str(), &st) == 0
            ? lzh::RewriteArchive(
                  request.archive, request.archive,
                  // A member is replaced whichever encoding its old header used.
                  [&added](const lzh::EntryInfo& e) { return added.count(MemberName(e)) == 0; },
                  members, options, progress)
            : lzh::WriteArchive(request.archive, members, options, progress);
    if (!result.ok()) {
        if (result.error().code == lzh::kCancelled) return CancelledStatus();
        return FromError(result.error(), kErrorCannotWrite);
    }
    if (request.operation == Operation::Move) {
        // rmdir only removes empty directories, so the files go before the first directory.
        for (auto it = items.value().rbegin(); it != items.value().rend(); ++it) {
            if (!it->isDirectory) unlink(it->diskPath.c_str());
        }
        for (auto it = items.value().rbegin(); it != items.value().rend(); ++it) {
            if (it->isDirectory) rmdir(it->diskPath.c_str());
        }
    }
    return Status::Ok();
}

Status LhaMemberWriter::Delete(const Request& request, std::string& output) {
    if (request.names.empty()) return Status::Fail(kErrorFileNotFound, "No member named.");
    auto listed = lzh::ListArchive(request.archive);
    if (!listed.ok()) return FromError(listed.error(), kErrorNotArcFile);
    int deleted = 0;
    for (const auto& e : listed.value()) {
        if (SelectsMember(request.names, MemberName(e))) {
            ++deleted;
            output += "Deleting " + MemberName(e) + "\n";
        }
    }
    if (deleted == 0) return Status::Fail(kErrorFileNotFound, "No member matches the names given.");
    // An archive without entries has already failed the zero check, so equality here means that
    // every one of at least one member matched.
    if (deleted == static_cast<int>(listed.value().size())) {
        // Nothing left: the empty archive goes away.
        if (unlink(request.archive.c_str()) != 0) {
            return Status::Fail(kErrorAccess, request.archive + ": cannot remove");
        }
        return Status::Ok();
    }
    Result<void> result = lzh::RewriteArchive(
        request.archive, request.archive,
        [&](const lzh::EntryInfo& e) { return !SelectsMember(request.names, MemberName(e)); }, {},
        OptionsFor(request));
    if (!result.ok()) return FromError(result.error(), kErrorTmpBack);
    return Status::Ok();
}

}  // namespace arc
