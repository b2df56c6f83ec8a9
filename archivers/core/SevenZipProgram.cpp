/*
 * Has the 7zz program pack, extract, test and delete where 7z archives are encrypted or must not
 * be solid. Each operation finds the program, builds its arguments, passes any password on its
 * input, and turns a failed run or a nonzero exit code into a Status. Packing and deleting name
 * the members through a temporary ListFile. Extraction first checks all the names with
 * ArchiveReader, then unpacks into a staging directory and moves the wanted files from there to
 * the destination.
 */
#include "archivers/core/SevenZipProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "archivers/core/ArchiveReader.h"
#include "archivers/core/ProgramRunner.h"
#include "archivers/core/StagedFiles.h"
#include "archivers/core/Wildcard.h"

namespace arc {
namespace {

// The list file handed to 7-Zip: names in it are taken literally (no switches, no "@").
class ListFile {
  public:
    // On failure path_ stays empty; the constructor reports nothing, and the caller learns of it
    // when Write returns false.
    ListFile() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/tarvik-7z-XXXXXX";
        // mkostemp writes the final name over the X characters, so `pattern` holds the real path
        // afterwards.
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);  // created 0600
        if (fd >= 0) {
            close(fd);
            path_ = pattern;
        }
    }
    // Removes the file, so the object has to stay in scope until the program has finished reading
    // the list.
    ~ListFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    const std::string& path() const { return path_; }
    bool Write(const std::string& text) const {
        FILE* f = path_.empty() ? nullptr : std::fopen(path_.c_str(), "w");
        if (f == nullptr) return false;
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose comes first so that the file is closed even after a short write. Its result
        // counts because buffered text may only reach the disk, and fail, at that point.
        return std::fclose(f) == 0 && written;
    }

  private:
    std::string path_;
};

std::string Program() { return FindProgram("7zz"); }

Status Missing(const char* what) {
    return Status::Fail(kErrorUnknownType,
                        std::string(what) + " need the 7zz program (package 7zip).");
}

// What 7-Zip's exit code and report mean in the family's codes.
Status ProgramFailure(const ProgramRun& run, int fallback) {
    // The report text is searched first, because the exit code alone does not tell a wrong
    // password from other errors. `fallback` is the caller's code for a failure with no more exact
    // meaning.
    if (run.output.find("Wrong password") != std::string::npos)
        return Status::Fail(kErrorPassword, "7zz: " + run.output);
    return Status::Fail(run.exitCode == 8 ? kErrorDiskSpace : fallback, "7zz: " + run.output);
}

// The password as 7-Zip reads it from its input: once when it asks for one to read an archive
// (given no -p), twice when "-p" alone sets one for a new archive.
std::string PasswordInput(const std::string& password, bool twice) {
    return twice ? password + "\n" + password + "\n" : password + "\n";
}

}  // namespace

Status PackWithSevenZipProgram(const std::string& archive, const std::string& base,
                               const std::vector<SourceItem>& items,
                               const SevenZipPackOptions& options, std::string& output) {
    const std::string program = Program();
    if (program.empty()) return Missing("Non-solid or encrypted 7z archives");
    // Files, and the directories that hold nothing else to name: naming a directory would bring
    // its files a second time.
    std::set<std::string> parents;
    // With the items "d", "d/a.txt" and an empty directory "e", the set holds "d". So "d" is left
    // out of the list below, while "d/a.txt" and "e" are named. Only the direct parent is
    // recorded; a higher directory is covered when the one below it is an item itself.
    for (const SourceItem& item : items) {
        const size_t slash = item.storedName.find_last_of('/');
        if (slash != std::string::npos) parents.insert(item.storedName.substr(0, slash));
    }
    std::string names;
    for (const SourceItem& item : items) {
        // 7-Zip reads every name in the list as a pattern.
        if (item.storedName.find_first_of("\n*?") != std::string::npos) {
            return Status::Fail(kErrorNotArcName, item.storedName +
                                                      ": a name with a line break, * or ? cannot "
                                                      "be stored by 7zz");
        }
        if (item.isDirectory && parents.count(item.storedName) != 0) continue;
        names += item.storedName + "\n";
    }
    ListFile list;
    if (!list.Write(names)) return Status::Fail(kErrorTmpOpen, "cannot write a list file");
    // Made absolute so that the name does not depend on the directory the program runs in; the
    // item names are relative to base.
    const std::string absolute = std::filesystem::absolute(archive).string();
    std::vector<std::string> args = {"a", "-t7z", "-bd", "-bso0", "-bsp0", "-y", "-scsUTF-8"};
    // Turns solid mode off, which gives each file its own compressed stream.
    if (options.nonSolid) args.push_back("-ms=off");
    // A negative level adds no switch and leaves the choice to 7-Zip.
    if (options.level >= 0) args.push_back("-mx=" + std::to_string(options.level));
    if (!options.password.empty()) {
        args.push_back("-p");
        args.push_back("-mhe=off");  // the names stay listable without the password
    }
    args.push_back("-i@" + list.path());
    // Ends the switches, so an archive name that begins with "-" is still taken as a name.
    args.push_back("--");
    args.push_back(absolute);
    const std::string input =
        options.password.empty() ? std::string() : PasswordInput(options.password, true);
    auto run = RunProgram(program, args, base, input);
    // Two different failures: the run itself did not work, or the program ran and returned a
    // nonzero code. Any such code counts, including 1, which 7-Zip uses for warnings.
    if (!run.ok()) return run.status();
    if (run.value().exitCode != 0) return ProgramFailure(run.value(), kErrorCannotWrite);
    // Reported only after success. Directories left out of the list file are reported too, as
    // their files bring them in.
    for (const SourceItem& item : items)
        output += "Adding " + item.storedName + (item.isDirectory ? "/\n" : "\n");
    return Status::Ok();
}

