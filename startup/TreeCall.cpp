/*
 * Opens the directory tree through one hook in the context's boxes. InstallTreeHook fills it with
 * a function that builds a tree window from RolesOf, and TreeCommand calls whatever the hook
 * holds, so it must be filled before the command runs.
 */
#include "startup/TreeCall.h"

#include "config/MessageIds.h"
#include "host/BoxHost.h"
#include "host/RoleHeaders.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/cDirectory.h"
#include "startup/AppContext.h"
#include "startup/frmMain.h"
#include "tree/cTreeWindow.h"

namespace {

// The command head item of the tree command.
constexpr int kTreeHead = 3;

}  // namespace

namespace TreeCall {

TreeWindowRoles RolesOf(AppContext& context) {
    return {*context.files,     *context.clock,          context.background,
            *context.dialogs,   context.volumes,         context.desktop,
            context.settingDir, context.env.exeBaseName, context.beforeListing};
}

void InstallTreeHook(AppContext& context) {
    if (context.boxes.directoryTree) return;
    // The roles are gathered anew at each opening, so a service replaced in the context after this
    // call is the one the tree gets.
    context.boxes.directoryTree = [&context](BoxHost& host, const QString& title,
                                             const QString& message, const QString& startPath) {
        // The file panel follows the file list's mask.
        return cTreeWindow(host, RolesOf(context), host.ListMask())
            .Show(title, message, startPath, true, true);
    };
}

void TreeCommand(frmMain& main) {
    main.Frame().SetCommandHead(kTreeHead);
    const QString path = main.Context().boxes.directoryTree(
        main, main.LoadMessage(Msg::ViewDirectoryTrees, true), QString(), main.Table().GetCurDir());
    // An empty or blank answer leaves the directory and the sort order alone; the command head is
    // still reset below.
    if (!path.trimmed().isEmpty()) {
        main.Directory().UseDirectorySortOrder();
        main.Directory().ChangeDirectory(path.trimmed(), 1);
    }
    main.Frame().SetCommandHead(0);
}

}  // namespace TreeCall
