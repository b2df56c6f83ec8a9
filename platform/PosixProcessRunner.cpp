/*
 * Starts child processes with posix_spawn and follows each one until it has exited and its capture
 * pipe, if it has one, has closed. Start prepares the child's descriptors, attributes and
 * arguments, wraps the new pid in a PosixProcess, stores that in live_ and calls Watch. From then
 * on the event loop drives Reap and ReadPipe, and whichever meets the last condition lets
 * CheckFinished call the finished handler and ask the runner to drop its reference.
 */
#include "platform/PosixProcessRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "platform/NativePath.h"

extern char** environ;

class PosixProcess : public RunningProcess {
  public:
    PosixProcess(PosixProcessRunner* runner, pid_t pid, int pipeRead)
        : runner_(runner), pid_(pid), pipe_(pipeRead) {}

    ~PosixProcess() override {
        // Still running at exit: leave it to the system, just drop our ends.
        if (pidfd_ >= 0) ::close(pidfd_);
        if (pipe_ >= 0) ::close(pipe_);
    }

    // Call this once the object is in live_: the Reap at the end may already finish the process,
    // and Self looks it up there. No finished handler is set at that point, so a caller must test
    // Running() before it waits for one.
    void Watch() {
#ifdef SYS_pidfd_open
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
#endif
        // A process descriptor becomes readable when the child ends. Where the call is missing or
        // fails, the timer asks instead.
        if (pidfd_ >= 0) {
            exitNotifier_ = std::make_unique<QSocketNotifier>(pidfd_, QSocketNotifier::Read);
            QObject::connect(exitNotifier_.get(), &QSocketNotifier::activated, [this] { Reap(); });
        } else {
            poll_ = std::make_unique<QTimer>();
            poll_->setInterval(100);
            QObject::connect(poll_.get(), &QTimer::timeout, [this] { Reap(); });
            poll_->start();
        }
        // Non-blocking mode lets ReadPipe drain the pipe and return at EAGAIN; a blocking read
        // would stall the event loop.
        if (pipe_ >= 0) {
            ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
            pipeNotifier_ = std::make_unique<QSocketNotifier>(pipe_, QSocketNotifier::Read);
            QObject::connect(pipeNotifier_.get(), &QSocketNotifier::activated,
                             [this] { ReadPipe(); });
        }
        Reap();
    }

    bool Running() const override { return !exited_ || pipe_ >= 0; }
    int ExitCode() const override { return exitCode_; }
    void SetFinishedHandler(std::function<void()> onFinished) override {
        onFinished_ = std::move(onFinished);
    }
    void SetOutputHandler(std::function<void(const QByteArray&)> onOutput) override {
        onOutput_ = std::move(onOutput);
    }

  private:
    // Collects the exit status without waiting. A waitpid result of 0 means the child still runs.
    // An error counts as ended too, and then, as after a signal, exitCode_ stays -1.
    void Reap() {
        if (exited_) return;
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0) return;
        exited_ = true;
        if (r == pid_ && WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
        // The descriptor stays readable after the child has ended, so an enabled notifier would
        // keep firing.
        if (exitNotifier_) exitNotifier_->setEnabled(false);
        if (poll_) poll_->stop();
        CheckFinished();
    }

    void ReadPipe() {
        char buffer[1024];
        for (;;) {
            const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
            if (n > 0) {
                // Blocks hold at most 1024 bytes and are cut anywhere, so a multi-byte character
                // can be split between two calls.
                if (onOutput_) onOutput_(QByteArray(buffer, static_cast<int>(n)));
                continue;
            }
            if (n < 0 && (errno == EINTR)) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // End of the output (or a broken pipe): every writer has closed it.
            pipeNotifier_->setEnabled(false);
            pipeNotifier_.reset();
            ::close(pipe_);
            pipe_ = -1;
            // The writer usually ends with its last output; look at once instead of waiting
            // for the next notification.
            Reap();
            CheckFinished();
            return;
        }
    }

