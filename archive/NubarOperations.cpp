/*
 * Runs the user's operations on one archive: viewing or editing a member, extracting, deleting,
 * adding, testing, listing and making it self-extracting. An operation normally builds a fresh
 * ArcTool for the archive's type, checks that the library can be used, sends it a command line and
 * then reads its return code and output. Long member lists travel in a response file that must
 * exist while the command runs. The password, asked for once, is shared by viewing and extracting.
 * Viewing and adding leave their report in putBackResult, extracting returns it as text, and
 * deleting and self-extracting warn through the notifier.
 */
#include "archive/NubarOperations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <vector>

#include "archive/ArcErrorText.h"
#include "archive/ArcFiles.h"
#include "archive/ArcTool.h"
#include "archive/ArchiveClassifier.h"
#include "archive/ArchiveNotifier.h"
#include "archive/ArchiveOptions.h"
#include "archive/ArchiveProgress.h"
#include "archive/ArchiveTypes.h"
#include "archive/ArchiveViewHost.h"
#include "archive/ArchiverCommandLines.h"
#include "archive/ArchiverLibraries.h"
#include "archive/ResponseFile.h"
#include "archive/RunTimeError.h"
#include "archive/WorkDirectory.h"
#include "archive/c7zip.h"
#include "archive/cIsh.h"
#include "archive/cZip.h"
#include "config/MessageIds.h"
#include "config/Settings.h"
#include "grid/WindowHost.h"
#include "host/BoxHost.h"
#include "host/RoleHeaders.h"
#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"
#include "platform/PathChecks.h"

namespace {

// Separates the parts of report texts and also the member names inside response files.
const QString kCrLf = QStringLiteral("\r\n");

// Two states are equal only when both time and content hash agree, so saving a file again with the
// same bytes still counts as a change.
struct FileState {
    QDateTime written;
    QByteArray digest;
    bool operator==(const FileState&) const = default;
};

// A regular file (links followed), as an extracted member must be.
bool IsFile(FileSystem& files, const QString& path) {
    struct stat st {};
    return files.Stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads the time and the hash independently. A file that cannot be opened keeps an empty digest,
// while an empty file that opens gets the hash of no data, so the two differ.
FileState StateOf(FileSystem& files, const QString& path) {
    FileState state;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Time is kept in milliseconds: 5 s and 250,000,000 ns become 5250. If the query fails,
    // `written` stays an invalid QDateTime.
    if (files.Stat(name.constData(), &st) == 0)
        state.written = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                       st.st_mtim.tv_nsec / 1000000);
    const int fd = files.OpenForReading(name.constData());
    if (fd >= 0) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Hashing in 64 KiB pieces keeps memory use constant however large the extracted member
        // is.
        std::vector<char> buffer(1 << 16);
        off_t at = 0;
        for (;;) {
            const ssize_t n = files.ReadAt(fd, buffer.data(), buffer.size(), at);
            // An interrupted read is repeated at the same offset, because `at` moves only after
            // data arrived. End of file or another error ends the loop.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            hash.addData(QByteArrayView(buffer.data(), n));
            at += n;
        }
        (void)files.Close(fd);
        state.digest = hash.result();
    }
    return state;
}

// The extension is compared without regard to case: "jpg" gives 3, "Png" gives 5, and "txt",
// "jpeg" or no extension gives 1.
int ViewModeFor(const QString& extension) {
    const QString ext = extension.toUpper();
    static const QStringList pictures = {"BMP", "ICO", "CUR", "RLE", "WMF", "EMF", "GIF", "JPG"};
    if (pictures.contains(ext)) return 3;
    if (ext == u"PNG") return 5;  // Qt reads PNG itself
    return 1;
}

// Zip appears in two outcomes: UTF-8 when 7-Zip handles it, otherwise the system encoding with
// line ends. The encoding must suit the library that will read the file, so `zip7` has to match
// the command line being built.
ResponseFile::Encoding ResponseEncoding(ArcType type, bool zip7) {
    if (type == ArcType::Lha) return ResponseFile::Encoding::Utf16;
    if (type == ArcType::SevenZip || (type == ArcType::Zip && zip7))
        return ResponseFile::Encoding::Utf8;
    return ResponseFile::Encoding::SystemLines;
}

