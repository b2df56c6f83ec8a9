/*
 * Wraps one start in a short-lived cExecute and flattens its Result<bool> to a bool: the two
 * public functions pass the call to make as a lambda, and the shared template does the registering
 * and the error box.
 */
#include "commands/RunOperation.h"

#include "commands/RunningProgramList.h"
#include "commands/cExecute.h"
#include "grid/SystemDialogs.h"

namespace {
template <typename Start>
bool Run(const ExecEnvironment& env, Start start) {
    cExecute execute(env);
    QString key;
    if (env.running) key = env.running->Add(&execute);
    Result<bool> result = start(execute);
    // The list holds a bare pointer to the local execute, so its entry must go before this
    // function returns.
    if (env.running) env.running->Remove(key);
    if (result) return *result;
    if (env.dialogs) {
        MsgRequest request;
        request.text = result.error().message;
        request.caption = QStringLiteral("Tarvik Filer");
        request.icon = MsgIcon::Warning;
        env.dialogs->MessageBox(request);
    }
    return false;
}
}  // namespace

bool RunCommand(const ExecEnvironment& env, const CommandText& line, bool wait) {
    return Run(env, [&](cExecute& x) { return x.ShellX(line, wait); });
}

bool RunInTerminal(const ExecEnvironment& env, const QString& program, const QString& holdMessage) {
    return Run(env, [&](cExecute& x) { return x.RunInTerminal(program, holdMessage, false); });
}
