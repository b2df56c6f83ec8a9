/*
 * Gives commands their access to the main window: the list and its cursor, boxes and messages,
 * long work, and what is needed to start programs. Requests are mostly passed on to the main
 * window and its context; the host's own state is the stack of Esc watches, the trash and the
 * timer that spaces out event processing. A long command keeps the window alive with DoEvents or
 * RunLong, which both hold back the file list's keys meanwhile. WatchEsc lets such a command see
 * Esc as a flag that it can poll.
 */
#include "startup/MainProgramHost.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "boxes/ErrorPrompt.h"
#include "boxes/cArcResult.h"
#include "boxes/cCmdHistoryBox.h"
#include "boxes/cExtMacroBox.h"
#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "commands/ExecCommands.h"
#include "commands/cMacroBox.h"
#include "config/MessageIds.h"
#include "grid/TimeStampEditor.h"
#include "grid/Vk.h"
#include "platform/FileAttributes.h"
#include "platform/ModalLoop.h"
#include "platform/VolumeLabeler.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileListObserver.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/ArchiveCall.h"
#include "startup/ExecState.h"
#include "startup/ViewerCall.h"
#include "startup/ContextRoles.h"
#include "startup/frmMain.h"

namespace {
ListItem ItemOf(const FileEntry& entry) {
    return ListItem{entry.fileName, entry.NativeName(), entry.IsDirectory(), entry.AttributeText()};
}
}  // namespace

// While a transfer runs, Esc (without modifiers) only sets the abort flag.
class MainProgramHost::EscWatch : public KeyReceiver {
  public:
    // The watch is on the receiver stack exactly as long as the object lives, so destroying it is
    // what ends it. The flag belongs to the caller and must outlive the watch.
    EscWatch(frmMain& main, bool* flag) : main_(main), flag_(flag) { main_.PushKeyReceiver(this); }
    ~EscWatch() override { main_.PopKeyReceiver(this); }
    int Mode() const override { return InputMode::Busy; }
    void KeyDown(const KeyEvent& key) override {
        // The flag is only ever set here; clearing it before the next use is up to its owner.
        if (key.keyCode == Vk::Escape && key.shift == 0) *flag_ = true;
    }

  private:
    frmMain& main_;
    bool* flag_;
};

MainProgramHost::MainProgramHost(frmMain& main) : main_(main) {}
// Defined here because EscWatch is a complete type only in this file, and destroying the stored
// watches needs the complete type.
MainProgramHost::~MainProgramHost() = default;

const Settings& MainProgramHost::CurrentSettings() const { return main_.settings(); }

QString MainProgramHost::LoadMessage(int id, bool fullWidth) const {
    return main_.LoadMessage(id, fullWidth);
}

QString MainProgramHost::CurrentDirectory() const { return main_.Table().GetCurDir(); }

// An empty result means that the typed drive was refused, so callers must test for it before using
// the path.
QString MainProgramHost::ResolveTypedPath(const QString& typed) const {
    if (cInputBox::RefuseUnknownDrive(main_, main_.Context().volumes, *main_.Context().dialogs,
                                      typed))
        return {};
    return main_.Directory().ResolvePath(typed);
}

bool MainProgramHost::ListEmpty() const { return main_.Table().FileCount() == 0; }

// Returns nothing when the cursor index lies outside 1 to FileCount, as it does for every index on
// an empty list.
std::optional<ListItem> MainProgramHost::CursorEntry() const {
    const int index = main_.List().ActiveFile();
    if (index < 1 || index > main_.Table().FileCount()) return std::nullopt;
    return ItemOf(main_.Table().Entry(index));
}

// Gives the tagged entries in list order. The parent entry is left out even when tagged, and there
// is no fallback to the cursor entry: without tags the list is empty.
QList<ListItem> MainProgramHost::TaggedEntries() const {
    QList<ListItem> items;
    const FileTable& table = main_.Table();
    for (int i = 1; i <= table.FileCount(); ++i) {
        if (!table.Tagged(i)) continue;
        const FileEntry entry = table.Entry(i);
        if (!entry.IsParent()) items << ItemOf(entry);
    }
    return items;
}