// The command line with the password switch after its command word (before any "--").
QString WithPassword(const QString& line, ArcType type, const QString& password) {
    // `rest` keeps its leading blank, so nothing needs adding after the password: for a 7z line "x
    // -y a.7z" and password "pw" the result is "x -ppw -y a.7z". A line without a blank is taken
    // as the command word alone.
    const int blank = line.indexOf(u' ');
    const QString word = blank < 0 ? line : line.left(blank);
    const QString rest = blank < 0 ? QString() : line.mid(blank);
    return word + (type == ArcType::Zip ? QStringLiteral(" -P") : QStringLiteral(" -p")) +
           password + rest;
}

// The return code on which PasswordLine asks for a password and repeats the command.
constexpr int kPasswordError = 0x800A;

}  // namespace

NubarOperations::NubarOperations(ArchiveViewHost& host, ArchiveRoles roles, QString archive,
                                 ArcType type, QString currentDir)
    : host_(host),
      roles_(std::move(roles)),
      archive_(std::move(archive)),
      type_(type),
      currentDir_(std::move(currentDir)) {}

FileSystem& NubarOperations::Files() const { return roles_.files; }

const Settings& NubarOperations::settings() const { return host_.Box().settings(); }

QString NubarOperations::LoadMessage(int id) const { return host_.Box().LoadMessage(id); }

void NubarOperations::Warn(const QString& text) const { host_.Notifier().Warning(text); }

// The separator is the caller's choice: ExtractFile, which returns the text, passes a line feed,
// while Delete and AddFiles, which show it as a warning, pass a carriage return.
QString NubarOperations::EntryNotFound(const QString& entry, const QString& library,
                                       QChar separator) const {
    return RunTimeError::EntryNotFound([this](int id) { return LoadMessage(id); }, entry, library,
                                       separator);
}

// Each call makes a new tool, so a return code or output read from it belongs to the current
// operation. The result is null when there is no tool for the type.
std::unique_ptr<ArcTool> NubarOperations::Tool() const {
    auto tool = ArcTool::Make(type_, host_.Libraries(), &host_.Notifier(), settings());
    if (tool) tool->Prepare();
    return tool;
}

// The name is ignored in two cases: Zip without 7-Zip is content with either of two libraries, and
// Rar needs both of its own. Rk is looked up as a program instead of a library.
bool NubarOperations::LibraryFound(const QString& library) const {
    const ArchiverLibraries& libraries = host_.Libraries();
    if (type_ == ArcType::Rk) return libraries.IsProgramFound(library);
    if (type_ == ArcType::Zip && !settings().Use7Zip)
        return libraries.IsFound(ArchiverLib::UnZip32) || libraries.IsFound(ArchiverLib::LMZip32);
    if (type_ == ArcType::Rar)
        return libraries.IsFound(ArchiverLib::UnRar32) && libraries.IsFound(ArchiverLib::UnRar);
    return libraries.IsFound(library);
}

QString NubarOperations::QuotedArchive() const { return ArcCommand::Quote(archive_); }

// Overwrites the kept password's characters before the string gives up its memory.
NubarOperations::~NubarOperations() { password_.fill(u'\0'); }

// Gives the last command line with the password added, or an empty string when no retry is due:
// another return code, a type other than Zip or 7z, or no password entered. It reads the tool's
// last return code, so it must follow the run it is to repeat.
QString NubarOperations::PasswordLine(ArcTool& tool) {
    if (tool.ReturnCode() != kPasswordError ||
        (type_ != ArcType::Zip && type_ != ArcType::SevenZip))
        return {};
    // The flag is set before asking, so one object asks only once, even if the answer was empty.
    // Later members reuse what was entered.
    if (!passwordAsked_) {
        passwordAsked_ = true;
        password_ = host_.AskPassword();
    }
    if (password_.isEmpty()) return {};
    // A Zip tool keeps the line of its extraction command apart, so that one is fetched rather
    // than the wrapper's.
    const QString line = tool.Zip() ? tool.Zip()->UnZipCommandLine() : tool.Wrapper().CommandLine();
    return WithPassword(line, type_, password_);
}

// Call this between the first run and reading ReturnCode or OutPut, which afterwards describe the
// repeated command if there was one.
void NubarOperations::RetryWithPassword(ArcTool& tool) {
    QString line = PasswordLine(tool);
    if (line.isEmpty()) return;
    tool.Command(line);
    line.fill(u'\0');
}

