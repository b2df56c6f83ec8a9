#include "boxes/ErrorPrompt.h"

#include "platform/SystemDialogs.h"
#include "startup/basTarvik.h"

ErrorChoice ErrorPrompt(SystemDialogs& dialogs, const QString& description) {
    MsgRequest request;
    request.text = description;
    request.caption = basTarvik::ProductTitle;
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
