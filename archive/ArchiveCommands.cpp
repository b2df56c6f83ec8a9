/*
 * Carries out the archive commands of the file list: packing or moving files into an archive,
 * extracting, making ish files, and choosing the tools for this. A command works on the tagged
 * entries or, without tags, on the entry under the cursor, asks for its directory, runs the
 * library and shows the outcome in a result box before the list is read again. Compress, Extract
 * and MakeIsh set currentDir_ first, because AskDirectory and Pack build paths from it. Pack works
 * on a staging file and gives it the archive's name after success; a move deletes the originals
 * after that.
 */
#include "archive/ArchiveCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "archive/ArcErrorText.h"
#include "archive/ArcTool.h"
#include "archive/ArchiveClassifier.h"
#include "archive/ArchiveNotifier.h"
#include "archive/ArchiveOptions.h"
#include "archive/ArchiveProgress.h"
#include "archive/ArchiveTypes.h"
#include "archive/ArchiverCommandLines.h"
#include "archive/ArchiverLibraries.h"
#include "archive/NubarOperations.h"
#include "archive/ResponseFile.h"
#include "archive/RunTimeError.h"
#include "archive/c7zip.h"
#include "archive/cArchiverBox.h"
#include "archive/cIsh.h"
#include "archive/cIshBox.h"
#include "archive/cZip.h"
#include "boxes/cArcResult.h"
#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "config/MessageIds.h"
#include "config/Settings.h"
#include "host/BoxHost.h"
#include "host/RoleHeaders.h"
#include "platform/FileSystem.h"
#include "platform/FileTransfer.h"