void MainProgramHost::Reread(bool keepCursor) {
    main_.Directory().Refresh(keepCursor ? qMax(1, main_.List().ActiveFile()) : 1);
}

// Message 1004 gives item 4; 1000 and 1011 lie outside the range and give 0, the value that other
// commands set when they are done.
void MainProgramHost::ShowCommandHead(int messageId) {
    // The head's items 1 to 10 are the commands of messages 1001 to 1010.
    main_.Frame().SetCommandHead(messageId > 1000 && messageId <= 1010 ? messageId - 1000 : 0);
}

// Without an observer on the list the text is dropped. An empty text is sent with a different form
// number than a real one.
void MainProgramHost::ShowStatus(const QString& text) {
    if (FileListObserver* frame = main_.List().Observer())
        frame->StatusLine(text, text.isEmpty() ? 1 : 0);
}

// Returns the mode that was in force, so the caller can restore it with a second call.
int MainProgramHost::SwapInputMode(int mode) {
    const int previous = main_.CurrentInputMode();
    main_.SetInputMode(mode);
    return previous;
}

// Works as a stack: a flag starts a new watch, a null pointer ends the latest one, and a null
// pointer with no watch left does nothing. Nested commands must therefore end their watches in
// reverse order.
void MainProgramHost::WatchEsc(bool* flag) {
    if (flag)
        escWatches_.push_back(std::make_unique<EscWatch>(main_, flag));
    else if (!escWatches_.empty())
        escWatches_.pop_back();
}

bool MainProgramHost::Closing() const { return main_.Closed() || main_.Context().loops.Aborting(); }

void MainProgramHost::Beep() {
    main_.Context().beep();
}

// An empty answer can come from a cancelled box or from an empty line; callers that must tell them
// apart pass cancelled, the others may pass null.
QString MainProgramHost::InputBox(const QString& title, const QString& prompt, const QString& text,
                                  int type, bool* cancelled) {
    cInputBox box(main_, InputBoxRolesOf(main_.Context()));
    QString answer = box.Show(title, prompt, text, type);
    if (cancelled) *cancelled = box.CancelButton;
    return answer;
}

// The tree function is optional in the context; without it the answer is an empty string.
QString MainProgramHost::DirectoryTree(const QString& title, const QString& message,
                                       const QString& startPath) {
    auto& tree = main_.Context().boxes.directoryTree;
    return tree ? tree(main_, title, message, startPath) : QString();
}

void MainProgramHost::AddPathHistory(const QString& path) {
    main_.Context().boxes.addPathHistory(main_, path);
}

int MainProgramHost::MsgBox(const QString& prompt, int style, const QString& title,
                            bool enterDisabled) {
    cMsgBox box(main_);
    box.EnterDisabled = enterDisabled;
    return box.Show(prompt, style, title);
}

int MainProgramHost::AskOverwrite(bool moving) {
    return main_.Context().boxes.askOverwrite(main_, moving);
}

QString MainProgramHost::AttrBox(const QString& title, const QString& attributes) {
    return main_.Context().boxes.attrBox(main_, title, attributes);
}

int MainProgramHost::NameConvBox(const QString& subject) {
    return main_.Context().boxes.nameConvBox(main_, subject);
}

std::unique_ptr<TimeStampEditor> MainProgramHost::CreateTimeStampEditor() {
    return main_.Context().createTimeStampEditor();
}

FileErrorAnswer MainProgramHost::ErrorPrompt(const QString& text) {
    // The leading :: is needed because this method has the same name as the free function and
    // would hide it.
    switch (::ErrorPrompt(*main_.Context().dialogs, text)) {
        case ErrorChoice::Retry:
            return FileErrorAnswer::Retry;
        case ErrorChoice::Ignore:
            return FileErrorAnswer::Ignore;
        case ErrorChoice::Abort:
            break;
    }
    // Abort leaves the switch and ends here, as would any value without a case, so an unexpected
    // answer stops the command instead of going on.
    return FileErrorAnswer::Abort;
}

