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

void InstallBoxHooks() {
    InputBoxHooks& input = cInputBox::Hooks();
    input.currentDirectory = [](frmMain& main) {
        const QString& dir = main.Table().GetCurDir();
        return dir.isEmpty() ? main.Context().env.currentDir : dir;
    };
    input.pathHistory = [](frmMain& main) { return cPathHistoryBox(main).Show(); };
    input.commandHistory = [](frmMain& main) { return cCmdHistoryBox(main).Show(); };
    input.addPathHistory = [](frmMain& main, const QString& path) {
        cPathHistoryBox(main).AddDirHistory(path);
    };

    FileCommandHooks& files = MainCommandHost::Hooks();
    files.askOverwrite = [](frmMain& main, bool moving) {
        return moving ? cAskMoveBox(main).Show() : cAskCopyBox(main).Show();
    };
    files.attrBox = [](frmMain& main, const QString& title, const QString& attributes) {
        return cAttrBox(main).Show(title, attributes);
    };
    files.nameConvBox = [](frmMain& main, const QString& subject) {
        return cNameConvBox(main).Show(subject);
    };
}
