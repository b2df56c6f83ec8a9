/*
 * Points three input box hooks at the history boxes, overwriting what was set before;
 * InstallBoxHooks, run afterwards, keeps these.
 */
#include "boxes/ListBoxHooks.h"

#include "boxes/cCmdHistoryBox.h"
#include "boxes/cInputBox.h"
#include "boxes/cPathHistoryBox.h"

void InstallListBoxHooks() {
    InputBoxHooks& hooks = cInputBox::Hooks();
    hooks.pathHistory = [](frmMain& main) { return cPathHistoryBox(main).Show(); };
    hooks.commandHistory = [](frmMain& main) { return cCmdHistoryBox(main).Show(); };
    hooks.addPathHistory = [](frmMain& main, const QString& path) {
        cPathHistoryBox(main).AddDirHistory(path);
    };
}
