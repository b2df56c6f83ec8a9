/*
 * Carries out the file list's copy, move, delete, rename, attribute, time stamp, volume name and
 * letter case commands. A command on entries takes them from Targets, asks its questions through
 * the prompts and then works through cFileOperation or the system services. Listed names travel as
 * their native bytes, and decoded text serves for showing and editing. Copies and moves meet in
 * RunTransfer, where the nested Answers object relays the engine's events to the user and
 * AbortFlag carries Esc. Commands that get as far as changing something reread the list at the
 * end, so that it matches the disk.
 */
#include "commands/FileCommands.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "commands/cFileOperation.h"
#include "config/InputMode.h"
#include "config/MessageIds.h"
#include "config/Settings.h"
#include "grid/TimeStampEditor.h"
#include "platform/FileTimes.h"
#include "platform/FileTransfer.h"
#include "platform/NativePath.h"

namespace {

// Input mode held for the length of a transfer; RunTransfer puts the former mode back.
constexpr int kTransferMode = InputMode::Busy;

// Message ids of the command heads and titles.
enum : int {
    kHeadCopy = 1005,
    kHeadMove = 1006,
    kHeadDelete = 1007,
    kHeadRename = 1008,
    kHeadAttributes = 1009,
    kSearching = 1012,
    kAttributeTitle = 1017,
    kCopyTitle = 1018,
    kDeleteTitle = 1019,
    kMoveTitle = 1029,
    kRenameTitle = 1030,
    kTimeStampTitle = 1054,
    kVolumeTitle = 1055,
    kTagFiles = 1138,
    kVolumePrompt = 1140,
    kCopyTreePrompt = 1143,
    kCopyPrompt = 1144,
    kDeletePrompt = 1145,
    kMoveTreePrompt = 1153,
    kMovePrompt = 1154,
    kNewNamePrompt = 1155,
    kErrorTitle = 1164,
    kDeleting = 1167,
};

// Box styles and the one answer code tested here: whatever is not kYes is taken as a refusal.
constexpr int kYesNo = 4;
constexpr int kCritical = 16;
constexpr int kYes = 6;

// A path that cannot be looked up counts as no directory, which makes Transfer offer to create it.
bool IsDirectory(FileSystem& fs, const QString& path) {
    struct stat st;
    return fs.Stat(EncodePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileCommands::FileCommands(ProgramSettings& settings, ProgramFileList& list,
                           ProgramPrompts& prompts, ProgramWork& work, FileSystem& fs)
    : settings_(settings), list_(list), prompts_(prompts), work_(work), fs_(fs) {}

bool FileCommands::Japanese() const { return settings_.CurrentSettings().Japanese; }

// Builds a box title such as "Copy  [docs/]" from the message "Copy" and the subject "docs/".
QString FileCommands::Title(int messageId, const QString& subject) const {
    return settings_.LoadMessage(messageId, true) + QStringLiteral("  [") + subject +
           QStringLiteral("]");
}

// Names what a command is about to work on: a general text once anything is tagged, otherwise the
// cursor name. It does not exclude "..", so its result is shown only where Targets has returned
// something.
QString FileCommands::Subject(bool slashForDirectory) const {
    if (!list_.TaggedEntries().isEmpty()) return settings_.LoadMessage(kTagFiles);
    auto cursor = list_.CursorEntry();
    if (!cursor) return {};
    return cursor->name +
           (slashForDirectory && cursor->directory ? QStringLiteral("/") : QString());
}

// Tagged entries take precedence over the cursor entry, and ".." under the cursor is never a
// target. An empty result means there is nothing to do. The items are copies, so a command can
// loop over them whatever happens to the list.
QList<ListItem> FileCommands::Targets() const {
    QList<ListItem> tagged = list_.TaggedEntries();
    if (!tagged.isEmpty()) return tagged;
    auto cursor = list_.CursorEntry();
    if (!cursor || cursor->name == QLatin1String("..")) return {};
    return {*cursor};
}

// Joins bytes rather than text, so a name that is not valid UTF-8 reaches the disk unchanged.
QByteArray FileCommands::PathOf(const ListItem& item) const {
    QByteArray dir = EncodePath(list_.CurrentDirectory());
    // The root already ends in a slash: "/" and "etc" give "/etc", while "/home" and "u" need one
    // added.
    if (!dir.endsWith('/')) dir += '/';
    return dir + item.native;
}

// Runs the step until it succeeds or the user's answer settles the matter; an empty result from
// Settled means another try. The step may therefore run several times and must be repeatable.
// Callers that loop over entries mostly take false as the end of the whole command.
bool FileCommands::WithRetry(const std::function<Result<void>()>& step) {
    for (;;) {
        Result<void> done = step();
        if (done) return true;
        if (auto settled = Settled(prompts_.ErrorPrompt(done.error().message))) return *settled;
    }
}

// Copy (C) and move (M).
void FileCommands::Transfer(bool moving) {
    if (list_.ListEmpty()) return;
    // From here on each way out has to clear the head again with 0.
    list_.ShowCommandHead(moving ? kHeadMove : kHeadCopy);
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) {
        list_.ShowCommandHead(0);
        return;
    }
    const QString subject = Subject(true);
    const QString current = list_.CurrentDirectory();
    const bool japanese = Japanese();

    QString destination;
    // Asks until the destination is an existing directory or has just been made. An empty answer
    // ends the command; an unusable path or a refusal to create the directory asks again.
    for (;;) {
        // SkipPath chooses the directory tree instead of a typed path.
        if (settings_.CurrentSettings().SkipPath)
            destination = prompts_.DirectoryTree(
                settings_.LoadMessage(moving ? kMoveTitle : kCopyTitle, true),
                settings_.LoadMessage(moving ? kMoveTreePrompt : kCopyTreePrompt), current);
        else
            destination = prompts_.InputBox(
                Title(moving ? kMoveTitle : kCopyTitle, subject),
                settings_.LoadMessage(moving ? kMovePrompt : kCopyPrompt), QString(), 1);
        destination = destination.trimmed();
        if (destination.isEmpty()) {
            list_.ShowCommandHead(0);
            return;
        }
        // Drive letters and "~" as everywhere else a path is typed.
        destination = list_.ResolveTypedPath(destination);
        if (destination.isEmpty()) continue;  // a drive that does not exist: asked again
        destination = QDir::cleanPath(destination);
        // A tree into itself is refused before anything, the destination included, is made.
        for (const ListItem& item : items) {
            // All items are checked before the first is touched, so one refused item stops the
            // command with nothing copied or moved.
            if (auto refusal = cFileOperation::CheckDestination(
                    fs_, PathOf(item), EncodePath(destination), moving, japanese)) {
                prompts_.MsgBox(*refusal, kCritical, settings_.LoadMessage(kErrorTitle, true));
                list_.ShowCommandHead(0);
                return;
            }
        }
        // An existing directory needs no question and leaves the loop before the AddPathHistory
        // call below.
        if (IsDirectory(fs_, destination)) break;
        QString ask = settings_.LoadMessage(moving ? Msg::MakeMoveDirectoryQuestion
                                                   : Msg::MakeCopyDirectoryQuestion);
        if (prompts_.MsgBox(ask, kYesNo, QString()) != kYes) continue;
        if (!MakeDirectories(fs_, EncodePath(destination))) {
            prompts_.MsgBox(settings_.LoadMessage(Msg::CannotFindPath), kCritical,
                            settings_.LoadMessage(kErrorTitle, true));
            list_.ShowCommandHead(0);
            return;
        }
        list_.AddPathHistory(destination);
        break;
    }

    QList<QByteArray> sources;
    for (const ListItem& item : items) sources.append(PathOf(item));
    RunTransfer(sources, EncodePath(destination), moving);
    // Done whatever RunTransfer returned, because a stopped transfer may already have changed some
    // entries.
    list_.Reread(true);
    list_.ShowCommandHead(0);
}

// The entry point for paths given by the caller. Unlike Transfer it neither asks for the
// destination nor creates it. No sources counts as done; a refused source returns false before
// anything is transferred.
bool FileCommands::TransferPaths(const QStringList& sources, const QString& destination,
                                 bool moving) {
    if (sources.isEmpty()) return true;
    const QByteArray dest = EncodePath(destination);
    for (const QString& source : sources) {
        if (auto refusal = cFileOperation::CheckDestination(fs_, EncodePath(source), dest, moving,
                                                            Japanese())) {
            prompts_.MsgBox(*refusal, kCritical, settings_.LoadMessage(kErrorTitle, true));
            return false;
        }
    }
    QList<QByteArray> native;
    for (const QString& source : sources) native.append(EncodePath(source));
    const bool done = RunTransfer(native, dest, moving);
    list_.Reread(true);
    return done;
}

// Sets up the input mode, status line and Esc watch, runs the engine over the sources and then
// takes the setup down again. The result is false when a source did not complete, and the sources
// after it are not started.
bool FileCommands::RunTransfer(const QList<QByteArray>& sources, const QByteArray& destination,
                               bool moving) {
    const int previousMode = work_.SwapInputMode(kTransferMode);
    list_.ShowStatus(settings_.LoadMessage(kSearching));
    // Cleared before the watch begins, so an Esc left from an earlier transfer cannot cancel this
    // one.
    AbortFlag = false;
    work_.WatchEsc(&AbortFlag);
    bool done = true;
    {
        // Declared before the operation, which holds a pointer to it, so it is destroyed after the
        // operation. The scope ends both before the Esc watch is taken down.
        Answers answers(*this, moving);
        cFileOperation operation(fs_, &answers);
        operation.Japanese = Japanese();
        for (const QByteArray& source : sources) {
            done = moving ? operation.MoveFiles(source, destination)
                          : operation.CopyFiles(source, destination);
            if (!done) break;
        }
    }
    work_.WatchEsc(nullptr);
    list_.ShowStatus(QString());
    work_.SwapInputMode(previousMode);
    return done;
}

void FileCommands::Answers::ShowWorking(const QString& fileName) {
    const QString text =
        owner_.settings_.LoadMessage(moving_ ? Msg::MovingFiles : Msg::CopyingFiles);
    owner_.list_.ShowStatus(text + fileName);
}

// This is where Esc or a closing program takes effect, so a transfer stops between files. The test
// stands before the time check; otherwise a cancel could be passed over while the status line is
// being held back.
void FileCommands::Answers::CopyFileStart(const QString& fileName, bool& cancel) {
    if (owner_.AbortFlag || owner_.work_.Closing()) {
        cancel = true;
        return;
    }
    constexpr qint64 kStatusIntervalMs = 80;
    // Limits status updates to one per 80 ms, counted from the last one shown: files starting at
    // 0, 30 and 90 ms show the first and the third name.
    if (sinceShown_.isValid() && sinceShown_.elapsed() < kStatusIntervalMs) return;
    sinceShown_.start();
    ShowWorking(fileName);
}

// Translates the answer of the overwrite box into an engine action. askAgain is cleared for 11,
// 12, 3 and 4 and stays as it came for 1 and 2, which decide this one file.
void FileCommands::Answers::SameFile(const QString& fileName, int& action, bool& askAgain,
                                     bool isItself) {
    (void)isItself;  // the engine refuses to overwrite it whatever is answered
    ShowWorking(fileName);
    switch (owner_.prompts_.AskOverwrite(moving_)) {
        case 1:
            action = cFileOperation::OnlyIfNewer;
            break;
        case 11:
            action = cFileOperation::OnlyIfNewer;
            askAgain = false;
            break;
        case 2:
            action = cFileOperation::Overwrite;
            break;
        case 12:
            action = cFileOperation::Overwrite;
            askAgain = false;
            break;
        case 3:
            action = cFileOperation::GiveNewName;
            askAgain = false;
            break;
        case 4:
            action = cFileOperation::Skip;
            askAgain = false;
            break;
        // Answer 0 and any unknown code stop the transfer, the outcome that overwrites nothing.
        default:
            action = cFileOperation::Stop;
            break;
    }
}

// An empty answer sets cancel and leaves the name as it was; otherwise the answer replaces it
// without a check here.
void FileCommands::Answers::Rename(QString& name, bool& cancel) {
    ShowWorking(name);
    QString answer =
        owner_.prompts_.InputBox(QString(), owner_.settings_.LoadMessage(kNewNamePrompt), name, 4);
    if (answer.isEmpty())
        cancel = true;
    else
        name = answer;
}

// Puts the cause on a second line below the engine's text; the delete command's own handler shows
// the text alone.
FileErrorAnswer FileCommands::Answers::FileError(const QString& text, const Error& cause) {
    return owner_.prompts_.ErrorPrompt(text + QLatin1Char('\n') + cause.message);
}

void FileCommands::Answers::Refused(const QString& message) {
    owner_.prompts_.MsgBox(message, kCritical, owner_.settings_.LoadMessage(kErrorTitle, true));
}

void FileCommands::Answers::RunLong(const std::function<void()>& work) {
    owner_.work_.RunLong(work);
}

void FileCommands::Answers::DoEvents() { owner_.work_.DoEvents(); }

// Delete (D).
void FileCommands::DeleteCommand() {
    if (list_.ListEmpty()) return;
    list_.ShowCommandHead(kHeadDelete);
    // Handed to both delete questions to disable Enter, so that with EffectiveReturn set the key
    // cannot confirm a deletion.
    const bool enterOff = settings_.CurrentSettings().EffectiveReturn;
    const QList<ListItem> items = Targets();
    // One question covers all the targets; each directory among them is then confirmed once more
    // below.
    if (!items.isEmpty() && prompts_.MsgBox(settings_.LoadMessage(kDeletePrompt), kYesNo,
                                            Title(kDeleteTitle, Subject(true)), enterOff) == kYes) {
        QList<QByteArray> accepted;
        for (const ListItem& item : items) {
            list_.ShowStatus(settings_.LoadMessage(kDeleting) + item.name);
            // A refusal leaves out this directory only. With a.txt, docs and src tagged and No
            // given for docs, a.txt and src are still deleted.
            if (item.directory && prompts_.MsgBox(settings_.LoadMessage(Msg::DirectorySureDelete),
                                                  kYesNo, QString(), enterOff) != kYes)
                continue;
            accepted << PathOf(item);
        }
        // When every directory was refused and no file is left, the engine is not started, but the
        // beep and the reread still follow.
        if (!accepted.isEmpty()) {
            // Handles just errors and background work, since a deletion has no overwrite or
            // new-name questions to relay.
            struct Answers : FileOperationEvents {
                ProgramPrompts& prompts;
                ProgramWork& work;
                Answers(ProgramPrompts& p, ProgramWork& w) : prompts(p), work(w) {}
                FileErrorAnswer FileError(const QString& text, const Error&) override {
                    return prompts.ErrorPrompt(text);
                }
                void RunLong(const std::function<void()>& job) override { work.RunLong(job); }
                void DoEvents() override { work.DoEvents(); }
            } answers(prompts_, work_);
            cFileOperation operation(fs_, &answers);
            operation.Japanese = Japanese();
            operation.trash = work_.UserTrash();
            // UseTrash decides between the trash and outright deletion through FOF_ALLOWUNDO.
            // Confirmation by the engine is off both ways, because the questions have been asked
            // above.
            operation.flags =
                settings_.CurrentSettings().UseTrash
                    ? cFileOperation::FOF_ALLOWUNDO | cFileOperation::FOF_NOCONFIRMATION
                    : cFileOperation::FOF_NOCONFIRMATION;
            operation.Delete(accepted);
        }
        list_.ShowStatus(QString());
        work_.Beep();
        list_.Reread(true);
    }
    list_.ShowCommandHead(0);
}

// Rename (N).
void FileCommands::RenameCommand() {
    if (list_.ListEmpty()) return;
    list_.ShowCommandHead(kHeadRename);
    const QList<ListItem> tagged = list_.TaggedEntries();
    QList<ListItem> items = Targets();
    const QString subject = Subject(true);
    cFileOperation operation(fs_);
    bool renamed = false;
    for (const ListItem& item : items) {
        // Edited in the form that keeps bytes that are not UTF-8, so an edit leaves them be.
        const QString old = DecodePath(item.native);
        QString answer = prompts_.InputBox(Title(kRenameTitle, subject),
                                           settings_.LoadMessage(kNewNamePrompt), old, 2);
        // An empty answer ends the command for the remaining entries too; those already renamed
        // keep their new names.
        if (answer.isEmpty()) break;
        // Set even when the name turns out unchanged: it records that a box was answered, which
        // the reread below depends on.
        renamed = true;
        const QByteArray newName = EncodePath(answer);
        if (newName == item.native) continue;
        // A name refused here fails again on every retry, as the answer is not asked for anew, so
        // the way out is another answer in the error prompt.
        bool goOn = WithRetry([&]() -> Result<void> {
            // The answer is a name in this directory, not a path elsewhere.
            if (newName.contains('/') || newName == "." || newName == "..")
                return Error{DisplayPath(answer) + QStringLiteral(": ") + SystemErrorText(EINVAL),
                             EINVAL};
            QByteArray dir = PathOf(item);
            // Cutting the old name off the full path leaves the directory with its slash:
            // "/home/u/old.txt" less 7 bytes is "/home/u/".
            dir.chop(item.native.size());
            if (operation.Rename(PathOf(item), dir + newName)) return {};
            return operation.LastError();
        });
        if (!goOn) break;
    }
    // The reread is left out in one case only: entries are tagged and the first box was given no
    // name.
    if (renamed || tagged.isEmpty()) list_.Reread(true);
    list_.ShowCommandHead(0);
}

// Collects the letters into bits regardless of case, order and repetition: "r-a" gives 1 + 32 =
// 33. Dashes and letters other than R, H, S and A add nothing.
unsigned FileCommands::AttributeBits(const QString& answer) {
    unsigned bits = 0;
    for (QChar c : answer) {
        switch (c.toUpper().unicode()) {
            case 'R':
                bits |= 1;
                break;
            case 'H':
                bits |= 2;
                break;
            case 'S':
                bits |= 4;
                break;
            case 'A':
                bits |= 32;
                break;
        }
    }
    return bits;
}

// Attributes (A).
void FileCommands::AttributeCommand() {
    if (list_.ListEmpty()) return;
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) return;
    list_.ShowCommandHead(kHeadAttributes);
    // The box starts from the first entry's attributes, and its answer is then applied to every
    // target, replacing what the others had.
    const QString answer =
        prompts_.AttrBox(Title(kAttributeTitle, Subject(false)), items.first().attributes);
    // Only an empty text means no change. A text of dashes is an answer too: it gives 0 and clears
    // all four attributes.
    if (!answer.isEmpty()) {
        const unsigned bits = AttributeBits(answer);
        for (const ListItem& item : items) {
            if (!WithRetry([&] { return work_.SetAttributes(PathOf(item), bits); })) break;
        }
    }
    list_.ShowCommandHead(0);
    list_.Reread(true);
}

// Time stamps (Ctrl+T).
void FileCommands::TimeStampCommand() {
    if (list_.ListEmpty()) return;
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) return;
    // The first entry's times stand for all targets as the dialog's starting values.
    auto sample = ReadFileTimes(fs_, PathOf(items.first()));
    if (!sample) {
        // The answer is not used: without starting times the command ends here, whichever button
        // was pressed.
        prompts_.ErrorPrompt(sample.error().message);
        return;
    }
    auto editor = prompts_.CreateTimeStampEditor();
    if (!editor) return;
    editor->Japanese = Japanese();
    editor->CreateTimeSettable = CanSetCreationTime();
    // Not every file has a known creation time; an invalid QDateTime then stands for none.
    editor->CreateTime = sample->creation ? sample->creation->ToLocal() : QDateTime();
    editor->WriteTime = sample->write.ToLocal();
    editor->AccessTime = sample->access.ToLocal();
    editor->Show(Title(kTimeStampTitle, Subject(false)));
    if (!editor->Result) return;
    // The dialog works in whole seconds: a time left as it was keeps its fraction.
    auto stamp = [](const QDateTime& chosen, const FileStamp& before) {
        FileStamp s = FileStamp::FromLocal(chosen);
        // With 100 s and 250 ns before, choosing second 100 returns the old stamp with its 250 ns,
        // while choosing 101 gives 101 s and 0 ns.
        if (s.sec == before.sec) return before;
        return FileStamp{s.sec, 0};
    };
    const FileStamp write = stamp(editor->WriteTime, sample->write);
    const FileStamp access = stamp(editor->AccessTime, sample->access);
    // All targets receive the same two stamps, so a time left alone in the dialog gives the others
    // the first entry's time, fraction included.
    for (const ListItem& item : items) {
        if (!WithRetry([&] { return WriteFileTimes(fs_, PathOf(item), write, access); })) break;
    }
    list_.Reread(true);
}

