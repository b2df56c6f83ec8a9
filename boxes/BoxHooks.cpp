/*
 * Fills the shared hook tables of the input box and the file commands with functions that open the
 * matching box. SetIfUnset writes a hook only when it is empty, so whoever sets one first wins and
 * a second call changes nothing. The box functions build their box on the window passed in when
 * the hook is called, so no box is kept between questions.
 */
#include "boxes/BoxHooks.h"

#include "boxes/cAskCopyBox.h"
#include "boxes/cAskMoveBox.h"
#include "boxes/cAttrBox.h"
#include "boxes/cCmdHistoryBox.h"
#include "boxes/cInputBox.h"
#include "boxes/cNameConvBox.h"
#include "boxes/cPathHistoryBox.h"
#include "commands/MainCommandHost.h"
#include "screen/FileTable.h"
#include "startup/frmMain.h"

namespace {
// A hook set already (a test's stand-in, or an earlier window's) is kept.
template <typename Hook, typename Fn>
void SetIfUnset(Hook& hook, Fn fn) {
    if (!hook) hook = std::move(fn);
}
}  // namespace

void InstallBoxHooks() {
    InputBoxHooks& input = cInputBox::Hooks();
    SetIfUnset(input.currentDirectory, [](frmMain& main) {
        const QString& dir = main.Table().GetCurDir();
        // The table's directory goes first; while it is empty, the environment's directory stands
        // in. The lambda returns a copy, so the caller holds no reference into the window.
        return dir.isEmpty() ? main.Context().env.currentDir : dir;
    });
    SetIfUnset(input.pathHistory, [](frmMain& main) { return cPathHistoryBox(main).Show(); });
    SetIfUnset(input.commandHistory, [](frmMain& main) { return cCmdHistoryBox(main).Show(); });
    SetIfUnset(input.addPathHistory, [](frmMain& main, const QString& path) {
        cPathHistoryBox(main).AddDirHistory(path);
    });

    FileCommandHooks& files = MainCommandHost::Hooks();
    SetIfUnset(files.askOverwrite, [](frmMain& main, bool moving) {
        return moving ? cAskMoveBox(main).Show() : cAskCopyBox(main).Show();
    });
    SetIfUnset(files.attrBox, [](frmMain& main, const QString& title, const QString& attributes) {
        return cAttrBox(main).Show(title, attributes);
    });
    SetIfUnset(files.nameConvBox, [](frmMain& main, const QString& subject) {
        return cNameConvBox(main).Show(subject);
    });
}
