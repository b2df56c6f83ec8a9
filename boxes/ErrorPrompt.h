#pragma once
// The prompt after a failed step of a command, in a system message box: Abort ends the
// command, Retry repeats the step, Ignore skips it.
#include <QString>

class SystemDialogs;

enum class ErrorChoice { Abort, Retry, Ignore };

// Shows the error's description captioned with the product title (not the Title setting), with
// the warning icon. A box closed without an answer counts as Abort.
ErrorChoice ErrorPrompt(SystemDialogs& dialogs, const QString& description);
