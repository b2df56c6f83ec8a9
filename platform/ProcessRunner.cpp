/*
 * Turns a process's finished callback into a blocking wait by quitting a nested loop.
 */
#include "platform/ProcessRunner.h"

#include "platform/ModalLoop.h"

bool WaitForProcess(RunningProcess& process, ModalLoop& loop) {
    if (!process.Running()) return true;
    process.SetFinishedHandler([&loop] { loop.Quit(); });
    loop.Exec();
    process.SetFinishedHandler({});
    return !process.Running();
}
