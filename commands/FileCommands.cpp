#include "commands/FileCommands.h"

#include "config/InputMode.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "config/MessageIds.h"
#include "grid/TimeStampEditor.h"
#include "commands/cFileOperation.h"
#include "platform/FileTimes.h"
#include "platform/FileTransfer.h"
#include "platform/NativePath.h"
#include "config/Settings.h"

namespace {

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

constexpr int kYesNo = 4;
constexpr int kCritical = 16;
constexpr int kYes = 6;

bool IsDirectory(FileSystem& fs, const QString& path) {
    struct stat st;
    return fs.Stat(EncodePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileCommands::FileCommands(ProgramHost& host, FileSystem& fs) : host_(host), fs_(fs) {}

bool FileCommands::Japanese() const { return host_.CurrentSettings().Japanese; }

QString FileCommands::Title(int messageId, const QString& subject) const {
    return host_.LoadMessage(messageId, true) + QStringLiteral("  [") + subject +
           QStringLiteral("]");
}

QString FileCommands::Subject(bool slashForDirectory) const {
    if (!host_.TaggedEntries().isEmpty()) return host_.LoadMessage(kTagFiles);
    auto cursor = host_.CursorEntry();
    if (!cursor) return {};
    return cursor->name +
           (slashForDirectory && cursor->directory ? QStringLiteral("/") : QString());
}

QList<ListItem> FileCommands::Targets() const {
    QList<ListItem> tagged = host_.TaggedEntries();
    if (!tagged.isEmpty()) return tagged;
    auto cursor = host_.CursorEntry();
    if (!cursor || cursor->name == QLatin1String("..")) return {};
    return {*cursor};
}

QByteArray FileCommands::PathOf(const ListItem& item) const {
    QByteArray dir = EncodePath(host_.CurrentDirectory());
    if (!dir.endsWith('/')) dir += '/';
    return dir + item.native;
}

bool FileCommands::WithRetry(const std::function<Result<void>()>& step) {
    for (;;) {
        Result<void> done = step();
        if (done) return true;
        if (auto settled = Settled(host_.ErrorPrompt(done.error().message))) return *settled;
    }
}

// Copy (C) and move (M).
void FileCommands::Transfer(bool moving) {
    if (host_.ListEmpty()) return;
    host_.ShowCommandHead(moving ? kHeadMove : kHeadCopy);
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) {
        host_.ShowCommandHead(0);
        return;
    }
    const QString subject = Subject(true);
    const QString current = host_.CurrentDirectory();
    const bool japanese = Japanese();

    QString destination;
    for (;;) {
        if (host_.CurrentSettings().SkipPath)
            destination = host_.DirectoryTree(
                host_.LoadMessage(moving ? kMoveTitle : kCopyTitle, true),
                host_.LoadMessage(moving ? kMoveTreePrompt : kCopyTreePrompt), current);
        else
            destination =
                host_.InputBox(Title(moving ? kMoveTitle : kCopyTitle, subject),
                               host_.LoadMessage(moving ? kMovePrompt : kCopyPrompt), QString(), 1);
        destination = destination.trimmed();
        if (destination.isEmpty()) {
            host_.ShowCommandHead(0);
            return;
        }
        // Drive letters and "~" as everywhere else a path is typed.
        destination = host_.ResolveTypedPath(destination);
        if (destination.isEmpty()) continue;  // a drive that does not exist: asked again
        destination = QDir::cleanPath(destination);
        // A tree into itself is refused before anything, the destination included, is made.
        for (const ListItem& item : items) {
            if (auto refusal = cFileOperation::CheckDestination(
                    fs_, PathOf(item), EncodePath(destination), moving, japanese)) {
                host_.MsgBox(*refusal, kCritical, host_.LoadMessage(kErrorTitle, true));
                host_.ShowCommandHead(0);
                return;
            }
        }
        if (IsDirectory(fs_, destination)) break;
        QString ask = host_.LoadMessage(moving ? Msg::MakeMoveDirectoryQuestion : Msg::MakeCopyDirectoryQuestion);
        if (host_.MsgBox(ask, kYesNo, QString()) != kYes) continue;
        if (!MakeDirectories(fs_, EncodePath(destination))) {
            host_.MsgBox(host_.LoadMessage(Msg::CannotFindPath),
                         kCritical, host_.LoadMessage(kErrorTitle, true));
            host_.ShowCommandHead(0);
            return;
        }
        host_.AddPathHistory(destination);
        break;
    }

    QList<QByteArray> sources;
    for (const ListItem& item : items) sources.append(PathOf(item));
    RunTransfer(sources, EncodePath(destination), moving);
    host_.Reread(true);
    host_.ShowCommandHead(0);
}

bool FileCommands::TransferPaths(const QStringList& sources, const QString& destination,
                                 bool moving) {
    if (sources.isEmpty()) return true;
    const QByteArray dest = EncodePath(destination);
    for (const QString& source : sources) {
        if (auto refusal = cFileOperation::CheckDestination(fs_, EncodePath(source), dest, moving,
                                                            Japanese())) {
            host_.MsgBox(*refusal, kCritical, host_.LoadMessage(kErrorTitle, true));
            return false;
        }
    }
    QList<QByteArray> native;
    for (const QString& source : sources) native.append(EncodePath(source));
    const bool done = RunTransfer(native, dest, moving);
    host_.Reread(true);
    return done;
}

bool FileCommands::RunTransfer(const QList<QByteArray>& sources, const QByteArray& destination,
                               bool moving) {
    const int previousMode = host_.SwapInputMode(kTransferMode);
    host_.ShowStatus(host_.LoadMessage(kSearching));
    AbortFlag = false;
    host_.WatchEsc(&AbortFlag);
    bool done = true;
    {
        Answers answers(*this, moving);
        cFileOperation operation(fs_, &answers);
        operation.Japanese = Japanese();
        for (const QByteArray& source : sources) {
            done = moving ? operation.MoveFiles(source, destination)
                          : operation.CopyFiles(source, destination);
            if (!done) break;
        }
    }
    host_.WatchEsc(nullptr);
    host_.ShowStatus(QString());
    host_.SwapInputMode(previousMode);
    return done;
}

void FileCommands::Answers::ShowWorking(const QString& fileName) {
    const QString text = owner_.host_.LoadMessage(moving_ ? Msg::MovingFiles : Msg::CopyingFiles);
    owner_.host_.ShowStatus(text + fileName);
}

void FileCommands::Answers::CopyFileStart(const QString& fileName, bool& cancel) {
    if (owner_.AbortFlag || owner_.host_.Closing()) {
        cancel = true;
        return;
    }
    constexpr qint64 kStatusIntervalMs = 80;
    if (sinceShown_.isValid() && sinceShown_.elapsed() < kStatusIntervalMs) return;
    sinceShown_.start();
    ShowWorking(fileName);
}

void FileCommands::Answers::SameFile(const QString& fileName, int& action, bool& askAgain,
                                     bool isItself) {
    (void)isItself;  // the engine refuses to overwrite it whatever is answered
    ShowWorking(fileName);
    switch (owner_.host_.AskOverwrite(moving_)) {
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
        default:
            action = cFileOperation::Stop;
            break;
    }
}

void FileCommands::Answers::Rename(QString& name, bool& cancel) {
    ShowWorking(name);
    QString answer =
        owner_.host_.InputBox(QString(), owner_.host_.LoadMessage(kNewNamePrompt), name, 4);
    if (answer.isEmpty())
        cancel = true;
    else
        name = answer;
}

FileErrorAnswer FileCommands::Answers::FileError(const QString& text, const Error& cause) {
    return owner_.host_.ErrorPrompt(text + QLatin1Char('\n') + cause.message);
}

void FileCommands::Answers::Refused(const QString& message) {
    owner_.host_.MsgBox(message, kCritical, owner_.host_.LoadMessage(kErrorTitle, true));
}

void FileCommands::Answers::RunLong(const std::function<void()>& work) {
    owner_.host_.RunLong(work);
}

void FileCommands::Answers::DoEvents() { owner_.host_.DoEvents(); }

// Delete (D).
void FileCommands::DeleteCommand() {
    if (host_.ListEmpty()) return;
    host_.ShowCommandHead(kHeadDelete);
    const bool enterOff = host_.CurrentSettings().EffectiveReturn;
    const QList<ListItem> items = Targets();
    if (!items.isEmpty() && host_.MsgBox(host_.LoadMessage(kDeletePrompt), kYesNo,
                                         Title(kDeleteTitle, Subject(true)), enterOff) == kYes) {
        QList<QByteArray> accepted;
        for (const ListItem& item : items) {
            host_.ShowStatus(host_.LoadMessage(kDeleting) + item.name);
            if (item.directory &&
                host_.MsgBox(host_.LoadMessage(Msg::DirectorySureDelete),
                             kYesNo, QString(), enterOff) != kYes)
                continue;
            accepted << PathOf(item);
        }
        if (!accepted.isEmpty()) {
            struct Answers : FileOperationEvents {
                ProgramHost& host;
                explicit Answers(ProgramHost& h) : host(h) {}
                FileErrorAnswer FileError(const QString& text, const Error&) override {
                    return host.ErrorPrompt(text);
                }
                void RunLong(const std::function<void()>& work) override { host.RunLong(work); }
                void DoEvents() override { host.DoEvents(); }
            } answers(host_);
            cFileOperation operation(fs_, &answers);
            operation.Japanese = Japanese();
            operation.trash = host_.UserTrash();
            operation.flags =
                host_.CurrentSettings().UseTrash
                    ? cFileOperation::FOF_ALLOWUNDO | cFileOperation::FOF_NOCONFIRMATION
                    : cFileOperation::FOF_NOCONFIRMATION;
            operation.Delete(accepted);
        }
        host_.ShowStatus(QString());
        host_.Beep();
        host_.Reread(true);
    }
    host_.ShowCommandHead(0);
}

// Rename (N).
void FileCommands::RenameCommand() {
    if (host_.ListEmpty()) return;
    host_.ShowCommandHead(kHeadRename);
    const QList<ListItem> tagged = host_.TaggedEntries();
    QList<ListItem> items = Targets();
    const QString subject = Subject(true);
    cFileOperation operation(fs_);
    bool renamed = false;
    for (const ListItem& item : items) {
        // Edited in the form that keeps bytes that are not UTF-8, so an edit leaves them be.
        const QString old = DecodePath(item.native);
        QString answer =
            host_.InputBox(Title(kRenameTitle, subject), host_.LoadMessage(kNewNamePrompt), old, 2);
        if (answer.isEmpty()) break;
        renamed = true;
        const QByteArray newName = EncodePath(answer);
        if (newName == item.native) continue;
        bool goOn = WithRetry([&]() -> Result<void> {
            // The answer is a name in this directory, not a path elsewhere.
            if (newName.contains('/') || newName == "." || newName == "..")
                return Error{DisplayPath(answer) + QStringLiteral(": ") + SystemErrorText(EINVAL),
                             EINVAL};
            QByteArray dir = PathOf(item);
            dir.chop(item.native.size());
            if (operation.Rename(PathOf(item), dir + newName)) return {};
            return operation.LastError();
        });
        if (!goOn) break;
    }
    if (renamed || tagged.isEmpty()) host_.Reread(true);
    host_.ShowCommandHead(0);
}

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
    if (host_.ListEmpty()) return;
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) return;
    host_.ShowCommandHead(kHeadAttributes);
    const QString answer =
        host_.AttrBox(Title(kAttributeTitle, Subject(false)), items.first().attributes);
    if (!answer.isEmpty()) {
        const unsigned bits = AttributeBits(answer);
        for (const ListItem& item : items) {
            if (!WithRetry([&] { return host_.SetAttributes(PathOf(item), bits); })) break;
        }
    }
    host_.ShowCommandHead(0);
    host_.Reread(true);
}

