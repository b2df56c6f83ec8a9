/*
 * Runs an external program to list, test or extract an archive and turns its exit code and printed
 * text into the library's own results. List feeds the output to the parser for its kind, and
 * Extract starts from that list, so a listing that fails stops an extraction before anything is
 * written. Extract then checks and selects names, lets the program unpack into a staging
 * directory, and hands the result to MoveIn for the real destination. A non-zero exit code goes
 * through Failure, which picks the error code and attaches the program's text. Nothing is kept
 * between calls except the kind and the program's name, both set at construction.
 */
#include "archivers/core/ExternalArchiver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "archivers/core/FileDescriptor.h"
#include "archivers/core/ProgramRunner.h"
#include "archivers/core/StoredChecksums.h"
#include "archivers/core/StagedFiles.h"
#include "archivers/core/TextEncoding.h"
#include "archivers/core/Wildcard.h"

namespace arc {
namespace {

namespace fs = std::filesystem;

// Takes the calendar's own numbers and shifts them for std::tm, which counts years from 1900 and
// months from 0: March 2024 is stored as 124 and 2.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applied on that date; 0 would
    // move summer times by an hour.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

// Splits at runs of white space, so column padding does not matter and no field is ever empty.
std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string f;
    while (in >> f) out.push_back(f);
    return out;
}

}  // namespace

// Works on pairs of lines: a numbered name line, then the line of figures directly after it.
// haveName carries the state from one to the other, and a member is added only once its figures
// have been read.
std::vector<MemberInfo> ParseArjListing(const std::string& text) {
    std::vector<MemberInfo> members;
    std::istringstream in(text);
    std::string line;
    bool haveName = false;
    MemberInfo current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto paren = line.find(") ");
        // A name line starts with at least three digits and then ") ", as in "001) docs/a.txt".
        // Since the first ") " must directly follow the digits, one later in the name does no
        // harm, and blanks in the name are kept.
        if (paren != std::string::npos && paren >= 3 &&
            line.find_first_not_of("0123456789") == paren) {
            current = MemberInfo{};
            current.name = StoredName(line.substr(paren + 2).c_str());
            haveName = true;
            continue;
        }
        if (!haveName) continue;
        // Cleared before the figures are checked, so only the very next line can complete a name;
        // if it has fewer than eight fields, the member is dropped and the search for a name line
        // resumes.
        haveName = false;
        const auto f = Fields(line);
        // rev, host OS, original, compressed, ratio, date, time, attributes
        if (f.size() < 8) continue;
        current.size = std::atoll(f[2].c_str());
        current.compressedSize = std::atoll(f[3].c_str());
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (std::sscanf(f[5].c_str(), "%d-%d-%d", &y, &mo, &d) == 3 &&
            std::sscanf(f[6].c_str(), "%d:%d:%d", &h, &mi, &s) == 3) {
            // Two-digit years pivot at 80: 95 becomes 1995 and 24 becomes 2024.
            current.mtime = LocalTime(y < 80 ? 2000 + y : 1900 + y, mo, d, h, mi, s);
        }
        current.isDirectory = !f[7].empty() && f[7][0] == 'd';
        current.isRegular = !current.isDirectory;
        // The listing's attributes are used only to tell directories apart, so the permissions are
        // fixed usual values with the file type bits added.
        current.mode = current.isDirectory ? 040755 : 0100644;
        current.method = "ARJ";
        members.push_back(current);
    }
    return members;
}