// While window events run inside a command, the file list must not take keys: input mode 0
// becomes 25 for the time (a copy or move has set it already).
class MainProgramHost::BusyMode {
  public:
    // Only the guard that found the file-list mode changes it, and only that one restores it. A
    // guard made inside another finds mode 25, does nothing, and so cannot give the keys back too
    // early.
    explicit BusyMode(frmMain& main) : main_(main), previous_(main.CurrentInputMode()) {
        if (previous_ == InputMode::FileList) main_.SetInputMode(InputMode::Busy);
    }
    ~BusyMode() {
        if (previous_ == InputMode::FileList) main_.SetInputMode(InputMode::FileList);
    }

  private:
    frmMain& main_;
    int previous_;
};

// SetVolumeLabel relies on the work being finished when this returns, since its work writes to
// local variables by reference.
void MainProgramHost::RunLong(const std::function<void()>& work) {
    BusyMode busy(main_);
    main_.Context().background.Run(work, BackgroundTask::WhenClosing::Finish);
}

void MainProgramHost::DoEvents() {
    // Window events (Esc, repaints) every few milliseconds, not after each of many small files.
    constexpr qint64 kEventsIntervalMs = 15;
    // The timer is not valid before the first call, so that call always processes events. Later
    // calls return at once until 15 ms have passed.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventsIntervalMs) return;
    // Restarted before the events are processed, so a call to DoEvents from one of their handlers
    // is held to the same interval.
    sinceEvents_.start();
    BusyMode busy(main_);
    QCoreApplication::processEvents();
}

Trash* MainProgramHost::UserTrash() {
    // Made on the first delete and kept: the home, the environment and the file system stay
    // those of the run; the clock is asked at each deletion.
    if (!trash_) {
        // The host owns the trash and hands out a plain pointer, valid while the host lives. The
        // clock function captures this and depends on the same lifetime; without a clock in the
        // context it takes the system time.
        trash_ = std::make_unique<Trash>(
            *main_.Context().files,
            Trash::HomeTrashFor(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")),
                                main_.Context().env.homeDir),
            getuid(), [this] {
                Clock* clock = main_.Context().clock;
                return clock ? clock->Now() : QDateTime::currentDateTime();
            });
    }
    return trash_.get();
}

Result<void> MainProgramHost::SetAttributes(const QByteArray& path, unsigned bits) {
    return WriteAttributes(*main_.Context().files, path, uint32_t(bits));
}

// An empty text can mean no volume table, a path on no known volume or a volume without a label;
// the caller cannot tell which.
QString MainProgramHost::VolumeLabel(const QString& path) {
    VolumeTable* volumes = main_.Context().volumes;
    if (!volumes) return {};
    auto volume = volumes->VolumeOf(path);
    return volume ? volume->label : QString();
}

Result<void> MainProgramHost::SetVolumeLabel(const QString& path, const QString& label) {
    VolumeTable* volumes = main_.Context().volumes;
    auto volume = volumes ? volumes->VolumeOf(path) : std::nullopt;
    // An unknown volume ends the call with ENOENT before any long work is started.
    if (!volume) return Error{path + QStringLiteral(": not on a known volume"), ENOENT};
    Result<void> done;
    RunLong([&] {
        done = VolumeLabeler().SetLabel(volume->fsType, volume->device, volume->mountPoint, label);
    });
    return done;
}

ExtLinkTable& MainProgramHost::ExtLinks() { return main_.Exec().links; }

// Filled anew on each call, so the current directory and the Japanese setting are those of the
// moment. The runner, the loops and the running list are pointers to objects held elsewhere, so
// the result must not outlive the main window's state.
ExecEnvironment MainProgramHost::Environment() {
    ExecState& state = main_.Exec();
    ExecEnvironment env;
    env.runner = &state.Runner(main_);
    env.loops = &main_.Context().loops;
    env.files = main_.Context().files;
    env.searchPath = SearchPath::FromEnvironment(main_.Context().env.executableDir);
    env.currentDir = CurrentDirectory();
    env.running = &state.running;
    env.dialogs = main_.Context().dialogs;
    env.createLogView = main_.Context().createLogView;
    env.japanese = main_.settings().Japanese;
    return env;
}