Status ExtractEncryptedSevenZip(const std::string& archive, const ExtractOptions& options,
                                const std::vector<std::string>& passwords, ExtractReport& report) {
    // Checked before looking for the program, so a missing password is reported as such even where
    // 7zz is not installed.
    if (passwords.empty()) return Status::Fail(kErrorPassword, archive + ": encrypted");
    const std::string program = Program();
    if (program.empty()) return Missing("Encrypted 7z archives");
    ReadOptions read;
    read.formats = kFormat7z;
    auto reader = ArchiveReader::Open(archive, read);
    if (!reader.ok()) return reader.status();
    // Every name is checked before the program runs: a hostile one stops it all.
    std::vector<MemberInfo> members;
    for (;;) {
        auto next = reader.value()->Next();
        if (!next.ok()) return next.status();
        if (!next.value()) break;
        const MemberInfo& m = reader.value()->member();
        std::string reason;
        // Besides bad names this refuses links and anything that is neither a file nor a
        // directory. For those `reason` may be empty, and the message then supplies its own text.
        if (!IsSafeMemberName(m.name, &reason) || m.isSymlink || (!m.isRegular && !m.isDirectory)) {
            return Status::Fail(kErrorAccess,
                                m.name + ": refused (" +
                                    (reason.empty() ? "link or special file" : reason) +
                                    "); nothing was extracted");
        }
        members.push_back(m);
    }
    // Lets go of the reader before the program opens the same archive.
    reader.value().reset();
    std::error_code ec;
    // The error code is not looked at here: if the directory could not be made, realpath below
    // fails and reports it.
    std::filesystem::create_directories(options.destination, ec);
    char resolved[PATH_MAX];
    if (realpath(options.destination.c_str(), resolved) == nullptr)
        return Status::Fail(kErrorMakeDirectory, options.destination + ": " + std::strerror(errno));
    char archivePath[PATH_MAX];
    // The program runs in the staging directory, where a relative archive path would lead
    // elsewhere.
    if (realpath(archive.c_str(), archivePath) == nullptr)
        return Status::Fail(kErrorArcFileOpen, archive + ": " + std::strerror(errno));
    StagingDirectory staging(resolved);
    if (staging.path().empty()) return Status::Fail(kErrorMakeDirectory, resolved);
    // "x" keeps the stored paths and "e" puts all files into one directory. No patterns are
    // passed, so the whole archive is unpacked and the selection is made afterwards.
    auto run = RunProgram(program,
                          {options.keepPaths ? "x" : "e", "-y", "-bd", "-bso0", "-bsp0",
                           "-o" + staging.path(), "--", archivePath},
                          staging.path(), PasswordInput(passwords.front(), false));
    if (!run.ok()) return run.status();
    if (run.value().exitCode != 0) return ProgramFailure(run.value(), kErrorBrokenData);
    // Only what was asked for goes in.
    for (const MemberInfo& m : members) {
        if (m.isDirectory || SelectsMember(options.patterns, m.name)) continue;
        // The name as the program wrote it: with "e", "d/a.txt" became "a.txt". A name without a
        // slash stays whole, since npos + 1 is 0.
        const std::string name =
            options.keepPaths ? m.name : m.name.substr(m.name.find_last_of('/') + 1);
        std::filesystem::remove(staging.path() + "/" + name, ec);
    }
    // Runs after the removal loop, so members that were not selected never reach the destination.
    MoveIn(staging.path(), resolved, "", options.keepNewer, report);
    return Status::Ok();
}

Status TestEncryptedSevenZip(const std::string& archive, const std::vector<std::string>& passwords,
                             std::string& output) {
    if (passwords.empty()) return Status::Fail(kErrorPassword, archive + ": encrypted");
    const std::string program = Program();
    if (program.empty()) return Missing("Encrypted 7z archives");
    auto run = RunProgram(program, {"t", "-bd", "-bsp0", "--", archive}, {},
                          PasswordInput(passwords.front(), false));
    if (!run.ok()) return run.status();
    // Added before the exit code is tested, so the caller has the program's report for a failed
    // test as well. That is why "-bso0" is not among the arguments here.
    output += run.value().output;
    if (run.value().exitCode != 0) return ProgramFailure(run.value(), kErrorFileCrc);
    return Status::Ok();
}

Status DeleteFromEncryptedSevenZip(const std::string& archive,
                                   const std::vector<std::string>& names,
                                   const std::vector<std::string>& passwords, std::string& output) {
    if (passwords.empty()) return Status::Fail(kErrorPassword, archive + ": encrypted");
    const std::string program = Program();
    if (program.empty()) return Missing("Encrypted 7z archives");
    std::string text;
    // A pattern in the list could delete members nobody named, so one such name refuses the whole
    // request before anything is changed.
    for (const std::string& name : names) {
        if (name.find_first_of("\n*?") != std::string::npos)
            return Status::Fail(kErrorNotArcName, name + ": cannot be named to 7zz");
        text += name + "\n";
    }
    // Declared at function level so that the file still exists while the program runs.
    ListFile list;
    if (!list.Write(text)) return Status::Fail(kErrorTmpOpen, "cannot write a list file");
    auto run = RunProgram(
        program,
        {"d", "-bd", "-bso0", "-bsp0", "-y", "-scsUTF-8", "-i@" + list.path(), "--", archive}, {},
        PasswordInput(passwords.front(), false));
    if (!run.ok()) return run.status();
    if (run.value().exitCode != 0) return ProgramFailure(run.value(), kErrorCannotWrite);
    // Echoes the names requested, not a list of what the program found.
    for (const std::string& name : names) output += "Deleting " + name + "\n";
    return Status::Ok();
}

}  // namespace arc
