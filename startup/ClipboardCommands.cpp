#include "startup/ClipboardCommands.h"

#include <QDir>

#include "commands/FileCommands.h"
#include "config/MessageIds.h"
#include "grid/SystemDialogs.h"
#include "platform/ClipboardFormats.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "startup/MainProgramHost.h"
#include "startup/basTarvik.h"
#include "startup/frmMain.h"

namespace {

// "/home/a/" is cleaned to "/home/a" and gives "/home"; "/a" has its only slash at 0 and gives
// "/", as does a path without a slash.
QString ParentOf(const QString& path) {
    QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : clean.left(slash);
}

// Sources already in the destination directory: moving them there is nothing to do, and a
// drop of the list's own entries back on the window must not copy them onto themselves.
QStringList NotIn(const QStringList& paths, const QString& directory) {
    const QString dir = QDir::cleanPath(directory);
    QStringList rest;
    for (const QString& p : paths)
        if (ParentOf(p) != dir) rest.append(p);
    return rest;
}

void Transfer(frmMain& main, const QStringList& paths, bool moving) {
    MainProgramHost& host = main.Program();
    FileCommands commands(host, host, host, host, *main.Context().files);
    if (paths.isEmpty()) {
        host.Reread(true);
        return;
    }
    commands.TransferPaths(paths, main.ListDirectory(), moving);
}

// The modifier rule of a drag: Ctrl copies, Shift moves, no modifier keeps the proposal, any
// other combination allows nothing.
int EffectFor(int shift, int proposed) {
    // Bit 1 is Shift, bit 2 Ctrl, and bit 4 refuses the drop whatever else is held. So 2 copies, 1
    // moves, 3 gives DropNone and 0 returns the proposal.
    const bool s = shift & 1, c = shift & 2, a = shift & 4;
    if ((s && c) || a) return DropNone;
    if (c) return DropCopy;
    if (s) return DropMove;
    return proposed;
}

}  // namespace

namespace ClipboardCommands {

DesktopHost* DesktopOf(frmMain& main) { return main.Context().desktop; }

// Tagged entries win; the cursor's entry counts only when no tagged one qualifies. The parent
// entry is left out both times, so with the cursor on it and nothing tagged the result is empty,
// and callers must expect that.
QStringList SelectedPaths(frmMain& main) {
    FileTable& table = main.Table();
    QStringList paths;
    for (int i = 1; i <= table.FileCount(); ++i)
        if (table.Tagged(i) && !table.Entry(i).IsParent()) paths.append(table.PathOf(i));
    if (!paths.isEmpty()) return paths;
    const int cursor = main.List().ActiveFile();
    if (cursor >= 1 && cursor <= table.FileCount() && !table.Entry(cursor).IsParent())
        paths.append(table.PathOf(cursor));
    return paths;
}

void CopyToClipboard(frmMain& main) {
    const QStringList paths = SelectedPaths(main);
    DesktopHost* desktop = DesktopOf(main);
    if (paths.isEmpty() || !desktop) return;
    if (desktop->SetClipboardData(ClipboardFormats::Build(paths))) {
        main.Context().beep();
        return;
    }
    MsgRequest failed;
    failed.text = main.LoadMessage(Msg::CopyFailed);
    failed.caption = main.LoadMessage(Msg::CopyFailedCaption) + basTarvik::ProductTitle;
    failed.icon = MsgIcon::Stop;
    main.Context().dialogs->MessageBox(failed);
}

bool ClipboardHasFiles(frmMain& main) {
    DesktopHost* desktop = DesktopOf(main);
    return desktop && ClipboardFormats::Parse(desktop->ClipboardData()).has_value();
}

void PasteFromClipboard(frmMain& main) {
    DesktopHost* desktop = DesktopOf(main);
    if (!desktop) return;
    const auto list = ClipboardFormats::Parse(desktop->ClipboardData());
    if (!list || list->paths.isEmpty()) return;
    // What another program cut is moved, as desktop file managers do; what was copied is
    // copied, into the same directory too (the copy engine asks about each clash).
    if (list->cut)
        Transfer(main, NotIn(list->paths, main.ListDirectory()), true);
    else
        Transfer(main, list->paths, false);
}

void StartDrag(frmMain& main) {
    if (main.CurrentInputMode() != InputMode::FileList) return;
    const QStringList paths = SelectedPaths(main);
    DesktopHost* desktop = DesktopOf(main);
    if (paths.isEmpty() || !desktop) return;
    desktop->StartDrag(ClipboardFormats::Build(paths), DropCopy);
}

int DragOver(frmMain& main, const DragData& data) {
    if (main.CurrentInputMode() != InputMode::FileList) return DropNone;
    if (!ClipboardFormats::Parse(data.formats)) return DropNone;
    return EffectFor(data.shift, data.proposed);
}

void Drop(frmMain& main, const DragData& data, int effect, int button) {
    if (main.CurrentInputMode() != InputMode::FileList) return;
    const auto list = ClipboardFormats::Parse(data.formats);
    if (list) {
        effect = EffectFor(data.shift, effect);
        if (button == 2 && effect != DropNone) {
            DesktopHost* desktop = DesktopOf(main);
            std::vector<MenuItem> menu(4);
            menu[0].id = DropCopy;
            menu[0].caption = main.LoadMessage(Msg::DropCopy);
            menu[0].isDefault = true;
            menu[1].id = DropMove;
            menu[1].caption = main.LoadMessage(Msg::DropMove);
            menu[2] = MenuItem::Separator();
            menu[3].id = 99;
            menu[3].caption = main.LoadMessage(Msg::CancelButton);
            const int choice = desktop ? desktop->ShowMenu(menu, data.column, data.row) : 0;
            effect = choice == DropCopy || choice == DropMove ? choice : DropNone;
        }
        if (effect == DropCopy || effect == DropMove) {
            Transfer(main, NotIn(list->paths, main.ListDirectory()), effect == DropMove);
            main.Frame().StatusLine(QString(), 1);
            return;
        }
    }
    main.Program().Reread(true);
    main.Frame().StatusLine(QString(), 1);
}

}  // namespace ClipboardCommands