std::vector<MemberInfo> ParseAceListing(const std::string& text) {
    // unace prints one line per member with "|" between date, time, packed size, size, ratio
    // and name.
    std::vector<MemberInfo> members;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        size_t start = 0;
        // "<=" keeps an empty last cell: "a|" gives "a" and "", because start equals the line's
        // length after the separator. The step to end + 1 then ends the loop.
        while (start <= line.size()) {
            size_t end = line.find('|', start);
            if (end == std::string::npos) end = line.size();
            cells.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        if (cells.size() < 6) continue;
        int d = 0, mo = 0, y = 0, h = 0, mi = 0;
        // Headings and rulers that happen to have enough cells are dropped here, as their first
        // cell is not a day.month.year date.
        if (std::sscanf(cells[0].c_str(), "%d.%d.%d", &d, &mo, &y) != 3) continue;
        std::sscanf(cells[1].c_str(), "%d:%d", &h, &mi);
        MemberInfo m;
        // Accepts short and full years: 24 becomes 2024, 99 becomes 1999, and 2024 stays as it is.
        m.mtime = LocalTime(y < 80 ? 2000 + y : (y < 100 ? 1900 + y : y), mo, d, h, mi, 0);
        m.compressedSize = std::atoll(cells[2].c_str());
        m.size = std::atoll(cells[3].c_str());
        std::string name = cells.back();
        // Only the padding before the name is removed; blanks inside or after it stay.
        const auto first = name.find_first_not_of(' ');
        m.name = StoredName(first == std::string::npos ? "" : name.substr(first).c_str());
        m.method = "ACE";
        m.mode = 0100644;
        if (!m.name.empty()) members.push_back(m);
    }
    return members;
}

// ARJ failures are told apart by exit code, for example 3 for a CRC error. For ACE the printed
// text decides, and "CRC" is looked for before the much broader "not", so a message holding both
// counts as a CRC error. Whatever matches nothing stays kErrorCannotRead.
Status ExternalArchiver::Failure(int exitCode, const std::string& output) const {
    int code = kErrorCannotRead;
    if (kind_ == ExternalKind::Arj) {
        switch (exitCode) {
            case 2:
                code = kErrorHeaderBroken;
                break;
            case 3:
                code = kErrorFileCrc;
                break;
            case 5:
                code = kErrorDiskSpace;
                break;
            case 6:
                code = kErrorArcFileOpen;
                break;
            case 7:
                code = kErrorCommandName;
                break;
            case 8:
                code = kErrorMoreHeapMemory;
                break;
            case 9:
                code = kErrorNotArcFile;
                break;
            default:
                break;
        }
    } else if (output.find("CRC") != std::string::npos) {
        code = kErrorFileCrc;
    } else if (output.find("not") != std::string::npos) {
        code = kErrorNotArcFile;
    }
    return Status::Fail(code, DecodeMemberName(output));
}

// The output is filled in even when the program reports failure, so a caller can still show it; it
// is left untouched only when the program could not be run.
Status ExternalArchiver::ListText(const std::string& archive, std::string& output) const {
    auto run = RunProgram(program_, {"v", archive}, {});
    if (!run.ok()) return run.status();
    output = DecodeMemberName(run.value().output);
    return run.value().exitCode == 0 ? Status::Ok() : Failure(run.value().exitCode, output);
}

