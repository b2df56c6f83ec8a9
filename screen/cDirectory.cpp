/*
 * Takes the file list from one directory to another. ChangeDirectory() is the centre: it resolves
 * the wanted path, checks the drive, falls back to a directory that can be entered, and then has
 * ReadWaiting() list it on a background task. OpenDirectory(), ParentDirectory(), Refresh() and
 * Start() all go through it and differ in where the cursor lands. The window stays live during the
 * listing, so reading_ keeps a second change out until the first has ended. Redraw() shows the
 * table again without a read.
 */
#include "screen/cDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "boxes/cInputBox.h"
#include "config/InputMode.h"
#include "config/MessageIds.h"
#include "config/Settings.h"
#include "grid/SystemDialogs.h"
#include "grid/TextCells.h"
#include "grid/TextScreen.h"
#include "host/BoxHost.h"
#include "host/RoleHeaders.h"
#include "platform/BackgroundTask.h"
#include "platform/NativePath.h"
#include "platform/VolumeTable.h"
#include "screen/FileList.h"
#include "screen/FileListObserver.h"
#include "screen/FileTable.h"
#include "screen/SortOrderList.h"

namespace {

// Red of the empty-list message.
constexpr Color kEmptyListFill = 255;
// While a read waits the file list takes no keys, as during a copy.

// 0 when the directory can be entered, else the errno that says why not.
int EnterError(FileSystem& fs, const QString& path) {
    const QByteArray native = EncodePath(path);
    struct stat st;
    if (fs.Stat(native.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // Search permission is enough here: a directory that can be entered but not listed passes, and
    // is left to the read.
    if (fs.Access(native.constData(), X_OK) != 0) return errno;
    return 0;
}

bool CanEnter(FileSystem& fs, const QString& path) { return EnterError(fs, path) == 0; }

// "/home/docs" gives "/home"; "/home" and a text without any slash both give "/", so repeated
// calls on an absolute path end at the root.
QString ParentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) return QStringLiteral("/");
    return path.left(slash);
}

QString LastComponent(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// "D" or "D:" alone: a drive.
bool IsDriveForm(const QString& p) {
    // ASCII letters only: a one-letter name in another script is a directory name, not a drive.
    if (p.isEmpty() || p.size() > 2 || !p[0].isLetter() || p[0].unicode() > 0x7F) return false;
    return p.size() == 1 || p[1] == QLatin1Char(':');
}

}  // namespace

cDirectory::cDirectory(BoxHost& main, FileTable& table, FileList& list, SortOrderList& sortOrders,
                       DirectoryRoles roles)
    : main_(main), table_(table), list_(list), sortOrders_(sortOrders), roles_(roles) {}

// Drive letters are translated first, because the later steps know only "~", absolute and relative
// forms. What is then still relative is joined to the directory shown, or to the start directory
// before the first read.
QString cDirectory::ResolvePath(const QString& text) const {
    VolumeTable* volumes = roles_.volumes;
    QString p = volumes ? volumes->FromDriveLetterPath(text) : text;
    // "~" and "~/docs" lead to the home directory; "~docs" is an ordinary relative name.
    if (p == QLatin1String("~") || p.startsWith(QLatin1String("~/")))
        p = roles_.env.homeDir + p.mid(1);
    if (!p.startsWith(QLatin1Char('/'))) {
        const QString base =
            table_.GetCurDir().isEmpty() ? roles_.env.currentDir : table_.GetCurDir();
        p = base + QLatin1Char('/') + p;
    }
    return VolumeTable::NormalizePath(p);
}

// Climbs one level at a time until a directory can be entered. With "/a/b/c" and "/a/b" both gone
// it ends at "/a". The root is accepted without a test, which ends the loop.
QString cDirectory::FallbackDirectory() const {
    QString p = table_.GetCurDir();
    if (p.isEmpty()) p = roles_.env.currentDir;
    while (!p.isEmpty() && p != QLatin1String("/") && !CanEnter(roles_.files, p)) p = ParentOf(p);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

bool cDirectory::AtDriveRoot() const {
    const QString& cur = table_.GetCurDir();
    if (cur == QLatin1String("/")) return true;
    VolumeTable* volumes = roles_.volumes;
    return volumes && volumes->IsDriveRoot(cur);
}

// The volume is looked up again in each round, so a Retry judges the drive as it is then. The
// error numbers are picked here to give the message its text; no system call has set them.
bool cDirectory::DriveCheck(const QString& drive) {
    VolumeTable* volumes = roles_.volumes;
    if (!volumes) return true;
    const bool letter = IsDriveForm(drive);
    for (;;) {
        const auto volume = letter ? volumes->VolumeByLetter(drive[0]) : volumes->VolumeOf(drive);
        int err = 0;
        if (!volume) {
            if (!letter) return true;  // a path outside every volume has no drive to check
            err = ENODEV;
        } else if (!volumes->IsReady(volume->mountPoint)) {
            // Removable and CD drives report a missing medium, network drives a timeout, and other
            // types an input/output error.
            err = volume->type == DriveType::Removable || volume->type == DriveType::CdRom
                      ? ENOMEDIUM
                  : volume->type == DriveType::Remote ? ETIMEDOUT
                                                      : EIO;
        }
        if (err == 0) return true;
        MsgRequest ask;
        ask.text = QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral(" : ") +
                   QString::number(err);
        ask.caption = main_.settings().Title;
        ask.icon = MsgIcon::Stop;
        ask.buttons = MsgButtons::RetryCancel;
        ask.defaultButton = 1;
        if (roles_.dialogs.MessageBox(ask) != MsgAnswer::Retry) return false;
    }
}

bool cDirectory::ChangeDirectory(const QString& path, int cursor) {
    // The window still handles input while a listing runs, so a second change can be asked for
    // before the first has finished.
    if (reading_) return false;
    VolumeTable* volumes = roles_.volumes;
    // A copy, because SetCurDir() replaces the path below, while the end of this method still asks
    // whether there was one before.
    const QString current = table_.GetCurDir();
    QString next, refused;
    int refusal = 0;
    if (IsDriveForm(path)) {
        const QChar letter = path[0].toUpper();
        // Staying on the same drive needs no drive check, so no Retry/Cancel question comes up for
        // it.
        const bool sameDrive = volumes && !current.isEmpty() && volumes->LetterOf(current) == letter;
        if (!sameDrive && !DriveCheck(QString(letter))) return false;
        // A drive alone means the directory last remembered on it. When there is none, or it
        // cannot be entered, the fallback is taken without setting a refusal, so no notice
        // follows.
        next = volumes ? volumes->LastDirectory(letter) : QString();
        if (next.isEmpty() || !CanEnter(roles_.files, next)) next = FallbackDirectory();
    } else {
        if (cInputBox::RefuseUnknownDrive(main_, volumes, roles_.dialogs, path)) return false;
        const QString wanted = ResolvePath(path);
        if (volumes) {
            const auto from = current.isEmpty() ? std::nullopt : volumes->VolumeOf(current);
            const auto to = volumes->VolumeOf(wanted);
            // Two paths outside every volume do not count as the same drive, but DriveCheck() then
            // passes the wanted one at once.
            const bool sameDrive = from && to && from->mountPoint == to->mountPoint;
            if (!sameDrive && !DriveCheck(wanted)) return false;
        }
        refusal = EnterError(roles_.files, wanted);
        next = refusal == 0 ? wanted : FallbackDirectory();
        if (refusal) refused = wanted;
    }
    // Refused and still here: the cursor stays on the entry it was on, not on "..".
    QString stayOn;
    if (refusal && next == current && list_.ActiveFile() >= 1 &&
        list_.ActiveFile() <= table_.FileCount())
        stayOn = table_.Entry(list_.ActiveFile()).fileName;

    // From here on the change takes effect. Every return of false lies above, so a refused drive
    // check leaves the path, table and cursor as they were.
    table_.SetCurDir(next);
    if (volumes) volumes->RememberDirectory(next);
    FileListObserver* observer = list_.Observer();
    if (observer) observer->ShowPathFields();
    ShowWaitNotice();

    // Page and cursor refer to the old entries, which ReadWaiting() is about to clear.
    list_.ForgetPage();
    list_.SetActiveFile(-1);
    const std::optional<int> read = ReadWaiting();
    if (!read) return true;  // closing: nothing more to show
    const int count = *read;
    if (count < 1) {
        ShowEmptyList(count);
    } else {
        if (observer) observer->ShowTotals();
        // The kept entry goes before the cursor the caller asked for. If it has vanished from the
        // new listing, the caller's index is used, and 0 leaves the list without a cursor for
        // PlaceCursorOn() to set.
        const int kept = stayOn.isEmpty() ? -1 : table_.FindEntry(stayOn);
        if (kept >= 1)
            list_.SetActiveFile(kept);
        else if (cursor >= 1)
            list_.SetActiveFile(cursor);
    }
    table_.SetAllTagged(false);
    // ReadWaiting() has put back the mode from before the read; after a completed change the keys
    // belong to the file list whatever that mode was.
    main_.SetInputMode(InputMode::FileList);
    // The list was read again all the same; say why the wanted one was not, so a refusal does
    // not look like nothing happened. A start directory that is gone falls back quietly.
    if (refusal && !current.isEmpty()) {
        MsgRequest tell;
        tell.text = DisplayPath(refused) + QStringLiteral("\n") +
                    QString::fromLocal8Bit(std::strerror(refusal));
        tell.caption = main_.settings().Title;
        tell.icon = MsgIcon::Stop;
        roles_.dialogs.MessageBox(tell);
    }
    // Also true after a refusal, because a directory was read and shown. Callers must not take it
    // to mean that the wanted one was reached.
    return true;
}

// If the current directory has gone meanwhile, this lands in the nearest one above it and shows
// the refusal notice.
void cDirectory::Refresh(int cursor) { ChangeDirectory(table_.GetCurDir(), cursor); }

void cDirectory::Redraw() {
    if (table_.GetCurDir().isEmpty()) return;  // nothing read yet
    FileListObserver* observer = list_.Observer();
    if (observer) {
        observer->ShowPathFields();
        observer->ShowMask();
    }
    if (reading_) {
        ShowWaitNotice();
        return;
    }
    if (table_.FileCount() < 1) {
        // -1 makes ShowEmptyList() show the stored read error instead of the "no file" message.
        ShowEmptyList(table_.ReadError().isEmpty() ? 0 : -1);
        return;
    }
    if (observer) observer->ShowTotals();
    // Cursor and page are noted before the two calls below drop them. Without a cursor the page
    // alone is drawn again.
    const int cursor = list_.ActiveFile();
    const int page = list_.CurrentPage();
    list_.ForgetPage();
    list_.SetActiveFile(-1);
    if (cursor >= 1)
        list_.SetActiveFile(cursor);
    else if (page >= 1)
        list_.DrawPage(page);
}

// A read that was given up counts as 0 here, like an empty directory; ChangeDirectory() uses
// ReadWaiting() itself to tell the two apart.
int cDirectory::ReadDirectory() { return ReadWaiting().value_or(0); }

// Collects the settings into a request, empties the table, lists on the worker and installs the
// result back on the calling side. The table itself is not handed to the worker.
std::optional<int> cDirectory::ReadWaiting() {
    FileTable::ReadOptions options;
    options.sortOrder = sortOrderInForce_;
    options.viewHidden = main_.settings().ViewHidden;
    options.viewSystem = main_.settings().ViewSystem;
    // A volume's mount point lies inside its parent volume here: only "/" has no "..".
    options.driveRoot = table_.GetCurDir() == QLatin1String("/");
    options.sortOrders = &sortOrders_;
    const FileTable::ReadRequest request = table_.Request(options);
    table_.Clear();
    if (main_.Closed()) return std::nullopt;

    // The worker owns its request and result: after a close it may finish long after this
    // window is gone.
    auto result = std::make_shared<FileTable::ReadResult>();
    // Request and hook are captured by copy and the result by shared pointer, so the work holds no
    // reference to this object.
    std::function<void()> work = [request, result, hook = roles_.beforeListing] {
        if (hook) hook();
        *result = FileTable::List(request);
    };
    // Flag and Busy mode must be set before Run(), which waits while the window stays live, and
    // both are undone whether or not the listing finished.
    reading_ = true;
    modeBeforeRead_ = main_.CurrentInputMode();
    main_.SetInputMode(InputMode::Busy);
    const bool finished = roles_.background.Run(std::move(work));
    main_.SetInputMode(modeBeforeRead_);
    reading_ = false;
    // After an unfinished run the worker may still be writing the result, so it must not be
    // touched here.
    if (!finished) return std::nullopt;
    return table_.Install(std::move(*result));
}

// Clears the area between the information panel and the status line: with 25 rows, the 17 rows
// from 7 to 23. In 80 columns a notice 20 cells wide gets its frame at column (80 - 22) / 2 = 29
// and its text at 30.
void cDirectory::ShowWaitNotice() {
    TextScreen& screen = main_.Screen();
    Surface& s = screen.Main();
    const int w = screen.Columns(), h = screen.Rows();
    s.ClearCells(1, 7, w - 2, h - 8);
    if (FileListObserver* observer = list_.Observer())
        observer->StatusLine(main_.LoadMessage(Msg::NowSearchingDirectory), 0);
    const QString wait = main_.LoadMessage(Msg::PleaseWait);
    const int width = TextCells(wait);
    const int left = (w - (width + 2)) / 2;
    s.DrawFrame(left, 10, width + 1, 2);
    s.DrawText(left + 1, 11, wait, Colors::White, -1);
}

// A negative count shows the table's read error, 0 the message that no file was found. The cursor
// is taken away in both cases.
void cDirectory::ShowEmptyList(int count) {
    TextScreen& screen = main_.Screen();
    Surface& s = screen.Main();
    const int w = screen.Columns(), h = screen.Rows();
    s.ClearCells(1, 7, w - 2, h - 8);
    FileListObserver* observer = list_.Observer();
    if (observer) observer->ShowEmptyFields();
    const QString text = count < 0 ? table_.ReadError() : main_.LoadMessage(Msg::CannotFindFile);
    s.Locate((w - TextCells(text)) / 2, 11);
    s.PrintCells(text, kEmptyListFill, main_.settings().ColorBack);
    list_.SetActiveFile(-1);
    if (observer) observer->StatusLine(QString(), 1);
}

QString cDirectory::MaskFile() const { return table_.MaskFile(); }

void cDirectory::SetMaskFile(const QString& mask) {
    table_.SetMaskFile(mask);
    main_.settings().MaskFile = mask;
    if (FileListObserver* observer = list_.Observer()) observer->ShowMask();
}

// Call this before ChangeDirectory(): the read takes its order from sortOrderInForce_, so a later
// call would affect only the next one.
void cDirectory::UseDirectorySortOrder() {
    if (!main_.settings().KeepSortOrder) sortOrderInForce_ = QStringLiteral("X");
}

// An empty or unlisted name puts the cursor on entry 1; an empty table gets none.
void cDirectory::PlaceCursorOn(const QString& fileName) {
    if (table_.FileCount() < 1) return;
    const int index = fileName.isEmpty() ? -1 : table_.FindEntry(fileName);
    list_.SetActiveFile(index >= 1 ? index : 1);
}

void cDirectory::OpenDirectory(int index) {
    if (index < 1 || index > table_.FileCount()) return;
    const FileEntry& entry = table_.Entry(index);
    if (!entry.IsDirectory()) return;
    // ".." goes through ParentDirectory(), so the cursor ends on the directory just left instead
    // of on entry 1.
    if (entry.IsParent()) {
        ParentDirectory();
        return;
    }
    UseDirectorySortOrder();
    ChangeDirectory(table_.PathOf(index), 1);
}

void cDirectory::ParentDirectory() {
    // Only "/" stops here. The mount point of another volume still leads to the directory above
    // it.
    if (table_.GetCurDir() == QLatin1String("/")) return;
    // Copied because the change replaces the current path, whose last part is needed afterwards:
    // going up from "/home/docs" puts the cursor on "docs".
    const QString current = table_.GetCurDir();
    UseDirectorySortOrder();
    if (!ChangeDirectory(ParentOf(current), 0)) return;
    PlaceCursorOn(LastComponent(current));
}

void cDirectory::Start(const QString& directory, const QString& file) {
    // A failed drive check at the start must not leave the list without a directory, so the start
    // directory, or the nearest one above it, is tried instead.
    if (!ChangeDirectory(directory, 0)) ChangeDirectory(FallbackDirectory(), 0);
    PlaceCursorOn(file);
}