// Extracts one member into a work directory and hands it to a program, a nested view or a viewer.
// True comes only from `openNested`; a member that was merely viewed or edited also gives false.
bool NubarOperations::OpenMember(const QString& storedName, const QString& program, bool edit,
                                 const QString& parameters) {
    // Drops the report of an earlier edit, so that the caller finds text here only if this call
    // produced it.
    putBackResult.clear();
    // Kept for the whole function, because the extracted file, the programs working on it and
    // PutBack's backup all depend on this directory.
    WorkDirectory work(Files(), roles_.workDirectory, roles_.exeBaseName);
    if (!work.IsValid()) {
        Warn(LoadMessage(Msg::NoWorkDir));
        return false;
    }
    auto tool = Tool();
    if (!tool) return false;
    if (type_ == ArcType::Zip && !LibraryFound({})) return false;
    tool->Extract(QuotedArchive(), ArcCommand::Quote(work.Path() + u'/'),
                  ArcCommand::EscapeArcName(storedName, type_), ArcCommand::kNoOption);
    RetryWithPassword(*tool);

    // For "docs/a.txt" the name is "a.txt". The file is looked for first as docs/a.txt under the
    // work directory and then directly in it, which covers extraction with and without folders.
    const QString name = storedName.mid(storedName.lastIndexOf(u'/') + 1);
    QString file = work.Path() + u'/' + storedName;
    // Stored names never climb out of the work directory.
    if (!QDir::cleanPath(file).startsWith(work.Path() + u'/')) return false;
    if (!IsFile(Files(), file)) file = work.Path() + u'/' + name;
    if (!IsFile(Files(), file)) return false;

    // For an edit this must be taken after extraction and before the program starts, since the
    // comparison afterwards decides whether the archive is rewritten.
    const FileState before = edit ? StateOf(Files(), file) : FileState{};
    bool result = false;
    if (!program.isEmpty()) {
        host_.RunAndWait(program, file, {});
        // A member that the program deleted or replaced by something other than a regular file is
        // not put back.
        if (IsFile(Files(), file) && !(StateOf(Files(), file) == before))
            PutBack(work.Path(), storedName);
    } else if (edit) {
        host_.RunAndWait({}, file, parameters);
    } else {
        const QString extension = QFileInfo(name).suffix();
        ArchiveClassifier classifier(host_.Libraries(), {settings().Use7Zip, settings().RKPath});
        // The order matters: a supported nested archive goes to `openNested` if that callback is
        // set, then an external viewer is used if one is configured and UseViewer is off, and the
        // built-in view takes what remains.
        if (settings().UseNubar && !extension.isEmpty() &&
            classifier.IsSupportedArchive(extension) && openNested) {
            result = openNested(file);
        } else if (!settings().UseViewer && !settings().Viewer.trimmed().isEmpty()) {
            host_.RunAndWait(settings().Viewer, file, {});
        } else {
            host_.View(file, name + QStringLiteral("  [") + LoadMessage(Msg::ViewMember) + u']',
                       ViewModeFor(extension));
        }
    }
    if (auto* window = host_.Box().Window()) window->BringToFront();
    return result;
}

// Stores an edited member in the archive again and leaves the outcome in putBackResult for the
// caller to show.
void NubarOperations::PutBack(const QString& workDir, const QString& storedName) {
    const QString lost = LoadMessage(Msg::TempDeleted) + kCrLf + LoadMessage(Msg::HitAnyKey);
    // Has to come before the general type test, which lets Zip through whichever library handles
    // it.
    if (type_ == ArcType::Zip && settings().Use7Zip) {
        putBackResult = LoadMessage(Msg::NoRestore7Zip) + kCrLf + lost;
        return;
    }
    if (type_ != ArcType::Lha && type_ != ArcType::Bga && type_ != ArcType::Hki &&
        type_ != ArcType::Zip) {
        putBackResult = LoadMessage(Msg::NoRestore) + kCrLf + lost;
        return;
    }
    auto tool = Tool();
    if (!tool) return;
    if (tool->Zip() && tool->Zip()->ZipVersion() == 0) return;
    // The library rewrites the archive; a failure must leave the old one as it was.
    const QString backup = workDir + QStringLiteral("/.archive-before-edit");
    // If this copy fails the update still runs, but `saved` then prevents the archive from being
    // overwritten with a missing or partial backup.
    const bool saved =
        CopyEntry(Files(), QFile::encodeName(archive_), QFile::encodeName(backup), false).ok();
    // The directory is given as base and the stored name stays relative to it, the same split
    // OpenMember used for extracting.
    tool->Move(QuotedArchive(), ArcCommand::Quote(workDir + u'/'),
               ArcCommand::EscapeArcName(storedName, type_), ArcCommand::kNoOption, {});
    const int code = tool->ReturnCode();
    if (code != 0) {
        // The copy replaces the archive only once whole: when it fails, what the library left
        // stays, as it did when the old archive could not be put back before.
        if (saved)
            (void)CopyEntry(Files(), QFile::encodeName(backup), QFile::encodeName(archive_), true);
        // Only Lha, Bga, Hki and Zip get past the type test above, so the last branch stands for
        // Hki.
        const QString library = type_ == ArcType::Lha   ? ArchiverLib::UnLha32
                                : type_ == ArcType::Zip ? ArchiverLib::UnZip32
                                : type_ == ArcType::Bga ? ArchiverLib::Bga32
                                                        : ArchiverLib::UnHki32;
        putBackResult = tool->OutPut() + kCrLf +
                        ArcErrorText(code, library, FindArchiveType(type_)->label) + kCrLf +
                        LoadMessage(Msg::HitAnyKey);
        return;
    }
    putBackResult = tool->OutPut() + kCrLf + LoadMessage(Msg::HitAnyKey);
}

