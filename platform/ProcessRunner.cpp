#include "platform/ModalLoop.h"
#include "platform/ProcessRunner.h"

bool WaitForProcess(RunningProcess& process, ModalLoop& loop) {
    if (!process.Running()) return true;
    process.SetFinishedHandler([&loop] { loop.Quit(); });
    loop.Exec();
    process.SetFinishedHandler({});
    return !process.Running();
}
