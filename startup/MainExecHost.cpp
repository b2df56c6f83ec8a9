/*
 * Gives the run and edit commands their view of the main window and keeps the state that starting
 * programs shares. ExecState lives with the window: Install loads the extension links and must run
 * before they are used, and the close handler writes them back. MainExecHost reaches that state
 * through the window, packs it into an ExecEnvironment for starting a program and gathers the
 * values that macros are filled with.
 */
#include "startup/MainExecHost.h"

#include <QDir>

#include "boxes/cArcResult.h"
#include "boxes/cCmdHistoryBox.h"
#include "boxes/cExtMacroBox.h"
#include "boxes/cInputBox.h"
#include "commands/cMacroBox.h"
#include "commands/ExecCommands.h"
#include "platform/PosixProcessRunner.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/ArchiveCall.h"
#include "startup/frmMain.h"

// Loading and saving both take the path from here, so they meet at the same file.
QString ExecState::ExtLinkPath(frmMain& main) {
    return ExtLinkTable::FilePath(main.Context().settingDir, main.Context().env.exeBaseName);
}

// Both callbacks below hold this, so the ExecState must stay at its address for as long as the
// window can call them. The labels are computed from the table at the time of the call, so edits
// to the links show without another Install.
void ExecState::Install(frmMain& main) {
    links = ExtLinkTable::Load(ExtLinkPath(main));
    // The status line shows the live table's labels while Shift or Ctrl is held.
    main.Frame().SetMacroLabels([this](bool ctrl) { return links.FunctionKeyLabels(ctrl); });
    main.AtClose.push_back([this, &main] {
        running.LoopEndAll();
        links.Save(ExtLinkPath(main));
    });
}

ProcessRunner& ExecState::Runner(frmMain& main) {
    if (main.Context().runner) return *main.Context().runner;
    // Created only when a program is first run without a given runner, then reused for later
    // calls. The caller gets a reference and must not keep it beyond the ExecState.
    if (!ownRunner_) ownRunner_ = std::make_unique<PosixProcessRunner>();
    return *ownRunner_;
}

ExtLinkTable& MainExecHost::ExtLinks() { return main_.Exec().links; }

ExecEnvironment MainExecHost::Environment() {
    ExecState& state = main_.Exec();
    // The runner, loops, running list and dialogs are borrowed pointers; the search path,
    // directory and language are copies of the moment. Ask for a new environment for a new start,
    // or it will carry the old directory.
    ExecEnvironment env;
    env.runner = &state.Runner(main_);
    env.loops = &main_.Context().loops;
    env.searchPath = SearchPath::FromEnvironment(main_.Context().env.executableDir);
    env.currentDir = CurrentDir();
    env.running = &state.running;
    env.dialogs = main_.Context().dialogs;
    env.createLogView = main_.Context().createLogView;
    env.japanese = main_.settings().Japanese;
    return env;
}

const Settings& MainExecHost::settings() { return main_.settings(); }

QString MainExecHost::LoadMessage(int id, bool fullWidth) {
    return main_.LoadMessage(id, fullWidth);
}

SystemDialogs& MainExecHost::Dialogs() { return *main_.Context().dialogs; }

QString MainExecHost::MacroFilePath() {
    return MacroTable::FilePath(main_.Context().settingDir, main_.Context().env.exeBaseName);
}

// The pointer leads into the file table, so use it before anything rereads the list. It is null
// when the cursor index is outside 1 to FileCount.
const FileEntry* MainExecHost::CursorEntry() {
    const int active = main_.List().ActiveFile();
    if (active < 1 || active > main_.Table().FileCount()) return nullptr;
    return &main_.Table().Entry(active);
}

QString MainExecHost::CursorPath() {
    const int active = main_.List().ActiveFile();
    return active >= 1 ? main_.Table().PathOf(active) : QString();
}

QString MainExecHost::CurrentDir() { return main_.Table().GetCurDir(); }

QString MainExecHost::ResolveTypedPath(const QString& typed) {
    return main_.Directory().ResolvePath(typed);
}

MacroValues MainExecHost::Values() {
    MacroValues v;
    QString dir = CurrentDir();
    // Macros can append a name directly: /home/data becomes /home/data/, while the root / stays as
    // it is.
    if (!dir.endsWith(u'/')) dir += u'/';
    v.currentDir = dir;
    if (VolumeTable* volumes = main_.Context().volumes) {
        if (auto volume = volumes->VolumeOf(CurrentDir())) v.driveRoot = volume->mountPoint;
    }
    // Reached without a volume table, with an unknown volume or with an empty mount point; macros
    // then still get a usable root.
    if (v.driveRoot.isEmpty()) v.driveRoot = QStringLiteral("/");
    if (const FileEntry* e = CursorEntry()) {
        // The macros hand the name on to commands: bytes that are not UTF-8 must survive.
        QString extension;
        v.cursorName = e->PathName();
        // SplitName also fills the extension, which is not needed here and is dropped.
        FileTable::SplitName(v.cursorName, v.cursorBase, extension);
    }
    v.windowId = main_.Window() ? main_.Window()->NativeId() : 0;
    v.now = main_.Context().clock ? main_.Context().clock->Now() : QDateTime::currentDateTime();
    return v;
}

// The path is not used: the entry under the cursor is opened, so the cursor must still be on the
// wanted directory.
void MainExecHost::EnterDirectory(const QString&) {
    main_.Directory().OpenDirectory(main_.List().ActiveFile());
}

// Also opens the entry under the cursor, so it leads upward only when that is the parent entry.
void MainExecHost::GoParent() { main_.Directory().OpenDirectory(main_.List().ActiveFile()); }

void MainExecHost::Reread(bool keepCursor) {
    main_.Directory().Refresh(keepCursor ? std::max(1, main_.List().ActiveFile()) : 1);
}

void MainExecHost::ShowCommandHead(int messageId) {
    // Items 1 to 10 are the commands of messages 1001 to 1010.
    main_.Frame().SetCommandHead(messageId >= 1001 && messageId <= 1010 ? messageId - 1000 : 0);
}

void MainExecHost::ShowStatus(const QString& text) {
    main_.Frame().StatusLine(text, ScreenFrame::Message);
}

QString MainExecHost::InputBox(const QString& title, const QString& prompt, const QString& text,
                               int type) {
    cInputBox box(main_);
    return box.Show(title, prompt, text, type);
}

// The box is built only for its history function and is not shown.
void MainExecHost::AddCommandHistory(const QString& line) {
    cCmdHistoryBox(main_).AddCmdHistory(line);
}

QString MainExecHost::ChooseProgram(const QStringList& lines) {
    cExtMacroBox box(main_);
    return box.Show(lines);
}

void MainExecHost::ShowResult(const QString& text) {
    cArcResult box(main_);
    box.Show(text);
}

bool MainExecHost::ArchiveViewOpens(const QString& path) { return ArchiveCall::ViewOpens(main_, path); }
void MainExecHost::OpenArchive(const QString& path) { ArchiveCall::OpenArchive(main_, path); }
// The built-in viewer arrives with its own part of the program.
void MainExecHost::View(const QString&, const QString&, int) {}

void MainExecHost::ShowMacroBox() {
    // The box's corner names the cursor entry.
    QString corner;
    // For a directory named src the corner reads message 1141, a colon and src/. Without a cursor
    // entry it stays empty.
    if (const FileEntry* e = CursorEntry())
        corner = main_.LoadMessage(1141) + u':' + e->fileName +
                 (e->IsDirectory() ? QStringLiteral("/") : QString());
    cMacroBox box(main_, *this);
    box.Show(corner);
}