// Returns text to show for success and failure alike. Null `members` means the whole archive,
// whereas an empty list extracts nothing and gives an empty text.
QString NubarOperations::ExtractFile(const QString& destination, const QStringList* members) {
    // These two types are decoded directly, without a tool or any of the library checks below.
    if (type_ == ArcType::None || type_ == ArcType::Ish)
        return cIsh::Decode(host_.Libraries(), settings().IshMode, archive_, destination,
                            [this](int id) { return LoadMessage(id); });
    const ArchiveLibraryName lib = LibraryForType(settings(), type_);
    if (!LibraryFound(lib.library)) return lib.library + LoadMessage(Msg::NotFoundSuffix);
    auto tool = Tool();
    if (!tool) return {};
    // Comes before the first command, because running one without its entry would be a run-time
    // error and not an archiver failure.
    if (const QString entry = tool->Wrapper().MissingCommandEntry(); !entry.isEmpty())
        return EntryNotFound(entry, lib.library, u'\n');
    if (tool->Busy()) return lib.library + LoadMessage(Msg::Busy);
    // Replaces the wrapper's default of 4 and has to be set before the CheckArchive call that
    // follows.
    if (type_ == ArcType::Gca) tool->Wrapper().CheckMode = 16;
    if (!tool->CheckArchive(archive_)) {
        if (type_ == ArcType::Jak) return archive_ + u'\n' + LoadMessage(Msg::NotJak);
        return archive_ + u'\n' + LoadMessage(Msg::NotArchive).arg(ArcTypeName(type_));
    }
    const bool zip7 = type_ == ArcType::Zip && settings().Use7Zip;
    // "/out//" is cut to "/out" and then passed on as "/out/". The length test keeps a lone "/"
    // from becoming empty.
    QString dest = destination;
    while (dest.size() > 1 && dest.endsWith(u'/')) dest.chop(1);
    const QString d = ArcCommand::Quote(dest + u'/');
    // Declared at this level because `list` may name its file, which the command reads and a
    // password retry reads again.
    ResponseFile response;
    QString list;
    if (!members) {
        // Cab gets an explicit "*" in a response file to mean every member; for the other types an
        // empty list does.
        if (type_ == ArcType::Cab) {
            response = ResponseFile::Make(Files(), roles_.workDirectory, QStringLiteral("*"),
                                          ResponseFile::Encoding::SystemLines);
            if (!response.IsValid()) return LoadMessage(Msg::ResponseFailed);
            list = ArcCommand::ResponseFileArgument(type_, zip7, response.Path());
        }
    } else {
        const QString root = QDir::cleanPath(dest);
        QStringList kept;
        for (const QString& name : *members) {
            // A stored path that climbs out of the destination is never written.
            const QString place = QDir::cleanPath(root + u'/' + name);
            // With root "/out", the name "../x" cleans to "/x" and is dropped, while "a/../b"
            // becomes "/out/b" and stays. The slash after the root keeps "/output/x" from
            // matching. Root "/" is compared as it is, since no cleaned path would start with
            // "//".
            if (!place.startsWith(root == u"/" ? root : root + u'/')) continue;
            kept << ArcCommand::EscapeArcName(name, type_);
        }
        if (kept.isEmpty()) return {};
        // A name goes straight onto the command line only if it was the sole one requested. If two
        // were requested and one was dropped, the remaining one still travels in a response file.
        if (kept.size() == 1 && members->size() == 1) {
            list = kept.first();
        } else {
            response = ResponseFile::Make(Files(), roles_.workDirectory, kept.join(kCrLf),
                                          ResponseEncoding(type_, zip7));
            if (!response.IsValid()) return LoadMessage(Msg::ResponseFailed);
            list = ArcCommand::ResponseFileArgument(type_, zip7, response.Path());
        }
    }
    // Without a progress object the command and any password retry run directly in this call, and
    // nothing can stop them part-way.
    if (!progress) {
        tool->Extract(QuotedArchive(), d, list, 7);
        RetryWithPassword(*tool);
        const int code = tool->ReturnCode();
        if (code != 0) return tool->OutPut() + u'\n' + ArcErrorText(code, lib.library, lib.label);
        return LoadMessage(Msg::Extracting) + kCrLf + tool->OutPut();
    }
    // One pass over the archive on the worker: the library asks before every member and within
    // a member's data, so Esc stops it part-way and nothing half-written keeps a member's name.
    progress->Permille()->store(-1);
    // Declared after the tool and therefore destroyed before it, on every return path, while the
    // wrapper still exists to be told to stop watching. The same watch also covers the password
    // retry.
    const StopWatchScope watch(tool->Wrapper(), progress->StopFlag(), progress->Permille());
    // Esc before the pass began: nothing was extracted.
    if (!progress->Step([&] { tool->Extract(QuotedArchive(), d, list, 7); }))
        return LoadMessage(Msg::Stopped);
    // The password question is asked here, outside Step, and only the repeated command is handed
    // to the worker. That is why RetryWithPassword, which does both at once, is not used.
    QString line = PasswordLine(*tool);
    if (!line.isEmpty()) progress->Step([&] { tool->Command(line); });
    line.fill(u'\0');
    progress->SetProgress(1, 1);
    const int code = tool->ReturnCode();
    // "Stopped" only when the library really stopped; Esc after the last member changes nothing.
    const bool stopped = code == kUserCancel && progress->Aborted();
    // A stop code without the user's abort is reported as an error like any other non-zero code. A
    // real stop falls through and keeps the output gathered so far.
    if (code != 0 && !stopped)
        return tool->OutPut() + u'\n' + ArcErrorText(code, lib.library, lib.label);
    QString text = LoadMessage(Msg::Extracting) + kCrLf + tool->OutPut();
    if (stopped) text += kCrLf + LoadMessage(Msg::Stopped);
    return text;
}