ArcResult<std::vector<MemberInfo>> ExternalArchiver::List(const std::string& archive) const {
    // Checked first so that a missing or unreadable archive gives kErrorArcFileOpen with the
    // system's reason, not a guess from the program's exit code.
    if (access(archive.c_str(), R_OK) != 0) {
        return Status::Fail(kErrorArcFileOpen, archive + ": " + std::strerror(errno));
    }
    // The command has to match the parser used below, as each parser expects one particular
    // layout.
    auto run = RunProgram(program_, {kind_ == ExternalKind::Arj ? "v" : "l", archive}, {});
    if (!run.ok()) return run.status();
    if (run.value().exitCode != 0) return Failure(run.value().exitCode, run.value().output);
    if (kind_ == ExternalKind::Ace) return ParseAceListing(run.value().output);
    std::vector<MemberInfo> members = ParseArjListing(run.value().output);
    // The program's listing has no CRCs; the local headers have, in the same order.
    const FileDescriptor fd(open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    // Failing to open the file here is not an error: the header list is then empty and the members
    // are returned as parsed.
    const std::vector<StoredMember> stored = fd.get() >= 0 ? ReadArjMembers(fd.get())
                                                           : std::vector<StoredMember>{};
    // Headers and listing are paired by position alone, so the counts must agree, and each pair
    // must also agree on the original size before its CRC is taken over.
    if (stored.size() == members.size())
        for (size_t i = 0; i < members.size(); ++i)
            if (stored[i].original == members[i].size) members[i].crc = stored[i].crc;
    return members;
}

Status ExternalArchiver::Test(const std::string& archive, std::string& output) const {
    auto run = RunProgram(program_, {"t", kind_ == ExternalKind::Arj ? "-i" : "-y", archive}, {});
    if (!run.ok()) return run.status();
    output = DecodeMemberName(run.value().output);
    return run.value().exitCode == 0 ? Status::Ok() : Failure(run.value().exitCode, output);
}

Status ExternalArchiver::Extract(const std::string& archive, const ExtractOptions& options,
                                 ExtractReport& report) const {
    auto members = List(archive);
    if (!members.ok()) return members.status();
    // The error in ec is not looked at, because realpath fails just below if the directory does
    // not exist.
    std::error_code ec;
    fs::create_directories(options.destination, ec);
    char resolved[PATH_MAX];
    if (realpath(options.destination.c_str(), resolved) == nullptr) {
        return Status::Fail(kErrorMakeDirectory, options.destination + ": " + std::strerror(errno));
    }
    char archivePath[PATH_MAX];
    // The program runs with the staging directory as its working directory, where a relative
    // archive path would no longer lead to the archive.
    if (realpath(archive.c_str(), archivePath) == nullptr) {
        return Status::Fail(kErrorArcFileOpen, archive + ": " + std::strerror(errno));
    }
    // Only safe, selected names are asked for; an unsafe one is refused before the program runs.
    std::vector<std::string> wanted;
    // Stays true only while every member is both safe and selected; MoveIn then gets a null list
    // instead of the wanted names.
    bool all = true;
    for (const auto& m : members.value()) {
        std::string reason;
        if (!IsSafeMemberName(m.name, &reason)) {
            ++report.refused;
            report.log += "Refused " + m.name + " (" + reason + ")\n";
            all = false;
        } else if (SelectsMember(options.patterns, m.name)) {
            wanted.push_back(m.name);
        } else {
            all = false;
        }
    }
    if (!wanted.empty()) {
        StagingDirectory staging(resolved);
        if (staging.path().empty()) return Status::Fail(kErrorMakeDirectory, resolved);
        std::vector<std::string> args;
        const char* command = options.keepPaths ? "x" : "e";
        // The program extracts everything and the names asked for are picked while moving in:
        // the program would match names as stored (CP932 bytes), not as listed.
        if (kind_ == ExternalKind::Arj) {
            // ARJ is given the target directory as its last argument, while ACE gets none and
            // relies on the working directory passed to RunProgram.
            args = {command, "-y", "-i", archivePath, staging.path() + "/"};
        } else {
            args = {command, "-y", archivePath};
        }
        auto run = RunProgram(program_, args, staging.path());
        if (!run.ok()) return run.status();
        // Returning before MoveIn means that a failed run puts none of its staged files in the
        // destination.
        if (run.value().exitCode != 0) return Failure(run.value().exitCode, run.value().output);
        MoveIn(staging.path(), resolved, "", options.keepNewer, report, all ? nullptr : &wanted);
    }
    // Refusals are reported last, so the call can return kErrorAccess although other members were
    // extracted.
    if (report.refused > 0) {
        return Status::Fail(kErrorAccess, std::to_string(report.refused) +
                                              " member(s) refused: they would be written "
                                              "outside the destination or are special files");
    }
    return Status::Ok();
}

}  // namespace arc
