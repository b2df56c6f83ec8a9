/*
 * Runs file-list commands that show a box and then apply its answer to the list. Where the answer
 * is a path or a sort order, an empty one ends the command without a change; otherwise the
 * directory is changed through GoTo or read again through Refresh. The functions keep no state
 * between calls: directory, mask, sort order and settings all live in the main window.
 */
#include "startup/ListBoxCommands.h"

#include <QDir>
#include <algorithm>

#include "boxes/ErrorPrompt.h"
#include "boxes/cDirJumpBox.h"
#include "boxes/cDriveBox.h"
#include "boxes/cDriveInfoBox.h"
#include "boxes/cHelpBox.h"
#include "boxes/cInputBox.h"
#include "boxes/cSortOrderBox.h"
#include "boxes/cViewAttrBox.h"
#include "config/MessageIds.h"
#include "platform/PathChecks.h"
#include "platform/Result.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/ContextRoles.h"
#include "startup/frmMain.h"

namespace {

// The command head item of the drive commands.
constexpr int kDriveHead = 4;
const QString kAllFiles = QStringLiteral("*.*");

void GoTo(frmMain& main, const QString& path) {
    main.Directory().UseDirectorySortOrder();
    main.Directory().ChangeDirectory(path, 1);
}

// The cursor is kept by number, not by name, so it may stand on another entry when the new list
// has a different order. An index below 1 is raised to 1, the first entry.
void RereadKeepingCursor(frmMain& main) {
    main.Directory().Refresh(std::max(1, main.List().ActiveFile()));
}

}  // namespace

namespace ListBoxCommands {

void Help(frmMain& main) { cHelpBox(main).Show(); }

void ChangeDirectory(frmMain& main) {
    const QString path =
        cInputBox(main, InputBoxRolesOf(main.Context()))
            .Show(main.LoadMessage(Msg::ChangeCurrentDirectory, true),
                  main.LoadMessage(Msg::SpecifyDirectoryOrTree), {}, cInputBox::Path);
    if (!path.isEmpty()) GoTo(main, path);
}

void DirectoryJump(frmMain& main) {
    QString path;
    {
        // The list file is written when the box goes, before the directory is read.
        cDirJumpBox box(main, ListFilePlacesOf(main.Context()), InputBoxRolesOf(main.Context()));
        path = box.Show();
    }
    if (!path.isEmpty()) GoTo(main, path);
}

void MakeDirectory(frmMain& main) {
    const QString name = cInputBox(main, InputBoxRolesOf(main.Context()))
                             .Show(main.LoadMessage(Msg::MakeDirectory, true),
                                   main.LoadMessage(Msg::SpecifyDirectory), {}, cInputBox::Line);
    if (name.isEmpty()) return;
    // Resolved once before the loop, so each retry works on the same path.
    const QString path = main.Directory().ResolvePath(name);
    for (;;) {
        const Result<void> made = MakePath(*main.Context().files, path);
        if (made) break;
        if (ErrorPrompt(*main.Context().dialogs, made.error().message) != ErrorChoice::Retry) break;
    }
    // Reached after success and after a failure the user gave up on; only an empty name skips the
    // reread.
    RereadKeepingCursor(main);
}

void DriveBox(frmMain& main) {
    main.Frame().SetCommandHead(kDriveHead);
    const QString drive =
        cDriveBox(main, main.Context().volumes)
            .Show(main.LoadMessage(Msg::ChangeDrive, true), main.LoadMessage(Msg::SpecifyDriveName),
                  main.Table().GetCurDir());
    if (!drive.isEmpty()) GoTo(main, drive);
    // Also reached when the box was left without a drive, so the head never keeps the drive item.
    main.Frame().SetCommandHead(0);
}

void SortOrder(frmMain& main) {
    const QString shown =
        main.settings().KeepSortOrder ? main.SortOrderInForce() : QStringLiteral("n");
    const QString order = cSortOrderBox(main).Show(shown);
    if (order.isEmpty()) return;
    main.SetSortOrderInForce(order);
    main.Directory().Refresh(1);
}

void ChangeMask(frmMain& main) {
    // The box needs a name here because CancelButton is read after Show: the returned text alone
    // cannot tell Esc from an empty line.
    cInputBox box(main, InputBoxRolesOf(main.Context()));
    const QString mask = box.Show(main.LoadMessage(Msg::ChangeWildCard, true),
                                  main.LoadMessage(Msg::SpecifyWildCard), {}, cInputBox::Line);
    // Esc leaves the mask alone; an empty line goes back to every file.
    if (box.CancelButton) return;
    // An empty line while the mask is already "*.*" would change nothing, so the reread is saved.
    if (mask.isEmpty() && main.Directory().MaskFile() == kAllFiles) return;
    main.Directory().SetMaskFile(mask.isEmpty() ? kAllFiles : mask);
    main.Directory().Refresh(1);
}

void ViewAttributes(frmMain& main) {
    if (cViewAttrBox(main).Show()) main.Directory().Refresh(1);
}

void DriveInformation(frmMain& main) {
    cDriveInfoBox(main, main.Context().volumes).Show(main.Table().GetCurDir());
}

}  // namespace ListBoxCommands