// True means a delete command was run, even if it failed and a warning was shown. False means
// nothing was attempted.
bool NubarOperations::Delete(const QStringList& members) {
    const ArchiveTypeInfo* info = FindArchiveType(type_);
    if (!info || !info->remove) {
        Warn(LoadMessage(Msg::NoDelete));
        return false;
    }
    const bool zip7 = type_ == ArcType::Zip && settings().Use7Zip;
    auto tool = Tool();
    if (!tool) return false;
    QString library = LibraryForType(settings(), type_).library;
    if (type_ == ArcType::Zip) {
        // Without 7-Zip, changing a Zip archive is the work of a different library from the one
        // that extracts. The name used in messages and the presence and busy checks therefore
        // follow the writing side.
        library = zip7 ? QStringLiteral("7-Zip32.DLL") : ArchiverLib::Zip32J;
        if (!zip7 && tool->Zip()->ZipVersion() == 0) {
            Warn(library + LoadMessage(Msg::NotFoundSuffix));
            return false;
        }
        if (zip7 && !host_.Libraries().IsFound(ArchiverLib::SevenZip32)) {
            Warn(library + LoadMessage(Msg::NotFoundSuffix));
            return false;
        }
    } else if (!host_.Libraries().IsFound(library)) {
        Warn(library + LoadMessage(Msg::NotFoundSuffix));
        return false;
    }
    if (const QString entry = tool->Wrapper().MissingCommandEntry(); !entry.isEmpty()) {
        Warn(EntryNotFound(entry, library, u'\r'));
        return false;
    }
    if (tool->Zip() ? tool->Zip()->ZipRunning() : tool->Wrapper().Running()) {
        Warn(library + LoadMessage(Msg::Busy));
        return false;
    }
    // Members of a solid archive are compressed together, so deletion is refused here before any
    // list is written or command run.
    if (tool->SevenZip() && tool->SevenZip()->IsSolid(archive_)) {
        Warn(LoadMessage(Msg::SolidNoDelete));
        return false;
    }
    // Must outlive the Command call below, which reads the list through the path put into `line`.
    ResponseFile response;
    std::optional<QString> line;
    // Two or more names go through a response file and a single one onto the command line. An
    // empty list leaves `line` unset, which ends the call with false.
    if (members.size() > 1) {
        QStringList names;
        for (const QString& name : members) names << ArcCommand::EscapeArcName(name, type_);
        response = ResponseFile::Make(Files(), roles_.workDirectory, names.join(kCrLf),
                                      ResponseEncoding(type_, zip7));
        if (!response.IsValid()) {
            Warn(LoadMessage(Msg::ResponseFailed));
            return false;
        }
        line = ArcCommand::DeleteListLine(
            type_, zip7, QuotedArchive(),
            ArcCommand::ResponseFileArgument(type_, zip7, response.Path()));
    } else if (!members.isEmpty()) {
        line = ArcCommand::DeleteOneLine(type_, zip7, QuotedArchive(),
                                         ArcCommand::EscapeArcName(members.first(), type_));
    }
    if (!line) return false;
    tool->Command(*line, true);
    const int code = tool->ReturnCode();
    if (code == 0) {
        roles_.beep();
    } else {
        Warn(ArcErrorText(code, library, FindArchiveType(type_)->label));
    }
    return true;
}