    void CheckFinished() {
        // ReadPipe calls this right after Reap, which may have done so itself; reported_ keeps the
        // handler to one call.
        if (Running() || reported_) return;
        reported_ = true;
        // The handlers may release this object; keep it alive until they return.
        auto self = Self();
        if (onFinished_) {
            // A copy, because the handler may replace onFinished_ through SetFinishedHandler while
            // it is running.
            auto handler = onFinished_;
            handler();
        }
        runner_->Forget(this);
    }

    std::shared_ptr<PosixProcess> Self();

    PosixProcessRunner* runner_;
    pid_t pid_;
    // Read end of the capture pipe; -1 when nothing is captured or the output has ended.
    int pipe_ = -1;
    int pidfd_ = -1;
    bool exited_ = false;
    bool reported_ = false;
    int exitCode_ = -1;
    std::unique_ptr<QSocketNotifier> exitNotifier_;
    std::unique_ptr<QSocketNotifier> pipeNotifier_;
    std::unique_ptr<QTimer> poll_;
    std::function<void()> onFinished_;
    std::function<void(const QByteArray&)> onOutput_;
};

// Finds the runner's own shared pointer to this object; the result is empty once the runner has
// dropped it.
std::shared_ptr<PosixProcess> PosixProcess::Self() {
    for (auto& p : runner_->live_)
        if (p.get() == this) return p;
    return {};
}

namespace {
// Releases the spawn settings on each way out of Start, early error returns included.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};
}  // namespace

PosixProcessRunner::PosixProcessRunner() = default;
PosixProcessRunner::~PosixProcessRunner() = default;

// A finished process still counts until its deferred removal has run.
int PosixProcessRunner::Watched() const { return static_cast<int>(live_.size()); }

void PosixProcessRunner::Forget(PosixProcess* process) {
    // Deferred: the process object may be on the call stack right now.
    QTimer::singleShot(0, &guard_, [this, process] {
        // The pointer is compared and not followed, so a process already removed does no harm
        // here.
        live_.erase(std::remove_if(live_.begin(), live_.end(),
                                   [process](const auto& p) { return p.get() == process; }),
                    live_.end());
    });
}

Result<std::shared_ptr<RunningProcess>> PosixProcessRunner::Start(const ProcessSpec& spec) {
    if (spec.program.isEmpty() || !QDir::isAbsolutePath(spec.program))
        return Error{QStringLiteral("No program to start"), ENOENT};
    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps both ends out of every program started from here; the copies that
    // adddup2 makes at 1 and 2 stay open. A stray write end in another child would hold back the
    // end of the output.
    if (spec.Captures() && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return ErrnoError(QStringLiteral("pipe"), errno);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (spec.Captures()) {
        if (spec.captureOutput)
            posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 1);
        else
            posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
        if (spec.captureErrors)
            posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 2);
        else
            posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // Paths may keep bytes that are not UTF-8 (see DecodePath).
    const QByteArray dir = EncodePath(spec.workingDir);
    if (!spec.workingDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, dir.constData());

    // A new session keeps the child out of our terminal's signals; default signal handling
    // and an empty mask give it a clean start.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setflags(&setup.attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<QByteArray> args;
    args.push_back(EncodePath(spec.program));
    for (const QString& a : spec.arguments) args.push_back(EncodePath(a));
    // argv points into the byte arrays in args, which must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ);
    // Our copy of the write end has to go, or the read end would never report the end of the
    // output.
    if (pipeFds[1] >= 0) ::close(pipeFds[1]);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        if (pipeFds[0] >= 0) ::close(pipeFds[0]);
        return ErrnoError(spec.program, rc);
    }
    // From here the process object owns the read end and closes it.
    auto process = std::make_shared<PosixProcess>(this, pid, pipeFds[0]);
    live_.push_back(process);
    process->Watch();
    return std::shared_ptr<RunningProcess>(process);
}