// Time stamps (Ctrl+T).
void FileCommands::TimeStampCommand() {
    if (host_.ListEmpty()) return;
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) return;
    auto sample = ReadFileTimes(fs_, PathOf(items.first()));
    if (!sample) {
        host_.ErrorPrompt(sample.error().message);
        return;
    }
    auto editor = host_.CreateTimeStampEditor();
    if (!editor) return;
    editor->Japanese = Japanese();
    editor->CreateTimeSettable = CanSetCreationTime();
    editor->CreateTime = sample->creation ? sample->creation->ToLocal() : QDateTime();
    editor->WriteTime = sample->write.ToLocal();
    editor->AccessTime = sample->access.ToLocal();
    editor->Show(Title(kTimeStampTitle, Subject(false)));
    if (!editor->Result) return;
    // The dialog works in whole seconds: a time left as it was keeps its fraction.
    auto stamp = [](const QDateTime& chosen, const FileStamp& before) {
        FileStamp s = FileStamp::FromLocal(chosen);
        if (s.sec == before.sec) return before;
        return FileStamp{s.sec, 0};
    };
    const FileStamp write = stamp(editor->WriteTime, sample->write);
    const FileStamp access = stamp(editor->AccessTime, sample->access);
    for (const ListItem& item : items) {
        if (!WithRetry([&] { return WriteFileTimes(fs_, PathOf(item), write, access); })) break;
    }
    host_.Reread(true);
}