void NubarOperations::SelfExtract() {
    const Settings& s = settings();
    auto tool = Tool();
    // Shared by the types whose own library makes the self-extracting file: it checks presence,
    // then whether the library is busy, and only then builds and runs the line.
    auto run = [&](const QString& library, const QString& label) {
        if (!host_.Libraries().IsFound(library)) {
            Warn(library + LoadMessage(Msg::NotFoundSuffix));
            return;
        }
        if (tool->Wrapper().Running()) {
            Warn(library + LoadMessage(Msg::Busy));
            return;
        }
        const auto line = ArcCommand::SfxLine(type_, QuotedArchive(), s.LzhSfxExOption, {});
        if (!line) return;
        tool->Command(*line);
        if (tool->ReturnCode() != 0) Warn(ArcErrorText(tool->ReturnCode(), library, label));
        roles_.beep();
    };
    if (type_ == ArcType::Lha) return run(ArchiverLib::UnLha32, QStringLiteral("Lzh"));
    if (type_ == ArcType::Cab) return run(ArchiverLib::Cab32, QStringLiteral("Cab"));
    if (type_ == ArcType::Bga) return run(ArchiverLib::Bga32, QStringLiteral("Bga"));
    if (type_ == ArcType::Yz1) return run(ArchiverLib::Yz1, ArcTypeName(type_));
    if (type_ == ArcType::Tar) return Warn(LoadMessage(Msg::NoTarSfx).arg(s.Title));
    // Must precede the plain Zip branch, which would otherwise take this case too. The
    // self-extractor module is looked for first, as BuildSfxFile is given its name.
    if (type_ == ArcType::Zip && s.Use7Zip) {
        if (host_.Libraries().FindProgram(s.ZipSfxExOption).isEmpty())
            return Warn(LoadMessage(Msg::SfxNeeds).arg(s.ZipSfxExOption));
        c7zip sevenZip(host_.Libraries(), &host_.Notifier());
        if (sevenZip.BuildSfxFile(Files(), s.ZipSfxExOption, archive_))
            roles_.beep();
        else
            Warn(LoadMessage(Msg::SfxFailed));
        return;
    }
    if (type_ == ArcType::Zip) {
        cZip* zip = tool->Zip();
        // Version 0 means the library is not there. Testing it first matters, because 0 is also
        // below 24 and would otherwise be reported as a version that is too old.
        if (zip->ZipVersion() == 0) return Warn(LoadMessage(Msg::SfxNoZip));
        if (zip->ZipRunning()) return Warn(ArchiverLib::Zip32J + LoadMessage(Msg::Busy));
        if (zip->ZipVersion() < 24) return Warn(LoadMessage(Msg::SfxOldZip));
        if (host_.Libraries().FindProgram(s.ZipSfxExOption).isEmpty())
            return Warn(LoadMessage(Msg::SfxZipNeeds).arg(s.ZipSfxExOption));
        // SfxLine takes the Lzh option third and the Zip module fourth; the one that does not
        // apply is left empty.
        const auto line = ArcCommand::SfxLine(type_, QuotedArchive(), {}, s.ZipSfxExOption);
        if (!line) return;
        tool->Command(*line, true);
        if (tool->ReturnCode() != 0)
            Warn(ArcErrorText(tool->ReturnCode(), ArchiverLib::Zip32J, QStringLiteral("Zip")));
        roles_.beep();
        return;
    }
    Warn(LoadMessage(Msg::NoSfx));
}

