/*
 * Lets the user pick a directory from a volume's tree, shown as a list beside a panel with the
 * files of the current directory. Show finds the volume, Build fills list_ from the cache or by a
 * scan on a worker, and OnKey then moves through it until Return or Esc closes the window. cursor_
 * is a line of list_, while current_ is the path shown and returned; the two differ when the path
 * is not in the tree. building_ is set while the list is being replaced, and input is ignored then
 * except Esc, which stops a scan.
 */
#include "tree/cTreeWindow.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>

#include "boxes/cDriveBox.h"
#include "config/MessageIds.h"
#include "grid/BusyPointer.h"
#include "grid/DesktopHost.h"
#include "grid/TextCells.h"
#include "grid/Vk.h"
#include "platform/BackgroundTask.h"
#include "platform/Clock.h"
#include "platform/NativePath.h"
#include "platform/PathChecks.h"
#include "platform/VolumeTable.h"
#include "tree/TreeCacheFile.h"
#include "tree/TreeDrawing.h"
#include "tree/TreeFilePanel.h"

namespace {

constexpr int kWindowColumns = 74;
constexpr int kListColumns = 43;
constexpr int kPanelColumns = 30;
constexpr int kPathColumns = 65;
const QString kListArea = QStringLiteral("picTreeParent");
const QString kPanelArea = QStringLiteral("picFileView");

constexpr int kCountIntervalMs = 100;

// A click on the bottom frame row acts as a key by its column; the ranges are fixed.

bool IsDriveName(const QString& path) {
    // Exactly two characters: "D:" is a drive name, "D:/docs" is not and is looked up as a path by
    // Show.
    return path.size() == 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

}  // namespace

// Shared with the worker: whoever lets go last frees it, also when the program closes first.
struct cTreeWindow::ScanState {
    std::atomic<bool> cancel{false};
    std::atomic<int> progress{0};
    // Written by the worker; the window may read it only after Run has returned true.
    TreeScanResult result;
};

cTreeWindow::cTreeWindow(BoxHost& main, TreeWindowRoles roles, QString mask)
    : cBox(main, InputMode::DirectoryTree, HostArea::Window),
      roles_(std::move(roles)),
      mask_(mask.isEmpty() ? QStringLiteral("*.*") : std::move(mask)),
      listArea_(&HostSurface(main.Screen(), kListArea)),
      panel_(&HostSurface(main.Screen(), kPanelArea)) {
    acceptShift_ = true;
}

cTreeWindow::~cTreeWindow() {
    // Only asks the worker to stop, without waiting: the worker holds its own reference to the
    // state. The file system is captured as a plain pointer and has to outlive it.
    if (scan_) scan_->cancel.store(true);
}

QString cTreeWindow::Show(const QString& title, const QString& message, const QString& startPath,
                          bool, bool readCache) {
    if (Main().settings().UseBrowseForFolders) return FolderDialog(title, message, startPath);
    TreeFileView = true;
    // Set before DrawWindow, which draws it, and kept because a resize draws it again.
    message_ = message;
    DrawWindow(title);

    // The volume of the start path, and where on it the cursor starts.
    VolumeTable* volumes = roles_.volumes;
    Volume volume;
    volume.letter = QLatin1Char('C');
    volume.mountPoint = QStringLiteral("/");
    QString start = startPath.trimmed();
    if (volumes) {
        std::optional<Volume> found = IsDriveName(start)
                                          ? volumes->VolumeByLetter(start[0].toUpper())
                                          : volumes->VolumeOf(start);
        if (found) volume = *found;
        if (IsDriveName(start)) start = volumes->LastDirectory(volume.letter);
    }
    Build(volume, readCache);
    // A scan handles events while it waits, so the program may have been closed before Build
    // returns.
    if (Main().Closed()) return {};
    if (!start.isEmpty() && VolumeTable::NormalizePath(start) == mountPoint_)
        start = RootPath();
    else
        while (start.size() > 1 && start.endsWith(QLatin1Char('/'))) start.chop(1);
    ShowPath(start);
    PlaceCursor();
    if (!Wait()) return {};
    return result_;
}

QString cTreeWindow::FolderDialog(const QString& title, const QString& message,
                                  const QString& startPath) {
    FolderRequest request;
    request.title = title;
    request.prompt = message;
    request.startPath = startPath;
    request.includeFiles = Main().settings().TreeViewFile;
    std::optional<QString> chosen = roles_.dialogs.BrowseForFolder(request);
    // Unlike Esc in the tree window, which gives an empty string, a cancelled dialog gives back
    // the start path.
    if (!chosen) return startPath;
    QString path = *chosen;
    // A file stands for its directory.
    struct stat st {};
    if (!path.isEmpty() && roles_.files.Stat(EncodePath(path).constData(), &st) == 0 &&
        !S_ISDIR(st.st_mode))
        path = QFileInfo(path).path();
    return path;
}

// With 25 rows the list has 15; the minimum of 1 keeps paging and the surface height positive on a
// tiny screen.
int cTreeWindow::Visible() const { return std::max(1, Screen().Rows() - 10); }

QString cTreeWindow::RootPath() const { return TreeScan::RootPath(mountPoint_); }

int cTreeWindow::WindowLeft() const {
    return std::max(0, (Screen().Columns() - kWindowColumns) / 2 - 3);
}

void cTreeWindow::DrawWindow(const QString& title) {
    title_ = title;
    Open(WindowLeft(), 3, kWindowColumns, Screen().Rows() - 4);
    DrawWindowParts(true);
}

void cTreeWindow::ScreenResized() {
    if (Closed()) return;
    Reshape(WindowLeft(), 3, kWindowColumns, Screen().Rows() - 4);
    // Boxes open over the window stay over it.
    DrawWindowParts(false);
    if (building_) {
        // The scan's count comes with its next tick.
        DrawWaitTexts();
        return;
    }
    ShowPath(current_);
    DrawList();
}

void cTreeWindow::DrawWindowParts(bool raise) {
    const int w = Screen().Columns(), h = Screen().Rows();
    const QString& title = title_;
    Area().DrawFrame(0, 0, kWindowColumns - 1, h - 5);
    DrawTitle(title);
    DrawKeyHelp();
    PutText(2, 1, QStringLiteral("Path="));
    DrawMessage();

    const Color back = BackColor();
    Surface& panel = *panel_;
    panel.SetBackColor(back);
    panel.SetForeColor(BoxColors::Text);
    panel.Resize(kPanelColumns, h - 8);
    // 80 columns give 48, while the list covers columns 4 to 46 of a window starting at 0, so one
    // blank column separates them.
    panel.Move(std::max(0, (w - kWindowColumns) / 2 + 45), 5);
    panel.Clear();
    panel.DrawFrame(0, 0, kPanelColumns - 1, h - 9);
    const QString panelTitle = LoadMessage(Msg::ListFiles);
    panel.ClearCells(3, 0, TextCells(panelTitle) + 2, 1);
    panel.DrawText(4, 0, panelTitle, BoxColors::Title, back);
    panel.SetVisible(true);
    if (raise) Screen().Raise(panel);

    Surface& list = *listArea_;
    list.SetBackColor(back);
    list.SetForeColor(BoxColors::Text);
    list.Resize(kListColumns, Visible());
    list.Move(Area().Left() + 4, Area().Top() + 3);
    list.Clear();
    list.SetVisible(true);
    if (raise) Screen().Raise(list);
}

void cTreeWindow::DrawKeyHelp() {
    const int row = Screen().Rows() - 5;
    const struct {
        const char* key;
        int message;
        int code;
    } items[] = {{"Esc", 1130, Vk::Escape}, {"<", 1131, 188}, {">", 1132, 190},
                 {"W", 1133, 'W'},          {"R", 1134, 'R'}, {"L", 1004, 'L'}};
    // The whole text is put together first only to measure it: the frame is cleared for its width
    // plus one blank at each end.
    QString plain;
    for (const auto& item : items)
        plain += QString::fromLatin1(item.key) + QLatin1Char(':') + LoadMessage(item.message) +
                 QStringLiteral("  ");
    plain.chop(2);
    Area().ClearCells(2, row, TextCells(plain) + 2, 1);
    // A click acts on the label it hits, wherever the language's texts put it.
    helpClicks_.clear();
    // Follows the same layout as plain, two blanks between labels. If the first label takes 10
    // cells it covers columns 3 to 12, the next starts at 15, and the end stored for a click is
    // inclusive.
    int column = 3;
    for (const auto& item : items) {
        if (column > 3) column += 2;
        const int from = column;
        column = PutHighlighted(column, row, QString::fromLatin1(item.key));
        column = PutText(column, row, QLatin1Char(':') + LoadMessage(item.message));
        helpClicks_.push_back(HelpClick{from, column - 1, item.code});
    }
}

void cTreeWindow::DrawMessage() {
    const int row = Screen().Rows() - 6;
    Area().ClearCells(1, row, kWindowColumns - 2, 1);
    int column = PutText(4, row, message_, Colors::Cyan);
    if (notice_.isEmpty()) return;
    // The notice follows the message, or takes its place when both do not fit.
    const int last = kWindowColumns - 4;
    // Example: a message ending before column 24 puts the notice at 26, where 44 cells still fit
    // before column 70; a longer notice replaces the message.
    if (message_.isEmpty()) {
        column = 4;
    } else if (column + 2 + TextCells(notice_) > last) {
        Area().ClearCells(1, row, kWindowColumns - 2, 1);
        column = 4;
    } else {
        column += 2;
    }
    PutText(column, row, LeftCells(notice_, last - column), BoxColors::Title);
}

void cTreeWindow::DrawWaitTexts() {
    const int h = Screen().Rows();
    Surface& list = *listArea_;
    list.Clear();
    list.DrawText(10, (h - 11) / 2 - 1, LoadMessage(Msg::NowSearchingDirectory), BoxColors::Text,
                  BackColor());
    list.DrawText(0, h - 11, LoadMessage(Msg::PleaseWait), BoxColors::Text, BackColor());
}

void cTreeWindow::DrawCount(int count) {
    const QString digits = QString::number(count);
    const int row = (Screen().Rows() - 11) / 2 + 1;
    // Right-aligned to end at column 19, in inverse colours. A scan's count never shrinks, so the
    // new digits cover the old ones without clearing.
    listArea_->DrawText(std::max(0, 20 - TextCells(digits)), row, digits, BackColor(),
                        Colors::White);
}

void cTreeWindow::Build(const Volume& volume, bool readCache) {
    // OnKey and OnMouse can run during the scan and must not touch the list while this is set.
    building_ = true;
    letter_ = volume.letter;
    mountPoint_ = VolumeTable::NormalizePath(volume.mountPoint);
    list_ = TreeEntryList();
    notice_.clear();
    DrawMessage();
    DrawWaitTexts();
    const QString cache = CachePath();
    {
        BusyPointer busy(Main().Window());
        // Scan runs when no cache is wanted, there is no path for one, the file is missing, or it
        // belongs to another volume. A damaged file does not lead there, since ReadCache has
        // reported it and returns true.
        if (!readCache || cache.isEmpty() || !PathExists(roles_.files, cache) || !ReadCache(cache))
            Scan();
    }
    // An empty cache file or an abandoned scan leaves nothing; with at least the root line, a
    // cursor_ of 0 is valid.
    if (list_.IsEmpty()) list_ = TreeEntryList({TreeEntry{0, RootPath()}});
    building_ = false;
    DrawMessage();
}

QString cTreeWindow::CachePath() {
    const QString settingDir = roles_.settingDirectory;
    // An empty path means no cache: Build then scans and WriteCache does nothing.
    if (settingDir.isEmpty() || letter_.isNull()) return {};
    const QString& name = roles_.exeBaseName;
    const QString base = name.isEmpty() ? QStringLiteral("Tarvik") : name;
    return TreeCacheFile::PathFor(settingDir, letter_, base);
}

// A file that cannot be read, or a line that is not "depth blank path", is reported; the tree
// then holds what was read before it. False when the file is the tree of another volume: a
// letter names whichever volume is mounted now, so a cache whose root is another mount point
// (written before the letters shifted) is left alone and the volume scanned instead.
bool cTreeWindow::ReadCache(const QString& path) {
    Result<TreeCacheFile::Contents> contents = TreeCacheFile::Read(path);
    if (!contents) {
        ShowCacheError(DisplayPath(path) + QStringLiteral("\r") + contents.error().message,
                       contents.error().code);
        // True although nothing was read: the user has seen the error, and Build goes on with the
        // root line alone instead of scanning.
        return true;
    }
    if (!contents->list.IsEmpty() &&
        VolumeTable::NormalizePath(contents->list.At(0).path) != VolumeTable::NormalizePath(RootPath()))
        return false;
    list_ = std::move(contents->list);
    if (contents->badLine > 0)
        ShowCacheError(DisplayPath(path) + QStringLiteral("\r") + LoadMessage(Msg::BadLine) +
                           QString::number(contents->badLine),
                       EINVAL);
    return true;
}

void cTreeWindow::ShowCacheError(const QString& description, int code) {
    MsgRequest request;
    // The code is shown in hexadecimal as unsigned: 13 gives "&HD", and -1 gives "&HFFFFFFFF"
    // rather than a minus sign.
    request.text = LoadMessage(Msg::CannotReadTreeCache) + description + QStringLiteral("\r&H") +
                   QString::number(static_cast<uint>(code), 16).toUpper();
    request.caption = Main().settings().Title;
    request.icon = MsgIcon::Warning;
    roles_.dialogs.MessageBox(request);
}

void cTreeWindow::Scan() {
    auto state = std::make_shared<ScanState>();
    scan_ = state;
    TreeScanRequest request;
    request.mountPoint = mountPoint_;
    request.viewHidden = Main().settings().ViewHidden;
    request.viewSystem = Main().settings().ViewSystem;
    request.limit = Limit;
    // Copied out of the window because the worker may outlive it; the worker's lambda must not
    // capture this.
    std::function<void()> beforeListing = roles_.beforeListing;
    FileSystem* files = &roles_.files;
    DrawCount(0);
    countTimer_ = roles_.clock.StartTimer(kCountIntervalMs, [this, state] {
        DrawCount(state->progress.load(std::memory_order_relaxed));
    });
    const bool finished = roles_.background.Run([state, request, beforeListing, files] {
        if (beforeListing) beforeListing();
        state->result = TreeScan::Run(*files, request, state->cancel, &state->progress);
    });
    // Stopped first, so that no later tick draws over the final count or the tree.
    countTimer_.reset();
    scan_.reset();
    // The worker may still be writing its result here, so it must not be read; list_ stays empty
    // and Build adds the root.
    if (!finished) {
        // The program is closing; the worker drops its result when it ends.
        state->cancel.store(true);
        return;
    }
    TreeScanResult& result = state->result;
    DrawCount(result.collected);
    list_ = std::move(result.list);
    // A stopped scan keeps its partial tree; the notes tell the user why it is incomplete.
    QStringList notes;
    if (result.limitReached)
        notes << LoadMessage(Msg::DirectoryLimitReached) + QString::number(Limit);
    if (result.unreadable > 0)
        notes << LoadMessage(Msg::UnreadableDirectories) + QString::number(result.unreadable);
    if (result.cancelled) notes << LoadMessage(Msg::SearchStopped);
    notice_ = notes.join(QStringLiteral("  "));
}

void cTreeWindow::ShowPath(const QString& path) {
    // Set even when the path is not in the tree, for example a hidden directory given as the
    // start; Return then still gives this path.
    current_ = path;
    Area().ClearCells(7, 1, kPathColumns, 1);
    Area().SetForeColor(Colors::Cyan);
    Area().Locate(7, 1);
    Area().PrintPath(DisplayPath(path), kPathColumns);
    Area().SetForeColor(BoxColors::Text);
    std::vector<PanelFile> files;
    // Listing is left out while Shift movement has cleared TreeFileView and for paths outside the
    // tree; a failed listing also leaves the panel empty.
    if (TreeFileView && (path == RootPath() || list_.IndexOf(path) >= 0)) {
        Result<std::vector<PanelFile>> listed = TreeFilePanel::List(roles_.files, path, mask_);
        if (listed) files = std::move(*listed);
    }
    TreeDrawing::DrawFilePanel(*panel_, files, Main().settings().ColorNomal,
                               Main().settings().ColorReadOnly);
}

void cTreeWindow::DrawList() {
    const int top = TreeDrawing::TopRow(list_.Count(), cursor_, Visible());
    TreeDrawing::DrawTreeList(*listArea_, list_, top, cursor_, BackColor());
}

void cTreeWindow::PlaceCursor() {
    // IndexOf gives -1 for a path outside the tree, which puts the cursor on the root line without
    // changing current_.
    cursor_ = std::max(0, list_.IndexOf(current_));
    DrawList();
}

void cTreeWindow::MoveTo(int index) {
    // Tested first because clamp needs an upper bound not below the lower one, and an empty list
    // would give -1.
    if (list_.IsEmpty()) return;
    cursor_ = std::clamp(index, 0, list_.Count() - 1);
    ShowPath(list_.At(cursor_).path);
    DrawList();
}

void cTreeWindow::OnKey(const KeyEvent& key) {
    if (building_) {
        if (key.keyCode == Vk::Escape && scan_) scan_->cancel.store(true);
        return;
    }
    const int code = key.keyCode, last = list_.Count() - 1, v = Visible();
    // Tested before the switch, so Shift+L jumps to the next name beginning with L while plain L
    // asks for a drive.
    if ((key.shift & Shift::ShiftKey) && code >= 'A' && code <= 'Z') {
        const int found = list_.FindInitial(cursor_, QChar(code));
        if (found >= 0) MoveTo(found);
        return;
    }
    // Until a key is released, ShowPath then leaves the file panel empty, so running through the
    // tree reads no directories.
    if ((key.shift & Shift::ShiftKey) && (code == Vk::Up || code == Vk::Down)) TreeFileView = false;
    switch (code) {
        case Vk::Up:
            // At either end only the list is redrawn; current_ keeps its path, even one that is
            // not in the tree.
            cursor_ > 0 ? MoveTo(cursor_ - 1) : DrawList();
            break;
        case Vk::Down:
            cursor_ < last ? MoveTo(cursor_ + 1) : DrawList();
            break;
        case Vk::Prior:
            MoveTo(cursor_ <= v ? 0 : cursor_ - v);
            break;
        case Vk::Next:
            MoveTo(cursor_ + v >= last ? last : cursor_ + v);
            break;
        case Vk::OemComma:  // "<"
        case Vk::Home:
            MoveTo(0);
            break;
        case Vk::OemPeriod:  // ">"
        case Vk::End:
            MoveTo(last);
            break;
        case Vk::Left:
        case Vk::Back:
            if (cursor_ > 0 && list_.IndexOf(current_) >= 0) MoveTo(list_.ParentOf(cursor_));
            break;
        case Vk::Return:
            result_ = current_.trimmed();
            Close();
            break;
        case Vk::Escape:
            result_.clear();
            Close();
            break;
        case 'L':
            AskDrive();
            break;
        case 'R':
            Rescan();
            break;
        case 'W':
            WriteCache();
            break;
        case Vk::Apps:
            PopUp(-1, -1);
            break;
        default:
            // "1" means drive A, so "3" asks for C and "9" for I; the number pad follows the same
            // rule.
            if (code >= '1' && code <= '9') ChangeDrive(QChar(u'A' + (code - '1')));
            if (code >= Vk::Numpad(1) && code <= Vk::Numpad9)
                ChangeDrive(QChar(u'A' + (code - Vk::Numpad(1))));
            break;
    }
}

void cTreeWindow::KeyUp(const KeyEvent&) {
    // The panel is filled once the Shift movement ends.
    if (Closed() || building_ || TreeFileView) return;
    TreeFileView = true;
    ShowPath(current_);
}

void cTreeWindow::OnMouse(const MouseEvent& event) {
    if (building_) return;
    if (event.kind == MouseEvent::Wheel) {
        // The wheel acts as the arrow keys and passes Shift on, so Shift with the wheel also
        // postpones the file panel.
        if (event.wheelDelta != 0)
            OnKey(KeyEvent{event.wheelDelta > 0 ? Vk::Up : Vk::Down, event.shift, {}, false});
        return;
    }
    if (event.kind != MouseEvent::Press) return;
    if (event.button == MouseEvent::Left && event.row == Screen().Rows() - 5) {
        for (const HelpClick& click : helpClicks_)
            if (event.column >= click.from && event.column <= click.to) OnKey(Key(click.key));
        return;
    }
    // The same offsets and size at which DrawWindowParts places the list, so the two have to
    // change together.
    const bool onList = event.column >= 4 && event.column < 4 + kListColumns && event.row >= 3 &&
                        event.row < 3 + Visible();
    if (event.button == MouseEvent::Right && onList)
        PopUp(event.column + Area().Left(), event.row + Area().Top());
}

void cTreeWindow::OnClosing() {
    // These surfaces are shown apart from the window's own area, so they are hidden here.
    listArea_->SetVisible(false);
    panel_->SetVisible(false);
}

void cTreeWindow::ChangeDrive(QChar letter) {
    VolumeTable* volumes = roles_.volumes;
    if (!volumes) return;
    std::optional<Volume> volume = volumes->VolumeByLetter(letter);
    if (!volume || !volumes->IsReady(volume->mountPoint)) return;
    Build(*volume, true);
    if (Main().Closed()) return;
    QString start = volumes->LastDirectory(volume->letter);
    if (VolumeTable::NormalizePath(start) == mountPoint_) start = RootPath();
    ShowPath(start);
    PlaceCursor();
}

void cTreeWindow::AskDrive() {
    const QString drive = cDriveBox(Main(), roles_.volumes).Show(LoadMessage(Msg::ChangeDrive, true),
                                                 LoadMessage(Msg::SpecifyDriveName), current_);
    if (IsDriveName(drive)) ChangeDrive(drive[0].toUpper());
}

void cTreeWindow::Rescan() {
    // A copy, because Build replaces letter_ and mountPoint_ from its argument.
    Volume volume;
    volume.letter = letter_;
    volume.mountPoint = mountPoint_;
    Build(volume, false);
    if (Main().Closed()) return;
    // current_ survives the rescan; if its directory is gone, the path stays and the cursor goes
    // to the root.
    ShowPath(current_);
    PlaceCursor();
}

void cTreeWindow::WriteCache() {
    // A cache that cannot be written is no reason to disturb the user.
    const QString path = CachePath();
    if (!path.isEmpty()) (void)TreeCacheFile::Write(path, list_);
}

void cTreeWindow::PopUp(int column, int row) {
    DesktopHost* desktop = roles_.desktop;
    if (!desktop || !Main().Window()) return;
    constexpr int kCopyTree = 1;
    MenuItem copy;
    copy.id = kCopyTree;
    copy.caption = LoadMessage(Msg::CopyTreeClipboard);
    if (desktop->ShowMenu({copy}, column, row) != kCopyTree) return;
    // The whole tree is copied, not just the rows on screen.
    Main().Window()->SetClipboardText(list_.ClipboardText(Main().settings().Japanese));
}