// Volume name (Ctrl+V).
void FileCommands::VolumeNameCommand() {
    const QString dir = host_.CurrentDirectory();
    bool cancelled = false;
    const QString answer =
        host_.InputBox(host_.LoadMessage(kVolumeTitle, true), host_.LoadMessage(kVolumePrompt),
                       host_.VolumeLabel(dir), 4, &cancelled);
    if (cancelled) return;
    WithRetry([&] { return host_.SetVolumeLabel(dir, answer); });
    host_.Reread(false);
}

QByteArray FileCommands::ConvertCase(const QByteArray& native, int mode) {
    const QString decoded = QFile::decodeName(native);
    if (QFile::encodeName(decoded) == native)
        return QFile::encodeName(mode == 1 ? decoded.toUpper() : decoded.toLower());
    QByteArray bytes = native;
    for (char& c : bytes) {
        if (mode == 1 && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (mode == 2 && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return bytes;
}

// Upper/lower case (Ctrl+G).
void FileCommands::CaseCommand() {
    if (host_.ListEmpty()) return;
    const QList<ListItem> items = Targets();
    if (items.isEmpty()) return;
    const int answer = host_.NameConvBox(Subject(true));
    if (answer != 1 && answer != 2) return;
    cFileOperation operation(fs_);
    for (const ListItem& item : items) {
        const QByteArray converted = ConvertCase(item.native, answer);
        if (converted == item.native) continue;
        QByteArray dir = PathOf(item);
        dir.chop(item.native.size());
        // Abort and Ignore both go on with the next entry.
        WithRetry([&]() -> Result<void> {
            if (operation.Rename(dir + item.native, dir + converted)) return {};
            return operation.LastError();
        });
    }
    host_.Reread(true);
}
