#pragma once
// The real process runner: posix_spawn with a fresh session, standard input from /dev/null,
// and each child watched through a process file descriptor on the event loop (polled every
// 100 ms where the kernel has none). Children that outlive the program are left running.
#include <QObject>
#include <memory>
#include <vector>

#include "platform/ProcessRunner.h"

class PosixProcess;

class PosixProcessRunner : public ProcessRunner {
  public:
    PosixProcessRunner();
    ~PosixProcessRunner() override;
    Result<std::shared_ptr<RunningProcess>> Start(const ProcessSpec& spec) override;

    // Processes still being watched (started and not yet reaped).
    int Watched() const;

  private:
    void Forget(PosixProcess* process);

    std::vector<std::shared_ptr<PosixProcess>> live_;
    QObject guard_;  // deferred clean-ups die with the runner
    friend class PosixProcess;
};