SystemDialogs& MainProgramHost::Dialogs() { return *main_.Context().dialogs; }

QString MainProgramHost::MacroFilePath() {
    return MacroTable::FilePath(main_.Context().settingDir, main_.Context().env.exeBaseName);
}

// The entry is returned as a value of its own, not as a reference into the table.
std::optional<FileEntry> MainProgramHost::CursorFile() {
    const int active = main_.List().ActiveFile();
    if (active < 1 || active > main_.Table().FileCount()) return std::nullopt;
    return main_.Table().Entry(active);
}

QString MainProgramHost::CursorPath() {
    const int active = main_.List().ActiveFile();
    return active >= 1 ? main_.Table().PathOf(active) : QString();
}

MacroValues MainProgramHost::Values() {
    MacroValues v;
    QString dir = CurrentDirectory();
    // The macros get the directory with a closing slash: "/home/a" becomes "/home/a/", while "/"
    // stays as it is.
    if (!dir.endsWith(u'/')) dir += u'/';
    v.currentDir = dir;
    if (VolumeTable* volumes = main_.Context().volumes) {
        if (auto volume = volumes->VolumeOf(CurrentDirectory())) v.driveRoot = volume->mountPoint;
    }
    // Covers a missing volume table, an unknown volume and an empty mount point alike.
    if (v.driveRoot.isEmpty()) v.driveRoot = QStringLiteral("/");
    if (const std::optional<FileEntry> e = CursorFile()) {
        // The macros hand the name on to commands: bytes that are not UTF-8 must survive.
        QString extension;
        v.cursorName = e->PathName();
        // The base name is kept for the macros; the extension is needed only as an output
        // argument. Without a cursor entry both name fields keep their initial values.
        FileTable::SplitName(v.cursorName, v.cursorBase, extension);
    }
    v.windowId = main_.Window() ? main_.Window()->NativeId() : 0;
    v.now = main_.Context().clock ? main_.Context().clock->Now() : QDateTime::currentDateTime();
    return v;
}

void MainProgramHost::EnterDirectory(const QString& path) {
    main_.Directory().UseDirectorySortOrder();
    main_.Directory().ChangeDirectory(path, 1);
}

void MainProgramHost::GoParent() { main_.Directory().ParentDirectory(); }

void MainProgramHost::AddCommandHistory(const QString& line) {
    // The box is created only to add the line to its history and is not shown.
    cCmdHistoryBox(main_, ListFilePlaces{main_.Context().settingDir, main_.Context().env})
        .AddCmdHistory(line);
}

QString MainProgramHost::ChooseProgram(const QStringList& lines) {
    cExtMacroBox box(main_);
    return box.Show(lines);
}

void MainProgramHost::ShowResult(const QString& text) {
    cArcResult box(main_);
    box.Show(text);
}

bool MainProgramHost::ArchiveViewOpens(const QString& path) {
    return ArchiveCall::ViewOpens(main_, path);
}

void MainProgramHost::OpenArchive(const QString& path) {
    // The host passes itself along so that the archive code can use the same services as the
    // calling command; View does the same for the viewer.
    ArchiveCall::OpenArchive(main_, *this, path);
}

void MainProgramHost::View(const QString& path, const QString& title, int view) {
    ViewerCall::View(main_, *this, path, title, view);
}

void MainProgramHost::ShowMacroBox() {
    // The box's corner names the cursor entry.
    QString corner;
    // A directory is marked with a closing slash, so an entry src appears as "src/" after the
    // label and colon. Without a cursor entry the corner stays empty and the box is still shown.
    if (const std::optional<FileEntry> e = CursorFile())
        corner = main_.LoadMessage(Msg::CurrentFile) + u':' + e->fileName +
                 (e->IsDirectory() ? QStringLiteral("/") : QString());
    cMacroBox box(main_, *this, InputBoxRolesOf(main_.Context()));
    box.Show(corner);
}
