/*
 * Runs one search from question to result: it asks for a pattern, lets the progress box search the
 * volume holding the listed directory, then either goes to the chosen hit or says that nothing was
 * found. Each way of leaving early ends the command without a message.
 */
#include "commands/FindCommand.h"

#include "boxes/cInputBox.h"
#include "commands/cFindProgressBox.h"
#include "config/MessageIds.h"
#include "config/Settings.h"
#include "grid/SystemDialogs.h"
#include "host/BoxHost.h"
#include "host/RoleHeaders.h"
#include "platform/VolumeTable.h"

void FindCommand::Run(BoxHost& main, const InputBoxRoles& roles, const GoTo& goTo) {
    const QString current = main.ListDirectory();
    VolumeTable* volumes = roles.volumes;
    // Only a directory on a volume can be searched: that is where the search starts and stays.
    const std::optional<Volume> volume = volumes ? volumes->VolumeOf(current) : std::nullopt;
    if (current.isEmpty() || !volume) return;

    const QString pattern =
        cInputBox(main, roles)
            .Show(main.LoadMessage(Msg::FindTitle, true), main.LoadMessage(Msg::FindPrompt),
                  QString(), cInputBox::ShortName)
            .trimmed();
    // An empty answer, or one of blanks only after trimming, ends the command.
    if (pattern.isEmpty()) return;

    FindRequest request;
    request.searchFile = pattern;
    request.searchPath = volume->mountPoint;
    request.searchSystem = main.settings().ViewSystem;
    request.searchHidden = main.settings().ViewHidden;
    cFindProgressBox::Outcome outcome;
    {
        // The inner block destroys the progress box before goTo changes the list or the next
        // message opens.
        cFindProgressBox box(main, roles.files, roles.dialogs);
        outcome = box.Show(request);
    }
    // The main window can be closed while the box is up, so this comes before anything else uses
    // it.
    if (main.Closed()) return;
    if (outcome.goTo) {
        goTo(outcome.goTo->directory, outcome.goTo->fileName);
        return;
    }
    if (outcome.cancelled) return;
    MsgRequest none;
    none.text = main.LoadMessage(Msg::FindNotFound);
    none.caption = main.LoadMessage(Msg::ErrorCaption);
    none.buttons = MsgButtons::Ok;
    roles.dialogs.MessageBox(none);
}
