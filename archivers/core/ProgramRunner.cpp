/*
 * Runs an external program to its end and captures what it prints. RunProgram prepares the
 * descriptors, spawns the program, hands over any input, drains the output until end of file and
 * then collects the exit status; that order keeps both sides from waiting on each other. The small
 * owner classes release descriptors and spawn actions on every return path. FindProgram does the
 * PATH search, which RunProgram does not do itself.
 */
#include "archivers/core/ProgramRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace arc {
namespace {

class FileActions {
  public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    // A copy would close the same descriptor twice, the second time perhaps after its number was
    // reused.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string FindProgram(const std::string& name) {
    // A name with a slash is taken as a path and not searched for.
    if (name.find('/') != std::string::npos) {
        return access(name.c_str(), X_OK) == 0 ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string list = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // An empty PATH entry traditionally means the current directory; it is skipped here. The loop
    // ends because start becomes list.size() + 1 after the last entry.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string dir = list.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + name;
            struct stat st {};
            // Directories can pass the X_OK test too, so the file type is checked first.
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return {};
}

ArcResult<ProgramRun> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& workDir, const std::string& input) {
    int pipeFds[2];
    // Close-on-exec keeps these descriptors out of spawned programs; the duplicates made for 0, 1
    // and 2 do not inherit the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return Status::Fail(kErrorMoreHeapMemory, "pipe");
    Fd readEnd(pipeFds[0]);
    Fd writeEnd(pipeFds[1]);
    // A socket, not a pipe: a program that quits without reading must not kill us by SIGPIPE.
    int inputFds[2] = {-1, -1};
    if (!input.empty() && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputFds) != 0)
        return Status::Fail(kErrorMoreHeapMemory, "socketpair");
    Fd inputRead(inputFds[0]);
    Fd inputWrite(inputFds[1]);
    FileActions actions;
    if (input.empty())
        posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2(actions.get(), inputRead.get(), 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 1);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 2);
    // The directory changes before the program is executed, so a relative program path is looked
    // up from workDir.
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), workDir.c_str());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so r is used and not errno.
    if (r != 0) return Status::Fail(kErrorFileNotFound, program + ": " + std::strerror(r));
    // While our own copy of the write end stays open, the read loop below would never see end of
    // file.
    writeEnd.reset();
    if (!input.empty()) {
        // A few bytes: the socket buffer holds them whole, so the program cannot block us here.
        inputRead.reset();
        size_t done = 0;
        while (done < input.size()) {
            const ssize_t n =
                send(inputWrite.get(), input.data() + done, input.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            // A program that stops reading is no error here; its output and exit code still tell
            // the result.
            if (n <= 0) break;
            done += size_t(n);
        }
        // Closing our end gives the program end of file on its standard input.
        inputWrite.reset();
    }
    ProgramRun run;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(readEnd.get(), buffer, sizeof buffer);
        if (n > 0) {
            run.output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    int status = 0;
    // Waiting comes after draining: a program blocked on a full pipe would never exit.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is reported as shells do it: signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace arc
