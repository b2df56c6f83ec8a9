#include "startup/BoxHooks.h"

#include "boxes/cAskCopyBox.h"
#include "boxes/cAskMoveBox.h"
#include "boxes/cAttrBox.h"
#include "boxes/cCmdHistoryBox.h"
#include "boxes/cInputBox.h"
#include "boxes/cNameConvBox.h"
#include "boxes/cPathHistoryBox.h"
#include "startup/AppContext.h"
#include "startup/ContextRoles.h"
#include "startup/TreeCall.h"

namespace {
// A hook set already (a test's stand-in, or an earlier window's) is kept.
template <typename Hook, typename Fn>
void SetIfUnset(Hook& hook, Fn fn) {
    // A slot that tests false counts as unset, so a second run leaves the slots filled here alone.
    if (!hook) hook = std::move(fn);
}
}  // namespace

void InstallBoxHooks(AppContext& context) {
    BoxServices& boxes = context.boxes;
    // The hooks take their roles from the program's services, which live as long as they do.
    SetIfUnset(boxes.currentDirectory, [&context](BoxHost& main) {
        const QString dir = main.ListDirectory();
        return dir.isEmpty() ? context.env.currentDir : dir;
    });
    SetIfUnset(boxes.pathHistory, [&context](BoxHost& main) {
        return cPathHistoryBox(main, ListFilePlacesOf(context), context.boxes, *context.files)
            .Show();
    });
    SetIfUnset(boxes.commandHistory, [&context](BoxHost& main) {
        return cCmdHistoryBox(main, ListFilePlacesOf(context)).Show();
    });
    SetIfUnset(boxes.addPathHistory, [&context](BoxHost& main, const QString& path) {
        cPathHistoryBox(main, ListFilePlacesOf(context), context.boxes, *context.files)
            .AddDirHistory(path);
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
