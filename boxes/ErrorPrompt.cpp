/*
 * Puts a failed step before the user as one message request and translates the answer; whatever is
 * neither Retry nor Ignore ends the command.
 */
#include "boxes/ErrorPrompt.h"

#include "grid/SystemDialogs.h"
#include "config/Version.h"

ErrorChoice ErrorPrompt(SystemDialogs& dialogs, const QString& description) {
    MsgRequest request;
    request.text = description;
    request.caption = ProgramVersion::ProductTitle;
    request.icon = MsgIcon::Warning;
    request.buttons = MsgButtons::AbortRetryIgnore;
    switch (dialogs.MessageBox(request)) {
        case MsgAnswer::Retry:
            return ErrorChoice::Retry;
        case MsgAnswer::Ignore:
            return ErrorChoice::Ignore;
        default:
            return ErrorChoice::Abort;
    }
}
