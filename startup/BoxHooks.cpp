#include "startup/BoxHooks.h"

#include "boxes/cAskCopyBox.h"
#include "boxes/cAskMoveBox.h"
#include "boxes/cAttrBox.h"
#include "boxes/cCmdHistoryBox.h"
#include "boxes/cInputBox.h"
#include "boxes/cNameConvBox.h"
#include "boxes/cPathHistoryBox.h"
#include "startup/AppContext.h"
#include "startup/TreeCall.h"

namespace {
// A hook set already (a test's stand-in, or an earlier window's) is kept.
template <typename Hook, typename Fn>
void SetIfUnset(Hook& hook, Fn fn) {
    if (!hook) hook = std::move(fn);
}
}  // namespace

void InstallBoxHooks(AppContext& context) {
    BoxServices& boxes = context.boxes;
    SetIfUnset(boxes.currentDirectory, [](BoxHost& main) {
        const QString dir = main.ListDirectory();
        return dir.isEmpty() ? main.Env().currentDir : dir;
    });
    SetIfUnset(boxes.pathHistory, [](BoxHost& main) {
        return cPathHistoryBox(main, ListFilePlacesOf(main), main.Services()).Show();
    });
    SetIfUnset(boxes.commandHistory, [](BoxHost& main) {
        return cCmdHistoryBox(main, ListFilePlacesOf(main)).Show();
    });
    SetIfUnset(boxes.addPathHistory, [](BoxHost& main, const QString& path) {
        cPathHistoryBox(main, ListFilePlacesOf(main), main.Services()).AddDirHistory(path);
    });
    SetIfUnset(boxes.askOverwrite, [](BoxHost& main, bool moving) {
        return moving ? cAskMoveBox(main).Show() : cAskCopyBox(main).Show();
    });
    SetIfUnset(boxes.attrBox, [](BoxHost& main, const QString& title, const QString& attributes) {
        return cAttrBox(main).Show(title, attributes);
    });
    TreeCall::InstallTreeHook(context);
    SetIfUnset(boxes.nameConvBox, [](BoxHost& main, const QString& subject) {
        return cNameConvBox(main).Show(subject);
    });
}