// Volume name (Ctrl+V).
void FileCommands::VolumeNameCommand() {
    const QString dir = list_.CurrentDirectory();
    bool cancelled = false;
    const QString answer = prompts_.InputBox(settings_.LoadMessage(kVolumeTitle, true),
                                             settings_.LoadMessage(kVolumePrompt),
                                             work_.VolumeLabel(dir), 4, &cancelled);
    // Tests the flag and not the text, because an empty label that was confirmed is a valid answer
    // and goes on to SetVolumeLabel.
    if (cancelled) return;
    WithRetry([&] { return work_.SetVolumeLabel(dir, answer); });
    list_.Reread(false);
}

// Mode 1 is upper case and mode 2 lower case; CaseCommand lets no other value through.
QByteArray FileCommands::ConvertCase(const QByteArray& native, int mode) {
    const QString decoded = QFile::decodeName(native);
    // A name that survives decoding and encoding unchanged can be converted as text, accented
    // letters included. Any other name would lose bytes that way.
    if (QFile::encodeName(decoded) == native)
        return QFile::encodeName(mode == 1 ? decoded.toUpper() : decoded.toLower());
    // Only ASCII letters are changed here and all other bytes stay: 'a' FF 'b' in mode 1 becomes
    // 'A' FF 'B'.
    QByteArray bytes = native;
    for (char& c : bytes) {
        if (mode == 1 && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (mode == 2 && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return bytes;
}

// Upper/lower case (Ctrl+G).
void FileCommands::CaseCommand() {
    if (list_.ListEmpty()) return;
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) return;
    const int answer = prompts_.NameConvBox(Subject(true));
    if (answer != 1 && answer != 2) return;
    cFileOperation operation(fs_);
    for (const ListItem& item : items) {
        const QByteArray converted = ConvertCase(item.native, answer);
        // A name already in the wanted case is left alone, which avoids renaming an entry onto
        // itself.
        if (converted == item.native) continue;
        QByteArray dir = PathOf(item);
        dir.chop(item.native.size());
        // Abort and Ignore both go on with the next entry.
        WithRetry([&]() -> Result<void> {
            if (operation.Rename(dir + item.native, dir + converted)) return {};
            return operation.LastError();
        });
    }
    list_.Reread(true);
}