namespace {

// Separates the names in a response file and the parts of a result text; Extract also searches for
// it to see whether line ends still need converting.
const QString kCrLf = QStringLiteral("\r\n");

// The library's name for messages, and for the lookup in CompressorFound. HKI has no test of its
// own but is what remains at the end, so a new packing type needs a branch here or it is reported
// under HKI's library.
QString LibraryOf(ArcType type, const Settings& s) {
    if (type == ArcType::Lha) return ArchiverLib::UnLha32;
    if (type == ArcType::Zip)
        return s.Use7Zip ? QStringLiteral("7-Zip32.DLL") : ArchiverLib::Zip32J;
    if (type == ArcType::Cab) return ArchiverLib::Cab32;
    if (type == ArcType::Tar) return ArchiverLib::Tar32;
    if (type == ArcType::Bga) return ArchiverLib::Bga32;
    if (type == ArcType::Yz1) return ArchiverLib::Yz1;
    if (type == ArcType::SevenZip) return QStringLiteral("7-zip32.DLL");
    if (type == ArcType::Rk) return ArchiverLib::Rk32;
    if (type == ArcType::Gca) return ArchiverLib::UnGCA32;
    return ArchiverLib::UnHki32;
}

// POSIX rename replaces the target in one step: readers see the old archive or the new one.
bool ReplaceFile(FileSystem& files, const QString& from, const QString& to) {
    // A rename works only within one file system, which is why Pack puts the staging file into the
    // target's own directory.
    return files.Rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
           0;
}

// Any failure of Stat counts as "not there", not just a missing file.
bool Exists(FileSystem& files, const QString& path) {
    struct stat st {};
    return files.Stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool IsDirectory(FileSystem& files, const QString& path) {
    struct stat st {};
    return files.Stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removing a work file that is not there (or cannot go) leaves nothing the user must know of.
void RemoveFile(FileSystem& files, const QString& path) {
    (void)files.Unlink(QFile::encodeName(path).constData());
}

}  // namespace

// Returned by reference, so what the Choose methods write is what later commands read.
Settings& ArchiveCommands::settings() { return host_.Box().settings(); }

FileSystem& ArchiveCommands::Files() { return roles_.files; }

QString ArchiveCommands::LoadMessage(int id, bool fullWidth) {
    return host_.Box().LoadMessage(id, fullWidth);
}

void ArchiveCommands::Warn(const QString& text) { host_.Notifier().Warning(text); }

// ---- the archiver box -----------------------------------------------------------------------

bool ArchiveCommands::CompressorFound(ArcType type, bool forBox) {
    // `forBox` is true when a type is picked in the archiver box and false just before packing. It
    // changes the wording and, for RK and GCA, the demand: the box is content with the program,
    // while packing wants the DLL as well.
    const ArchiverLibraries& libs = host_.Libraries();
    const Settings& s = settings();
    // Warns and returns false, so that `found || missing(name)` gives the answer and reports a
    // failure in one expression.
    auto missing = [&](const QString& name) {
        Warn(forBox ? name + LoadMessage(Msg::CannotCompress)
                    : name + LoadMessage(Msg::NotFoundSuffix));
        return false;
    };
    if (type == ArcType::Zip) {
        if (s.Use7Zip)
            return libs.IsFound(ArchiverLib::SevenZip32) || missing(QStringLiteral("7-zip32.DLL"));
        cZip zip(libs, &host_.Notifier());
        // The wrapper is asked instead of searching for one file, as more than one compressor
        // library can serve ZIP; version 0 counts as none.
        if (zip.ZipVersion() != 0) return true;
        Warn(forBox ? LoadMessage(Msg::ZipCompressorMissing)
                    : LoadMessage(Msg::ZipMissing) + u'\r' + LoadMessage(Msg::LmZipMissing));
        return false;
    }
    if (type == ArcType::Rk) {
        const QString rk = s.RKPath.isEmpty() ? QStringLiteral("RK.EXE") : s.RKPath;
        if (!libs.IsProgramFound(rk)) return missing(rk);
        return forBox || libs.IsFound(ArchiverLib::Rk32) || missing(QStringLiteral("Rk32.DLL "));
    }
    if (type == ArcType::Gca) {
        if (forBox)
            return libs.IsProgramFound(QStringLiteral("gcac.exe")) ||
                   missing(QStringLiteral("GCAC.EXE"));
        if (libs.IsProgramFound(QStringLiteral("gcac.exe")) && libs.IsFound(ArchiverLib::UnGCA32))
            return true;
        return missing(QStringLiteral("GCAC.EXE または UnGCA32.DLL"));
    }
    const QString library =
        type == ArcType::SevenZip ? QStringLiteral("7-zip32.DLL") : LibraryOf(type, s);
    return libs.IsFound(library) || missing(library);
}

void ArchiveCommands::ChooseArchiver() {
    cArchiverBox box(host_.Box());
    const int chosen = box.Show(settings().ArcMode);
    if (chosen < 0) return;
    // ArcMode holds a position in cArchiverBox::Types() and not an ArcType. It is stored only when
    // the compressor is found; otherwise the previous choice stays.
    if (CompressorFound(cArchiverBox::Types()[chosen], true)) settings().ArcMode = chosen;
}

void ArchiveCommands::ChooseIshTool() {
    cIshBox box(host_.Box());
    const int chosen = box.Show(settings().IshMode);
    // A negative result leaves the setting alone. Whether the chosen ish tool is present is not
    // checked here but in MakeIsh, when it is needed.
    if (chosen >= 0) settings().IshMode = std::int16_t(chosen);
}

// ---- compress -------------------------------------------------------------------------------

QString ArchiveCommands::ArchiveName(const QString& typed, ArcType type, const Settings& s) {
    // Gives the typed name the extension that fits the type and, for TAR and BGA, the compression
    // switch in the user's options. With "-z" set for TAR, "notes" and "notes.tgz" both become
    // "notes.tar.gz".
    const QFileInfo info(typed);
    const QString extension = UpperExtension(typed);
    QString wanted, suffix;
    if (type == ArcType::Tar) {
        const QString& x = s.TarPackExOption;
        if (x.contains(QStringLiteral("--bzip2=")))
            wanted = "BZ2", suffix = ".tar.bz2";
        else if (x.contains(QStringLiteral("-z")))
            wanted = "GZ", suffix = ".tar.gz";
        else if (x.contains(QStringLiteral("--xz=")))
            wanted = "XZ", suffix = ".tar.xz";
        else if (x.contains(QStringLiteral("--lzma=")))
            wanted = "LZMA", suffix = ".tar.lzma";
        else
            wanted = "TAR", suffix = ".tar";
    } else if (type == ArcType::Bga) {
        // With neither switch there is no extension to derive, so the typed name stands.
        if (s.BgaPackExOption.contains(QStringLiteral("-m1")))
            wanted = "GZA", suffix = ".GZA";
        else if (s.BgaPackExOption.contains(QStringLiteral("-m2")))
            wanted = "BZA", suffix = ".BZA";
        else
            return typed;
    } else {
        // The type's first extension of the table (LHA: "LZH").
        static const QList<ArcType> named = {ArcType::Lha, ArcType::Zip,      ArcType::Cab,
                                             ArcType::Yz1, ArcType::SevenZip, ArcType::Rk,
                                             ArcType::Gca, ArcType::Hki};
        const ArchiveTypeInfo* info = FindArchiveType(type);
        // A type outside the list, or one without an extension in the table, also keeps the typed
        // name.
        if (!named.contains(type) || !info || info->extensions.isEmpty()) return typed;
        wanted = info->extensions.first(), suffix = u'.' + wanted;
    }
    if (extension == wanted) return typed;
    const int dot = typed.lastIndexOf(u'.');
    const int slash = typed.lastIndexOf(u'/');
    // The dot counts only behind the last slash. In "v1.2/data" the dot is at 2 and the slash at
    // 4, so nothing is cut off; with neither present both are -1 and the whole name is kept as
    // well.
    const QString base = dot > slash ? typed.left(dot) : typed;
    return base + suffix;
}

QString ArchiveCommands::AskDirectory(const QString& title, const QString& treeTitle,
                                      int createPrompt) {
    // Asks until there is a directory to return: an existing one is taken at once, a missing one
    // is created after a Yes, and any other answer leads back to the question. An empty text means
    // that the command is to stop, either because nothing was entered or because creating failed.
    for (;;) {
        QString dir;
        // With SkipPath the directory tree replaces the input box. If no tree service is set, dir
        // stays empty and counts as cancelled.
        if (settings().SkipPath) {
            const auto& tree = roles_.input.services.directoryTree;
            if (tree)
                dir = tree(host_.Box(), treeTitle, LoadMessage(Msg::SpecifyDirectoryOutput),
                           currentDir_);
        } else {
            cInputBox box(host_.Box(), roles_.input);
            dir = box.Show(title, LoadMessage(Msg::SpecifyOutputOrTree), {}, 1);
        }
        dir = dir.trimmed();
        if (dir.isEmpty()) return {};
        // A relative name is meant from the directory shown in the list, not from the working
        // directory of the process.
        if (!dir.startsWith(u'/')) dir = QDir(currentDir_).absoluteFilePath(dir);
        dir = QDir::cleanPath(dir);
        if (IsDirectory(Files(), dir)) return dir;
        cMsgBox ask(host_.Box());
        if (ask.Show(LoadMessage(createPrompt), cMsgBox::YesNo) != cMsgBox::Yes) continue;
        if (!MakeDirectories(Files(), QFile::encodeName(dir))) {
            cMsgBox error(host_.Box());
            error.Show(LoadMessage(Msg::CannotFindPath), cMsgBox::Critical,
                       LoadMessage(Msg::Error));
            host_.List().ShowCommandHead(0);
            return {};
        }
        host_.List().AddPathHistory(dir);
        return dir;
    }
}

std::optional<ListItem> ArchiveCommands::CursorFile() const {
    std::optional<ListItem> entry = host_.List().CursorEntry();
    // The parent entry counts as no entry, so a command without tags cannot pack it or, in a move,
    // delete it.
    if (entry && entry->IsParent()) return std::nullopt;
    return entry;
}

QString ArchiveCommands::SingleForm(ArcType type, const ListItem& e) const {
    const Settings& s = host_.Box().settings();
    const QString n = e.PathName();
    const bool zip7 = type == ArcType::Zip && s.Use7Zip;
    if (!e.directory) return ArcCommand::EscapeArcName(n, type);
    if (type == ArcType::Lha || (type == ArcType::Zip && !zip7))
        return ArcCommand::EscapeArcName(n, type);
    if (type == ArcType::Tar) return ArcCommand::EscapeArcName(n + QStringLiteral("/*.*"), type);
    if (type == ArcType::Cab || type == ArcType::Bga)
        return ArcCommand::EscapeArcName(n + QStringLiteral("/*.*"), type);
    if (type == ArcType::Yz1)
        return ArcCommand::EscapeArcName(s.EffectiveDir ? n : n + QStringLiteral("/*.*"), type);
    if (type == ArcType::Gca)
        return ArcCommand::EscapeArcName(s.EffectiveDir ? n : n + QStringLiteral("/*"), type);
    return ArcCommand::EscapeArcName(n + QStringLiteral("/*"), type);
}

// The counterpart of SingleForm for tagged entries, which Pack writes to a response file or, for
// GCA, onto the command line. The two differ on purpose in places: YZ1 and GCA get the bare
// directory name here whatever EffectiveDir says.
QString ArchiveCommands::TaggedForm(ArcType type, const ListItem& e, int tarVersion) const {
    const Settings& s = host_.Box().settings();
    const QString n = e.PathName();
    const bool zip7 = type == ArcType::Zip && s.Use7Zip;
    if (type == ArcType::Lha || (type == ArcType::Zip && !zip7))
        return ArcCommand::EscapeArcName(n, type);
    if (type == ArcType::Tar) {
        const QString name = e.directory ? n + QStringLiteral("/*.*") : n;
        // From version 229 on the name goes to Tar32 unescaped; 228 still gets the escaped form.
        return tarVersion >= 229 ? name : ArcCommand::EscapeArcName(name, type);
    }
    if (!e.directory) return ArcCommand::EscapeArcName(n, type);
    if (type == ArcType::Cab || type == ArcType::Bga)
        return ArcCommand::EscapeArcName(n + QStringLiteral("/*.*"), type);
    if (type == ArcType::Yz1 || type == ArcType::Gca) return ArcCommand::EscapeArcName(n, type);
    // The star is added after escaping, so EscapeArcName sees just the name and its slash.
    return ArcCommand::EscapeArcName(n + u'/', type) + u'*';
}

// False also covers a type without a tool or without a test command. For a move that means the
// originals stay, since an archive that cannot be tested does not count as good.
bool ArchiveCommands::TestArchive(ArcType type, const QString& archive) {
    auto tool = ArcTool::Make(type, host_.Libraries(), &host_.Notifier(), settings());
    if (!tool) return false;
    tool->Prepare();
    const auto line = ArcCommand::TestLine(type, type == ArcType::Zip && settings().Use7Zip,
                                           ArcCommand::Quote(archive));
    if (!line) return false;
    // The compressor flag keeps its default of false, so a ZIP archive is tested by the extractor.
    tool->Command(*line);
    return tool->ReturnCode() == 0;
}

// False means that there is no result to show: a check failed, a preparation step failed or the
// password was not given. True means that `line` holds a message for the result box, which may
// also report a stop, a library error or a failed test, so it is no sign of success.
bool ArchiveCommands::Pack(ArcType type, const QString& archive, bool move, QString& line,
                           QString& output) {
    const Settings& s = settings();
    if (!CompressorFound(type, false)) return false;
    auto tool = ArcTool::Make(type, host_.Libraries(), &host_.Notifier(), s);
    if (!tool) return false;
    const QString library = LibraryOf(type, s);
    const QString entry = tool->Zip() ? QString() : tool->Wrapper().MissingCommandEntry();
    if (!entry.isEmpty()) {
        Warn(RunTimeError::EntryNotFound([this](int id) { return LoadMessage(id); }, entry, library,
                                         u'\r'));
        return false;
    }
    // For ZIP the general Busy() asks the extractor, but packing needs the compressor, hence the
    // separate query.
    const bool busy = tool->Zip() ? tool->Zip()->ZipRunning() : tool->Wrapper().Running();
    if (busy) {
        Warn(library + LoadMessage(Msg::Busy));
        return false;
    }
    const bool exists = Exists(Files(), archive);
    // Version and sub-version are joined into one number: 9200 with 1 gives 9200001 and is refused
    // for a solid archive, while 9200 with 2 gives 9200002 and passes. SevenZip() is null for
    // other types, so the type test has to come first.
    if (type == ArcType::SevenZip && exists && tool->SevenZip()->IsSolid(archive) &&
        tool->Wrapper().Version() * 1000 + tool->SevenZip()->SubVersion() < 9200002) {
        Warn(LoadMessage(Msg::SolidNoAddAnything));
        return false;
    }
    if (type == ArcType::Gca && exists) {
        Warn(LoadMessage(Msg::GcaNoAdd));
        return false;
    }
    tool->Prepare();
    const auto cursor = CursorFile();
    const QList<ListItem> tagged = host_.List().TaggedEntries();
    // `tagged` is kept apart from `entries` because its being empty later selects the single form
    // without a response file.
    QList<ListItem> entries = tagged;
    if (entries.isEmpty() && cursor) entries << *cursor;
    if (entries.isEmpty()) return false;
    // A move takes the plain ZIP switches, in step with zip7 being false for a move below;
    // Compress turns a ZIP move away when Use7Zip is set.
    QString option = move && type == ArcType::Zip ? s.ZipPackExOption : PackExOption(s, type);
    // Our libraries have no password dialog of their own: an encryption switch without a
    // password asks here, and the password goes to the library with the switch.
    const bool zip7 = type == ArcType::Zip && s.Use7Zip && !move;
    if (HasSwitchWord(option, BarePasswordSwitch(type, zip7))) {
        QString password = host_.AskPassword();
        if (password.isEmpty()) return false;
        if (password.contains(u'"')) {
            password.fill(u'\0');
            Warn(LoadMessage(Msg::PasswordQuote));
            return false;
        }
        option = WithPackPassword(option, type, zip7, password);
        password.fill(u'\0');
    }
    // Placed here, it overwrites the option text, which may now contain the password, on each way
    // out that follows. It refers to `option`, which is declared earlier and so still exists when
    // the guard runs.
    const auto clearOption = qScopeGuard([&option] { option.fill(u'\0'); });
    const QString source = ArcCommand::Quote(currentDir_ + u'/');

    // The archive is built under a name of its own beside the target and takes the target's
    // name only when complete: an old archive stays as it was until then.
    const QFileInfo target(archive);
    // The process id keeps two running instances apart, and the target's name at the end keeps its
    // extension: for "/out/a.LZH" and process 4711 the name ends in "-4711-a.LZH".
    const QString staging = target.absolutePath() + QStringLiteral("/~tarvik-") +
                            QString::number(::getpid()) + u'-' + target.fileName();
    // A file left over under the same name would otherwise be taken for an archive to add to.
    RemoveFile(Files(), staging);
    // The new files are added to a copy of the existing archive. For a new archive no staging file
    // exists yet, and the library creates it.
    if (exists &&
        !CopyEntry(Files(), QFile::encodeName(archive), QFile::encodeName(staging), false)) {
        Warn(archive + u'\n' + LoadMessage(Msg::CompressStopped));
        return false;
    }
    ArchiveProgress progress(host_.Box(), roles_,
                             LoadMessage(move ? Msg::CompressMoveTitle : Msg::CompressFilesTitle) +
                                 QStringLiteral(" ") + archive);
    int code = 0;
    const int tarVersion = tool->Wrapper().Version();
    QString list;
    // Declared outside the branch so that the object lives until tool->Pack has run, since `list`
    // refers to its path.
    ResponseFile response;
    if (tagged.isEmpty()) {
        list = SingleForm(type, entries.first());
    } else {
        QStringList forms;
        for (const auto& e : entries) forms << TaggedForm(type, e, tarVersion);
        if (type == ArcType::Gca) {
            // GCA takes the names on the command line and gets no response file.
            list = forms.join(u' ');
        } else {
            // The encoding follows the library that reads the file: LHA gets UTF-16, 7-zip32 gets
            // UTF-8, also when it handles ZIP, and the others get SystemLines.
            const auto encoding =
                type == ArcType::Lha ? ResponseFile::Encoding::Utf16
                : (type == ArcType::SevenZip || (type == ArcType::Zip && s.Use7Zip))
                    ? ResponseFile::Encoding::Utf8
                    : ResponseFile::Encoding::SystemLines;
            response =
                ResponseFile::Make(Files(), roles_.workDirectory, forms.join(kCrLf), encoding);
            if (!response.IsValid()) {
                RemoveFile(Files(), staging);
                Warn(LoadMessage(Msg::ResponseFailed));
                return false;
            }
            list = ArcCommand::ResponseFileArgument(type, type == ArcType::Zip && s.Use7Zip,
                                                    response.Path());
        }
    }
    {
        // The inner block ends the watch with the run, so it does not cover the test and the
        // rename below.
        const StopWatchScope watch(tool->Wrapper(), progress.StopFlag());
        progress.Step([&] {
            tool->Pack(ArcCommand::Quote(staging), source, list, 7, option);
            code = tool->ReturnCode();
            output = tool->OutPut();
        });
    }
    progress.SetProgress(1, 1);
    const ArchiveTypeInfo* info = FindArchiveType(type);
    // Tested before the return code, because a stopped run may also leave an error code and the
    // user should read that it was stopped.
    if (progress.Aborted()) {
        RemoveFile(Files(), staging);
        line = LoadMessage(Msg::CompressStopped);
        return true;
    }
    if (code != 0) {
        RemoveFile(Files(), staging);
        line = ArcErrorText(code, library, info ? info->label : QString());
        return true;
    }
    // The staging file is what gets tested, before it takes the archive's name: if the test fails,
    // the old archive and the originals are both untouched.
    if (move && !TestArchive(type, staging)) {
        RemoveFile(Files(), staging);
        line = LoadMessage(Msg::TestFailed);
        return true;
    }
    // This must come before the originals are removed. When the rename fails, the method returns
    // with the staging file gone and the originals still there.
    if (!ReplaceFile(Files(), staging, archive)) {
        RemoveFile(Files(), staging);
        line = archive + u'\n' + LoadMessage(Msg::CompressStopped);
        return true;
    }
    if (move) {
        // Only now that the archive is in place and tested good do the originals go.
        for (const auto& e : entries) {
            // What cannot be removed stays where it was, as well as in the archive.
            (void)RemoveTree(Files(), QFile::encodeName(currentDir_ + u'/' + e.PathName()));
        }
    }
    roles_.beep();
    line = LoadMessage(move ? Msg::CompressingMoving : Msg::Compressing);
    return true;
}

void ArchiveCommands::Compress(bool move) {
    Settings& s = settings();
    // Set before AskDirectory and Pack, which resolve relative names and find the source files
    // through it.
    currentDir_ = host_.List().CurrentDirectory();
    const auto cursor = CursorFile();
    const QList<ListItem> tagged = host_.List().TaggedEntries();
    if (!cursor && tagged.isEmpty()) return;
    // ArcMode is used as an index into Types() just below, so a value outside 0 to 9 has to stop
    // here.
    if (s.ArcMode < 0 || s.ArcMode > 9) {
        Warn(LoadMessage(Msg::NoCompressType));
        return;
    }
    const ArcType type = cArchiverBox::Types()[s.ArcMode];
    if (move && type == ArcType::Zip && s.Use7Zip) return Warn(LoadMessage(Msg::NoMove7Zip));
    // Of the types that can be packed, LHA, ZIP and HKI are let through, in line with the tools
    // that have a Move; BGA's tool has one too but is turned away here.
    if (move && type != ArcType::Lha && type != ArcType::Zip && type != ArcType::Hki)
        return Warn(LoadMessage(Msg::NoMoveType));
    // Without tags the check at the top has made sure that there is a cursor entry, so it can be
    // dereferenced here and for the suggested name.
    const QString subject =
        !tagged.isEmpty()
            ? LoadMessage(Msg::TagFiles)
            : cursor->PathName() + (cursor->directory ? QStringLiteral("/") : QString());
    const QString title =
        LoadMessage(move ? Msg::CompressMoveTitle : Msg::CompressFilesTitle, true) +
        QStringLiteral("  ") + ArcTypeName(type) + QStringLiteral("  [") + subject + u']';
    cInputBox nameBox(host_.Box(), roles_.input);
    const QString typed = nameBox
                              .Show(title, LoadMessage(Msg::SpecifyCompressionFiles),
                                    tagged.isEmpty() && !move ? cursor->PathName() : QString(), 4)
                              .trimmed();
    if (typed.isEmpty()) return;
    const QString outDir = AskDirectory(title, title, Msg::MakeOutputDirectoryQuestion);
    if (outDir.isEmpty()) return;
    // Just the last part of the typed name is used: "sub/a" for LHA gives "a.LZH" in outDir, and
    // "sub" is dropped.
    const QString archive = outDir + u'/' + QFileInfo(ArchiveName(typed, type, s)).fileName();
    if (type == ArcType::Cab && Exists(Files(), archive)) {
        MsgRequest ask;
        ask.text = LoadMessage(Msg::CabExists) + u'\r' + LoadMessage(Msg::CabRecreate);
        ask.caption = LoadMessage(Msg::CabTitle);
        ask.icon = MsgIcon::Warning;
        ask.buttons = MsgButtons::YesNo;
        ask.defaultButton = 1;
        if (roles_.dialogs.MessageBox(ask) != MsgAnswer::Yes) return;
        // With the old cabinet gone, Pack finds no existing archive and builds a new one instead
        // of adding to a copy.
        RemoveFile(Files(), archive);
    }
    host_.List().ShowStatus(LoadMessage(move ? Msg::CompressingMoving : Msg::Compressing));
    QString line, output;
    const bool ran = Pack(type, archive, move, line, output);
    host_.List().ShowStatus({});
    // Without a run there is neither a result box nor a new reading of the list; the status text
    // has been cleared before this in both cases.
    if (!ran) return;
    cArcResult result(host_.Box());
    result.Show(line + kCrLf + output + kCrLf + LoadMessage(Msg::HitAnyKey));
    host_.List().Reread(true);
}

// ---- extract --------------------------------------------------------------------------------

void ArchiveCommands::Extract() {
    currentDir_ = host_.List().CurrentDirectory();
    const auto cursor = CursorFile();
    QList<ListItem> tagged = host_.List().TaggedEntries();
    if (!cursor && tagged.isEmpty()) return;
    // A directory under the cursor ends the command, while tagged directories are skipped one by
    // one in the loop.
    if (tagged.isEmpty() && cursor->directory) return;
    const QString title = tagged.isEmpty() ? cursor->PathName() + QStringLiteral("   [") +
                                                 LoadMessage(Msg::ExtractTitle, true) + u']'
                                           : LoadMessage(Msg::TagFiles) + QStringLiteral("  [") +
                                                 LoadMessage(Msg::ExtractTitle, true) + u']';
    const QString dest = AskDirectory(title, LoadMessage(Msg::ExtractTitle, true),
                                      Msg::MakeExtractDirectoryQuestion);
    if (dest.isEmpty()) return;
    QList<ListItem> files = tagged;
    if (files.isEmpty()) files << *cursor;
    QString result;
    {
        // The progress window goes before the result box is shown, not over it.
        ArchiveProgress progress(host_.Box(), roles_,
                                 LoadMessage(Msg::ExtractTitle) + QStringLiteral(" ") + dest);
        for (const auto& file : files) {
            // After a stop the loop still goes through the remaining files but does nothing with
            // them; the texts gathered so far are shown.
            if (file.directory || progress.Aborted()) continue;
            const QString path = currentDir_ + u'/' + file.PathName();
            // A new classifier per file is necessary, as it would give the first file's type for
            // all the others.
            ArchiveClassifier classifier(host_.Libraries(), {settings().Use7Zip, settings().RKPath});
            NubarOperations ops(host_, roles_, path, classifier.GetArchiveType(path), currentDir_);
            ops.progress = &progress;
            const QString text = ops.ExtractFile(dest, nullptr);
            // A text of 32768 characters or more is left out of the box as a whole; the extraction
            // itself has been done by then.
            if (text.size() < 32768) result += text;
        }
    }
    // Converted only if there is no CR LF at all, since replacing the line feed of an existing
    // pair would give CR CR LF.
    if (!result.contains(kCrLf) && result.contains(u'\n')) result.replace(u'\n', kCrLf);
    if (!result.isEmpty()) {
        roles_.beep();
        cArcResult box(host_.Box());
        box.Show(result + kCrLf + LoadMessage(Msg::HitAnyKey));
    }
    // Done even when there was no text to show, as files may have been written into the listed
    // directory.
    host_.List().Reread(true);
}

// ---- ish ------------------------------------------------------------------------------------

void ArchiveCommands::MakeIsh() {
    currentDir_ = host_.List().CurrentDirectory();
    const auto cursor = CursorFile();
    const QList<ListItem> tagged = host_.List().TaggedEntries();
    if (!cursor && tagged.isEmpty()) return;
    if (tagged.isEmpty() && cursor->directory) return;
    const QString subject = tagged.isEmpty() ? cursor->PathName() : LoadMessage(Msg::TagFiles);
    const QString dir = AskDirectory(
        LoadMessage(Msg::CreateIshFiles, true) + QStringLiteral("  [") + subject + u']',
        LoadMessage(Msg::CreateIshFiles, true), Msg::MakeOutputDirectoryQuestion);
    if (dir.isEmpty()) return;
    const int mode = settings().IshMode;
    // The set is checked before cIsh is created, with the same mode number. For the constructor
    // that number is reduced to two kinds: 1 stays 1 and anything else becomes 0.
    if (!cIsh::SetFound(host_.Libraries(), mode))
        return Warn(cIsh::SetName(mode) + LoadMessage(Msg::NotFoundSuffix));
    cIsh ish(host_.Libraries(), mode == 1 ? 1 : 0);
    if (ish.Running()) return Warn(cIsh::SetName(mode) + LoadMessage(Msg::Busy));
    QList<ListItem> files = tagged;
    if (files.isEmpty()) files << *cursor;
    for (const auto& file : files) {
        const QString path = currentDir_ + u'/' + file.PathName();
        if (ish.ArchiveDLL == 0) {
            // This library is told the output directory by a switch.
            ish.SetCommandLine(settings().IshOption + QStringLiteral(" /F=") + dir +
                               QStringLiteral("/ ") + path);
        } else {
            // Here the command line names no output directory, so the working directory is
            // switched to it for the run. That setting belongs to the whole process and is put
            // back at once, before the return code is examined.
            const QString before = QDir::currentPath();
            QDir::setCurrent(dir);
            ish.SetCommandLine(settings().AishOption + QStringLiteral(" \"") + path + u'"');
            QDir::setCurrent(before);
        }
        // The first failure ends the loop and leaves the remaining files undone. The box below
        // then shows what the wrapper holds after the last file that ran.
        if (ish.ReturnCode() != 0) break;
    }
    if (!tagged.isEmpty()) roles_.beep();
    cArcResult box(host_.Box());
    box.Show(ish.OutPut() + kCrLf + LoadMessage(Msg::HitAnyKey) + kCrLf);
    host_.List().Reread(true);
}