// Returns the library's own report. The return code is not examined, so a damaged archive shows
// only in that text, and an empty result means no test was run.
QString NubarOperations::Test() {
    const ArchiveTypeInfo* info = FindArchiveType(type_);
    if (!info || !info->test) {
        Warn(LoadMessage(Msg::NoTest));
        return {};
    }
    const bool zip7 = type_ == ArcType::Zip && settings().Use7Zip;
    // LibraryFound answers for the unzip libraries here, so with 7-Zip its library has to be asked
    // for by name.
    if (type_ == ArcType::Zip &&
        !(zip7 ? host_.Libraries().IsFound(ArchiverLib::SevenZip32) : LibraryFound({})))
        return {};
    auto tool = Tool();
    if (!tool || tool->Busy()) return {};
    const auto line = ArcCommand::TestLine(type_, zip7, QuotedArchive());
    if (!line) return {};
    tool->Command(*line);
    return tool->OutPut();
}

QString NubarOperations::List() {
    const ArchiveTypeInfo* info = FindArchiveType(type_);
    if (!info || !info->listText) {
        Warn(LoadMessage(Msg::NoList));
        return {};
    }
    const bool zip7 = type_ == ArcType::Zip && settings().Use7Zip;
    if (type_ == ArcType::Zip && !zip7 && !LibraryFound({})) return {};
    auto tool = Tool();
    if (!tool || tool->Busy()) return {};
    // When the time cannot be read, an invalid QDateTime is passed on and listing continues.
    const QDateTime archiveTime = ModificationTime(roles_.files, archive_).value_or(QDateTime());
    // A tool that can produce its own listing takes precedence, and no command is run then.
    if (auto own = tool->OwnListing(archive_, archiveTime)) return *own;
    const auto line = ArcCommand::ListLine(type_, zip7, QuotedArchive());
    if (!line) return {};
    tool->Command(*line);
    return tool->OutPut();
}

// True means the request was dealt with, even if packing failed; the error is then in
// putBackResult. False means the files were not taken.
bool NubarOperations::AddFiles(const QStringList& files) {
    if (files.isEmpty() || files.first().startsWith(QStringLiteral("//"))) return false;
    static const QList<ArcType> addable = {ArcType::Lha, ArcType::Zip, ArcType::Tar, ArcType::Bga,
                                           ArcType::SevenZip};
    if (!addable.contains(type_)) return false;
    auto tool = Tool();
    if (!tool) return false;
    if (tool->SevenZip() && tool->SevenZip()->IsSolid(archive_)) {
        Warn(LoadMessage(Msg::SolidNoAddFiles));
        return false;
    }
    const ArchiveLibraryName lib = LibraryForType(settings(), type_);
    if (const QString entry = tool->Wrapper().MissingCommandEntry(); !entry.isEmpty()) {
        Warn(EntryNotFound(entry, lib.library, u'\r'));
        return true;
    }
    const QString option = PackExOption(settings(), type_);
    // The folder of the first file serves for all of them, and the others contribute just their
    // file names. Callers must pass files from one folder: "/a/x" and "/a/y" become base "/a/"
    // with "x" and "y".
    const QString source = QFileInfo(files.first()).absolutePath() + u'/';
    for (const QString& file : files) {
        tool->Pack(QuotedArchive(), ArcCommand::Quote(source),
                   ArcCommand::Quote(QFileInfo(file).fileName()), 7, option);
        // Every file is a command of its own, so the first failure ends the loop, and the files
        // after it are not tried.
        if (tool->ReturnCode() != 0) {
            putBackResult = ArcErrorText(tool->ReturnCode(), lib.library, lib.label) + kCrLf +
                            tool->OutPut() + kCrLf + LoadMessage(Msg::HitAnyKey);
            break;
        }
    }
    return true;
}
