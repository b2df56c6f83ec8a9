#pragma once
// Starting other programs. A program is always started from a program path and an argument
// vector, never through a shell, so nothing inside an argument is ever interpreted.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Result.h"

class ModalLoop;

struct ProcessSpec {
    QString program;        // absolute path of the file to execute
    QStringList arguments;  // passed one by one, exactly as given
    QString workingDir;     // empty keeps ours
    // Where standard output and standard error go: captured through one pipe, or (when only
    // one of them is captured) the other is discarded. Neither: both stay ours.
    bool captureOutput = false;
    bool captureErrors = false;

    bool Captures() const { return captureOutput || captureErrors; }
};

class RunningProcess {
  public:
    virtual ~RunningProcess() = default;
    // True until the process has ended and, when its output is captured, the pipe has closed
    // (the pipe stays open while a child of the process still holds it).
    virtual bool Running() const = 0;
    // The exit status once ended; -1 while running or when ended by a signal.
    virtual int ExitCode() const = 0;
    // Called from the event loop once Running() has become false.
    virtual void SetFinishedHandler(std::function<void()> onFinished) = 0;
    // Called from the event loop with each block read from the capture pipe.
    virtual void SetOutputHandler(std::function<void(const QByteArray&)> onOutput) = 0;
};

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    // Starts the program. Fails when the file cannot be executed (missing, no permission, not
    // a program image) or the system refuses a new process.
    virtual Result<std::shared_ptr<RunningProcess>> Start(const ProcessSpec& spec) = 0;
};

// Waits in `loop` (window events, the clock and keys carry on; waits nest) until the process
// has ended. Returns false when the wait was given up first: the loop was quit by someone else
// or the program is closing.
bool WaitForProcess(RunningProcess& process, ModalLoop& loop);
