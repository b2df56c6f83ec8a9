/*
 * Answers the file commands' requests by passing them to the main window: entries come from its
 * table and list, boxes are opened over it, and services such as the clock and the volume table
 * come from its context. List rows count from 1, and an index outside the table yields no entry.
 * The window's InputMode is shared state: commands swap it themselves, while RunLong and DoEvents
 * change it only when the list still has the keys. WatchEsc brackets a transfer: call it with a
 * flag before and with null after.
 */
#include "startup/MainCommandHost.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "boxes/ErrorPrompt.h"
#include "grid/Vk.h"
#include "boxes/cInputBox.h"
#include "boxes/cMsgBox.h"
#include "grid/TimeStampEditor.h"
#include "platform/FileAttributes.h"
#include "platform/ModalLoop.h"
#include "platform/VolumeLabeler.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileListObserver.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/frmMain.h"

namespace {
ListItem ItemOf(const FileEntry& entry) {
    return ListItem{entry.fileName, entry.NativeName(), entry.IsDirectory(), entry.attributes};
}
}  // namespace

// While a transfer runs, Esc (without modifiers) only sets the abort flag.
class MainCommandHost::EscWatch : public KeyReceiver {
  public:
    // The receiver is registered for exactly the object's lifetime. The flag is raised here but
    // not lowered; its owner clears it and must keep it alive until the watch ends.
    EscWatch(frmMain& main, bool* flag) : main_(main), flag_(flag) { main_.PushKeyReceiver(this); }
    ~EscWatch() override { main_.PopKeyReceiver(this); }
    int Mode() const override { return InputMode::Busy; }
    void KeyDown(const KeyEvent& key) override {
        if (key.keyCode == Vk::Escape && key.shift == 0) *flag_ = true;
    }

  private:
    frmMain& main_;
    bool* flag_;
};

MainCommandHost::MainCommandHost(frmMain& main) : main_(main) {}
// Defined here, where EscWatch is a complete type: the unique_ptr to it could not be destroyed
// with only the header's forward declaration.
MainCommandHost::~MainCommandHost() = default;

const Settings& MainCommandHost::CurrentSettings() const { return main_.settings(); }

QString MainCommandHost::LoadMessage(int id, bool fullWidth) const {
    return main_.LoadMessage(id, fullWidth);
}

QString MainCommandHost::CurrentDirectory() const { return main_.Table().GetCurDir(); }

QString MainCommandHost::ResolveTypedPath(const QString& typed) const {
    return main_.Directory().ResolvePath(typed);
}

bool MainCommandHost::ListEmpty() const { return main_.Table().FileCount() == 0; }

std::optional<ListItem> MainCommandHost::CursorEntry() const {
    // ActiveFile counts from 1. With 5 files, 0 and 6 both give nullopt, and in an empty list no
    // index passes the test.
    const int index = main_.List().ActiveFile();
    if (index < 1 || index > main_.Table().FileCount()) return std::nullopt;
    return ItemOf(main_.Table().Entry(index));
}

QList<ListItem> MainCommandHost::TaggedEntries() const {
    QList<ListItem> items;
    // The parent entry is left out even when it is tagged, so a command on the tagged files is not
    // handed the directory above.
    for (const FileEntry& entry : main_.Table().Entries())
        if (entry.tag && !entry.IsParent()) items << ItemOf(entry);
    return items;
}

void MainCommandHost::Reread(bool keepCursor) {
    // Hands on a row number, not a name: with keepCursor row 7 stays 7 and 0 is raised to 1;
    // without it the row is 1. After a deletion row 7 may hold another file.
    main_.Directory().Refresh(keepCursor ? qMax(1, main_.List().ActiveFile()) : 1);
}

void MainCommandHost::ShowCommandHead(int messageId) {
    // The head's items 1 to 10 are the commands of messages 1001 to 1010.
    main_.Frame().SetCommandHead(messageId > 1000 && messageId <= 1010 ? messageId - 1000 : 0);
}

void MainCommandHost::ShowStatus(const QString& text) {
    if (FileListObserver* frame = main_.List().Observer())
        frame->StatusLine(text, text.isEmpty() ? 1 : 0);
}

// Returns the replaced mode, so that the caller can restore it with a second call.
int MainCommandHost::SwapInputMode(int mode) {
    const int previous = main_.InputMode;
    main_.InputMode = mode;
    return previous;
}

void MainCommandHost::WatchEsc(bool* flag) {
    // The old watch must go first: a plain assignment would build, and so push, the new receiver
    // before the old one is popped.
    escWatch_.reset();
    if (flag) escWatch_ = std::make_unique<EscWatch>(main_, flag);
}

bool MainCommandHost::Closing() const { return main_.Closed() || main_.Context().loops.Aborting(); }

