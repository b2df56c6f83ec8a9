#include "startup/DesktopCommands.h"

#include <memory>

#include "boxes/cMsgBox.h"
#include "commands/FindCommand.h"
#include "config/MessageIds.h"
#include "platform/InotifyChangeNotify.h"
#include "screen/FileList.h"
#include "screen/FileTable.h"
#include "screen/ScreenFrame.h"
#include "screen/SortOrderList.h"
#include "screen/cDirectory.h"
#include "startup/ChangeWatch.h"
#include "startup/ContextRoles.h"
#include "startup/FileListInput.h"
#include "startup/KeyDispatcher.h"
#include "startup/MouseCommands.h"
#include "startup/frmMain.h"

namespace {

// The directory of a hit, with the cursor on its file (the last entry when the mask hides it).
void GoToHit(frmMain& main, const QString& directory, const QString& fileName) {
    main.Directory().UseDirectorySortOrder();
    if (!main.Directory().ChangeDirectory(directory, 1)) return;
    FileTable& table = main.Table();
    int index = -1;
    // Entries count from 1. An exact, case-sensitive match wins, and FindEntry is asked only when
    // there is none.
    for (int i = 1; i <= table.FileCount() && index < 0; ++i)
        if (table.Entry(i).fileName == fileName) index = i;
    if (index < 0) index = table.FindEntry(fileName);
    if (index < 1) index = table.FileCount();
    // In an empty list the fallback above gives 0, and the cursor is left alone.
    if (index >= 1) main.List().SetActiveFile(index);
}

// W: remembers the order in force for this directory.
void WriteSortResult(frmMain& main) {
    cMsgBox ask(main);
    if (ask.Show(main.LoadMessage(Msg::WritePrompt), cMsgBox::YesNo | cMsgBox::Question,
                 main.LoadMessage(Msg::WriteTitle, true)) != cMsgBox::Yes)
        return;
    main.Frame().StatusLine(main.LoadMessage(Msg::PleaseWait), 0);
    // With "X" in force the order the list was sorted by is the one to keep.
    QString order = main.SortOrderInForce();
    if (order == QLatin1String("X")) order = main.Table().UsedSortOrder();
    if (!order.isEmpty() && order != QLatin1String("X"))
        main.SortOrders().Record(main.ListDirectory(), order);
    main.Frame().StatusLine(QString(), 1);
}

}  // namespace

void InstallDesktopCommands(frmMain& main) {
    KeyDispatcher& keys = main.Keys();
    keys.SetHandler(ListCommand::FindFile, [&main](int) {
        main.Frame().SetCommandHead(0);
        FindCommand::Run(main, InputBoxRolesOf(main.Context()),
                         [&main](const QString& directory, const QString& fileName) {
                             GoToHit(main, directory, fileName);
                         });
    });
    keys.SetHandler(ListCommand::WriteSortResult, [&main](int) { WriteSortResult(main); });

    auto mouse = std::make_shared<MouseCommands>(main);
    keys.SetHandler(ListCommand::PopUpMenu, [mouse](int) { mouse->PopUpMenuForCursor(); });

    auto watch = std::make_shared<ChangeWatch>(main, std::make_unique<InotifyChangeNotify>());
    main.AddAfterLoad([watch] { watch->Enable(); });
    main.AddAtClose([watch] { watch->Disable(); });
    main.ListInput().Attach(mouse, watch);
}
