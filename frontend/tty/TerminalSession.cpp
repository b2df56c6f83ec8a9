#include "frontend/tty/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termpaintx.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>

namespace {

// What a signal handler may touch: plain memory, written only outside handlers.
int signalPipe[2] = {-1, -1};
int crashFd = -1;
termios crashTermios;
bool crashHaveTermios = false;
char crashRestore[8192];
volatile sig_atomic_t crashRestoreLength = 0;

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 1000);
                continue;
            }
            return;  // the terminal is gone (EIO after a hang-up): nothing more to say to it
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (signalPipe[1] >= 0) (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// A crash: the terminal is given back before the process dies as it would have.
void OnCrash(int signal) {
    if (crashFd >= 0) {
        (void)!::write(crashFd, "\x1b[0m", 4);  // colours the changed-cell writer may have left set
        if (crashRestoreLength > 0) (void)!::write(crashFd, crashRestore, static_cast<size_t>(crashRestoreLength));
        if (crashHaveTermios) ::tcsetattr(crashFd, TCSAFLUSH, &crashTermios);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The longest wait for the answer to the start-up question about pictures; every terminal
// answers its last part (the device attributes) at once.
constexpr int kPictureQuestionMs = 500;

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

struct TerminalSession::Integration {
    termpaint_integration base;
    TerminalSession* session;
};

TerminalSession::TerminalSession(int inFd, int outFd) : in_(inFd), out_(outFd) {
    resync_.setSingleShot(true);
    resync_.setInterval(100);
    // An Esc with nothing after it for this long was the key, not the start of an answer.
    replyIdle_.setSingleShot(true);
    replyIdle_.setInterval(50);
    connect(&replyIdle_, &QTimer::timeout, this, [this] {
        if (reply_ && reply_->Idle() != ClipboardReply::State::Waiting && replyChanged_)
            replyChanged_();
    });
    connect(&resync_, &QTimer::timeout, this, [this] {
        if (terminal_) termpaint_terminal_callback(terminal_);
        SendPending();
        Dispatch();
    });
}

TerminalSession::~TerminalSession() { Restore(); }

void TerminalSession::ListenForReply(ClipboardReply* reply, std::function<void()> changed) {
    reply_ = reply;
    replyChanged_ = std::move(changed);
    replyIdle_.stop();
}

termpaint_surface* TerminalSession::Surface() const {
    return terminal_ ? termpaint_terminal_get_surface(terminal_) : nullptr;
}

void TerminalSession::EventThunk(void* self, termpaint_event* event) {
    auto* session = static_cast<TerminalSession*>(self);
    const TerminalInput in = TerminalKeys::Translate(*event);
    if (in.kind != TerminalInput::None) session->queue_.push_back(in);
}

bool TerminalSession::FilterThunk(void* self, const char* data, unsigned length, bool overflow) {
    if (overflow) return false;
    auto* session = static_cast<TerminalSession*>(self);
    if (session->probe_ && session->probe_->Take(std::string_view(data, length))) return true;
    const auto kitty = TerminalKeys::KittyKey(std::string_view(data, length));
    if (!kitty) return false;
    if (kitty->kind != TerminalInput::None) session->queue_.push_back(*kitty);
    return true;
}

bool TerminalSession::Open(QString* error) {
    if (!::isatty(in_) || !::isatty(out_)) {
        if (error) *error = QStringLiteral("standard input and output must be a terminal");
        return false;
    }
    if (::tcgetattr(in_, &original_) == 0) haveOriginal_ = true;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    crashFd = out_;
    crashTermios = original_;
    crashHaveTermios = haveOriginal_;

    integration_ = std::make_unique<Integration>();
    integration_->session = this;
    termpaint_integration_init(
        &integration_->base, [](termpaint_integration*) {},
        [](termpaint_integration* i, const char* data, int length) {
            auto* session = reinterpret_cast<Integration*>(i)->session;
            session->pending_.append(data, static_cast<size_t>(length));
        },
        [](termpaint_integration* i) { reinterpret_cast<Integration*>(i)->session->SendPending(); });
    termpaint_integration_set_request_callback(&integration_->base, [](termpaint_integration* i) {
        auto* session = reinterpret_cast<Integration*>(i)->session;
        if (!session->resync_.isActive()) session->resync_.start();
    });
    termpaint_integration_set_restore_sequence_updated(
        &integration_->base, [](termpaint_integration*, const char* data, int length) {
            const int n = std::min<int>(length, static_cast<int>(sizeof crashRestore));
            crashRestoreLength = 0;
            std::memcpy(crashRestore, data, static_cast<size_t>(n));
            crashRestoreLength = n;
        });
    terminal_ = termpaint_terminal_new(&integration_->base);
    termpaint_terminal_set_event_cb(terminal_, &TerminalSession::EventThunk, this);
    termpaint_terminal_set_raw_input_filter_cb(terminal_, &TerminalSession::FilterThunk, this);

    for (int s : kCrashSignals) Install(s, OnCrash);
    for (int s : kEndSignals) Install(s, OnSignal);
    Install(SIGWINCH, OnSignal);
    Install(SIGTSTP, OnSignal);
    Install(SIGCONT, OnSignal);
    ::signal(SIGPIPE, SIG_IGN);

    EnterRawMode();
    // The terminal is asked what it can do; one that never answers is used as it is.
    termpaint_terminal_auto_detect(terminal_);
    QElapsedTimer waited;
    waited.start();
    while (termpaint_terminal_auto_detect_state(terminal_) == termpaint_auto_detect_running &&
           waited.elapsed() < 2000)
        Pump(100);
    termpaint_terminal_auto_detect_apply_input_quirks(terminal_, haveOriginal_ && original_.c_cc[VERASE] == 0x08);
    UpdateSize();
    termpaint_terminal_setup_fullscreen(terminal_, columns_, rows_, "");
    // On the program's own screen: a terminal that took part of the question for something
    // else could only disturb that screen, never the shell's lines.
    if (termpaint_terminal_auto_detect_state(terminal_) == termpaint_auto_detect_done)
        AskForPictures();
    // Every move is reported, as a window sees them: tool tips follow the pointer.
    termpaint_terminal_set_mouse_mode(terminal_, TERMPAINT_MOUSE_MODE_MOVEMENT);
    termpaint_terminal_request_focus_change_reports(terminal_, true);
    SendPending();
    open_ = true;

    inputNotifier_ = std::make_unique<QSocketNotifier>(in_, QSocketNotifier::Read);
    connect(inputNotifier_.get(), &QSocketNotifier::activated, this, [this] { ReadInput(); });
    signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(signalNotifier_.get(), &QSocketNotifier::activated, this, [this] { HandleSignals(); });
    return true;
}

void TerminalSession::AskForPictures() {
    // Most terminals pass over an APC string they do not know, but the Linux console's parser
    // does not know them at all and the multiplexers (tmux, screen) take one for the pane's
    // title: those are asked only what every terminal answers. Support itself is only ever
    // taken from an answer.
    const QByteArray term = qgetenv("TERM");
    const char* name = termpaint_terminal_self_reported_name_and_version(terminal_);
    const bool askKitty = term != "linux" && !term.startsWith("screen") &&
                          !term.startsWith("tmux") &&
                          !(name && QByteArray(name).startsWith("tmux"));
    PictureProbe probe;
    probe_ = &probe;
    termpaint_terminal_expect_apc_input_sequences(terminal_, askKitty);
    pending_ += PictureProbe::Query(askKitty);
    SendPending();
    QElapsedTimer waited;
    waited.start();
    while (!probe.Done() && waited.elapsed() < kPictureQuestionMs) Pump(50);
    termpaint_terminal_expect_apc_input_sequences(terminal_, false);
    probe_ = nullptr;
    pictures_ = probe.Protocol();
    sixelColours_ = probe.SixelColours();
}

void TerminalSession::EnterRawMode() {
    int flags = ::fcntl(in_, F_GETFL);
    if (flags >= 0) ::fcntl(in_, F_SETFL, flags | O_NONBLOCK);
    termpaintx_fd_set_termios(in_, "");
}

void TerminalSession::Pump(int timeoutMs) {
    pollfd p{in_, POLLIN, 0};
    const int n = ::poll(&p, 1, timeoutMs);
    if (n > 0) {
        ReadInput();
    } else if (n == 0 && resync_.isActive()) {
        resync_.stop();
        termpaint_terminal_callback(terminal_);
        SendPending();
    }
    queue_.clear();  // keys typed before the screen was there
}

void TerminalSession::Dispatch() {
    // Events go out one by one after termpaint has decoded them, never from inside it: a key may
    // open a box whose nested event loop reads the terminal again, or end the program.
    while (!queue_.empty() && open_) {
        const TerminalInput in = queue_.front();
        queue_.pop_front();
        if (onInput) onInput(in);
    }
}

void TerminalSession::ReadInput() {
    if (!terminal_) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(in_, buffer, sizeof buffer);
        if (n > 0) {
            if (reply_) {
                std::string rest;
                reply_->Feed(std::string_view(buffer, static_cast<size_t>(n)), rest);
                replyIdle_.start();
                if (!rest.empty())
                    termpaint_terminal_add_input_data(terminal_, rest.data(),
                                                      static_cast<unsigned>(rest.size()));
                if (replyChanged_ && reply_->Current() != ClipboardReply::State::Waiting)
                    replyChanged_();
                SendPending();
                Dispatch();
                if (!terminal_ || paused_) return;
                continue;
            }
            termpaint_terminal_add_input_data(terminal_, buffer, static_cast<unsigned>(n));
            SendPending();
            Dispatch();
            if (!terminal_ || paused_) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (n < 0 && errno != EAGAIN)) {
            // The terminal went away (end of file or EIO): as a hang-up.
            if (inputNotifier_) inputNotifier_->setEnabled(false);
            if (onEndSignal) onEndSignal(SIGHUP);
        }
        return;
    }
}

void TerminalSession::HandleSignals() {
    unsigned char bytes[64];
    bool resized = false, ended = false;
    int endSignal = 0;
    for (;;) {
        const ssize_t n = ::read(signalPipe[0], bytes, sizeof bytes);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            switch (bytes[i]) {
                case SIGWINCH: resized = true; break;
                case SIGTSTP: Suspend(); break;
                case SIGCONT:
                    // Continued without our own stop (kill -STOP, then -CONT): draw it all again.
                    if (onResume) onResume();
                    break;
                default:
                    ended = true;
                    endSignal = bytes[i];
                    break;
            }
        }
    }
    if (resized && open_) {
        UpdateSize();
        if (onResize) onResize();
    }
    if (ended && onEndSignal) onEndSignal(endSignal);
}

void TerminalSession::UpdateSize() {
    int width = 0, height = 0;
    if (termpaintx_fd_terminal_size(out_, &width, &height) && width > 0 && height > 0) {
        columns_ = width;
        rows_ = height;
    }
    winsize size{};
    if (::ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
        size.ws_col > 0 && size.ws_row > 0)
        cellPixels_ = QSize(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row);
    else
        cellPixels_.reset();
    if (terminal_) termpaint_surface_resize(Surface(), columns_, rows_);
}

void TerminalSession::SendPending() {
    if (pending_.empty()) return;
    WriteAll(out_, pending_.data(), pending_.size());
    written_ += static_cast<qint64>(pending_.size());
    pending_.clear();
}

void TerminalSession::Flush(bool full) {
    if (!open_) return;
    termpaint_terminal_flush(terminal_, full);
    SendPending();
}

void TerminalSession::SetCursor(int column, int row, bool visible, bool bar) {
    if (!terminal_) return;
    termpaint_terminal_set_cursor_visible(terminal_, visible);
    if (visible) {
        termpaint_terminal_set_cursor_position(terminal_, column, row);
        termpaint_terminal_set_cursor_style(
            terminal_, bar ? TERMPAINT_CURSOR_STYLE_BAR : TERMPAINT_CURSOR_STYLE_BLOCK, true);
    }
}

void TerminalSession::SetTitle(const QString& title) {
    if (terminal_)
        termpaint_terminal_set_title(terminal_, title.toUtf8().constData(), TERMPAINT_TITLE_MODE_ENSURE_RESTORE);
}

void TerminalSession::Bell() {
    if (terminal_) termpaint_terminal_bell(terminal_);
    SendPending();
}

void TerminalSession::WriteRaw(const std::string& bytes) {
    if (!open_) return;
    SendPending();
    pending_ = bytes;
    SendPending();
}

bool TerminalSession::TrueColour() const {
    return terminal_ && termpaint_terminal_should_use_truecolor(terminal_);
}

void TerminalSession::Pause() {
    if (!open_ || paused_) return;
    paused_ = true;
    if (inputNotifier_) inputNotifier_->setEnabled(false);
    pending_ += "\x1b[0m";  // the shell gets the terminal's own colours back
    termpaint_terminal_pause(terminal_);
    SendPending();
    if (haveOriginal_) ::tcsetattr(in_, TCSAFLUSH, &original_);
    const int flags = ::fcntl(in_, F_GETFL);
    if (flags >= 0) ::fcntl(in_, F_SETFL, flags & ~O_NONBLOCK);
}

void TerminalSession::Unpause() {
    if (!open_ || !paused_) return;
    paused_ = false;
    EnterRawMode();
    termpaint_terminal_unpause(terminal_);
    UpdateSize();
    SendPending();
    if (inputNotifier_) inputNotifier_->setEnabled(true);
}

void TerminalSession::Suspend() {
    if (!open_) return;
    const bool wasPaused = paused_;
    Pause();
    // Stopped as the shell expects; fg continues here.
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    Install(SIGTSTP, OnSignal);
    if (wasPaused) return;
    Unpause();
    if (onResume) onResume();
}

void TerminalSession::Restore() {
    queue_.clear();
    resync_.stop();
    inputNotifier_.reset();
    signalNotifier_.reset();
    if (terminal_) {
        if (open_) pending_ += "\x1b[0m";
        if (open_ && pictures_ == PictureProtocol::Kitty)
            pending_ += "\x1b_Ga=d,q=2\x1b\\";  // no picture stays
        termpaint_terminal_free_with_restore(terminal_);
        terminal_ = nullptr;
        SendPending();
    }
    if (integration_) {
        termpaint_integration_deinit(&integration_->base);
        integration_.reset();
    }
    if (haveOriginal_) ::tcsetattr(in_, TCSAFLUSH, &original_);
    if (open_ || haveOriginal_) {
        int flags = ::fcntl(in_, F_GETFL);
        if (flags >= 0) ::fcntl(in_, F_SETFL, flags & ~O_NONBLOCK);
    }
    crashFd = -1;
    open_ = false;
    haveOriginal_ = false;
}