void MainCommandHost::Beep() {
    main_.Context().beep();
}

QString MainCommandHost::InputBox(const QString& title, const QString& prompt, const QString& text,
                                  int type, bool* cancelled) {
    cInputBox box(main_);
    QString answer = box.Show(title, prompt, text, type);
    // Read while the box still exists; through it a caller can tell a cancelled box from an
    // answer.
    if (cancelled) *cancelled = box.CancelButton;
    return answer;
}

QString MainCommandHost::DirectoryTree(const QString& title, const QString& message,
                                       const QString& startPath) {
    auto& tree = main_.Context().boxes.directoryTree;
    return tree ? tree(main_, title, message, startPath) : QString();
}

void MainCommandHost::AddPathHistory(const QString& path) {
    main_.Context().boxes.addPathHistory(main_, path);
}

int MainCommandHost::MsgBox(const QString& prompt, int style, const QString& title,
                            bool enterDisabled) {
    cMsgBox box(main_);
    box.EnterDisabled = enterDisabled;
    return box.Show(prompt, style, title);
}

int MainCommandHost::AskOverwrite(bool moving) {
    return main_.Context().boxes.askOverwrite(main_, moving);
}

QString MainCommandHost::AttrBox(const QString& title, const QString& attributes) {
    return main_.Context().boxes.attrBox(main_, title, attributes);
}

int MainCommandHost::NameConvBox(const QString& subject) {
    return main_.Context().boxes.nameConvBox(main_, subject);
}

std::unique_ptr<TimeStampEditor> MainCommandHost::CreateTimeStampEditor() {
    return main_.Context().createTimeStampEditor();
}

FileErrorAnswer MainCommandHost::ErrorPrompt(const QString& text) {
    // The :: is needed because this member hides the free function of the same name. Abort leaves
    // by break, so a value without a case would end as Abort too.
    switch (::ErrorPrompt(*main_.Context().dialogs, text)) {
        case ErrorChoice::Retry:
            return FileErrorAnswer::Retry;
        case ErrorChoice::Ignore:
            return FileErrorAnswer::Ignore;
        case ErrorChoice::Abort:
            break;
    }
    return FileErrorAnswer::Abort;
}

// While window events run inside a command, the file list must not take keys: input mode 0
// becomes 25 for the time (a copy or move has set it already).
class MainCommandHost::BusyMode {
  public:
    // Only FileList is replaced and later put back. A nested BusyMode finds Busy and does nothing
    // at either end, so the outer one restores the list.
    explicit BusyMode(frmMain& main) : main_(main), previous_(main.InputMode) {
        if (previous_ == InputMode::FileList) main_.InputMode = InputMode::Busy;
    }
    ~BusyMode() {
        if (previous_ == InputMode::FileList) main_.InputMode = InputMode::FileList;
    }

  private:
    frmMain& main_;
    int previous_;
};

void MainCommandHost::RunLong(const std::function<void()>& work) {
    BusyMode busy(main_);
    main_.Context().background.Run(work, BackgroundTask::WhenClosing::Finish);
}

void MainCommandHost::DoEvents() {
    BusyMode busy(main_);
    QCoreApplication::processEvents();
}

Trash* MainCommandHost::UserTrash() {
    // Made at the first call and kept, so a later change of XDG_DATA_HOME has no effect on this
    // host. The clock is asked whenever the trash wants a time, and must outlive it.
    if (!trash_) {
        Clock* clock = main_.Context().clock;
        trash_ = std::make_unique<Trash>(
            Trash::HomeTrashFor(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")),
                                main_.Context().env.homeDir),
            getuid(), [clock] { return clock ? clock->Now() : QDateTime::currentDateTime(); });
    }
    return trash_.get();
}

Result<void> MainCommandHost::SetAttributes(const QByteArray& path, unsigned bits) {
    return WriteAttributes(path, uint32_t(bits));
}

QString MainCommandHost::VolumeLabel(const QString& path) {
    VolumeTable* volumes = main_.Context().volumes;
    if (!volumes) return {};
    auto volume = volumes->VolumeOf(path);
    return volume ? volume->label : QString();
}

Result<void> MainCommandHost::SetVolumeLabel(const QString& path, const QString& label) {
    VolumeTable* volumes = main_.Context().volumes;
    auto volume = volumes ? volumes->VolumeOf(path) : std::nullopt;
    if (!volume) return Error{path + QStringLiteral(": not on a known volume"), ENOENT};
    Result<void> done;
    // The work writes to locals by reference, so it relies on Run returning only after the work
    // has ended.
    RunLong([&] {
        done = VolumeLabeler().SetLabel(volume->fsType, volume->device, volume->mountPoint, label);
    });
    return done;
}
