/*
 * Gets the clipboard's text from the desktop through a child process first, and from the terminal
 * second. Each wait runs a nested modal loop that an answer, a timer or Esc ends, while HeldInput
 * keeps the view's input to itself. Esc during the desktop step gives up the whole read; another
 * failure there falls through to the terminal.
 */
#include "frontend/tty/TerminalClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "platform/ModalLoop.h"

namespace {

// Holds the terminal's input while a wait runs: Esc ends the wait, the rest is handed on after.
class HeldInput : public TerminalInputGrab {
  public:
    HeldInput(TerminalView& view, std::function<void()> escape)
        : view_(view), escape_(std::move(escape)) {
        view_.Push(this);
    }
    ~HeldInput() override {
        view_.Pop(this);
        view_.Replay(std::move(held_));
    }
    void Input(const TerminalInput& in) override {
        // Only a bare Esc ends the wait, and it is used up; Shift+Esc is held like other input.
        if (in.kind == TerminalInput::Key && in.key.keyCode == Vk::Escape && in.key.shift == 0) {
            escape_();
            return;
        }
        held_.push_back(in);
    }

  private:
    TerminalView& view_;
    std::function<void()> escape_;
    std::vector<TerminalInput> held_;
};

}  // namespace

int TerminalClipboard::PrintDesktopClipboard(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return 1;
    const QByteArray text = clipboard->text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    // Buffered output may fail only when flushed, so the exit code waits for it; FromDesktop takes
    // a non-zero code as no text.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::optional<QString> TerminalClipboard::Read() {
    bool cancelled = false;
    if (!helper_.isEmpty()) {
        // An empty clipboard still counts as an answer, so the terminal is not asked after it.
        if (auto text = FromDesktop(&cancelled)) return text;
        if (cancelled) return std::nullopt;
    }
    return FromTerminal();
}

std::optional<QString> TerminalClipboard::FromDesktop(bool* cancelled) {
    QProcess helper;
    ModalLoop wait(loops_);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&wait] { wait.Quit(); });
    QObject::connect(&helper, &QProcess::finished, [&wait] { wait.Quit(); });
    // A process that never started emits no finished signal, so this ends the wait early. Other
    // errors are left to finished or the timer.
    QObject::connect(&helper, &QProcess::errorOccurred, [&wait](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) wait.Quit();
    });
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(helper_, {QString::fromLatin1(kPrintSwitch)});
    if (helper.state() == QProcess::NotRunning) return std::nullopt;
    {
        HeldInput hold(view_, [&] {
            *cancelled = true;
            wait.Quit();
        });
        limit.start(kDesktopWaitMs);
        wait.Exec();
    }
    // Still running means the time ran out or Esc was pressed. The helper is killed and given up
    // to a second to end.
    if (helper.state() != QProcess::NotRunning) {
        helper.kill();
        helper.waitForFinished(1000);
        return std::nullopt;
    }
    if (*cancelled || helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(helper.readAllStandardOutput());
}

std::optional<QString> TerminalClipboard::FromTerminal() {
    TerminalSession& session = view_.Session();
    ClipboardReply reply;
    ModalLoop wait(loops_);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&wait] { wait.Quit(); });
    bool cancelled = false;
    {
        HeldInput hold(view_, [&] {
            cancelled = true;
            wait.Quit();
        });
        // Listening starts before the question is written, so that a quick answer is not missed.
        session.ListenForReply(&reply, [&wait] { wait.Quit(); });
        session.WriteRaw(ClipboardReply::Query());
        limit.start(kTerminalWaitMs);
        wait.Exec();
        // The session was handed the address of `reply` and a callback on `wait`, both locals, so
        // they are withdrawn before the function returns.
        session.ListenForReply(nullptr, nullptr);
    }
    switch (reply.Current()) {
        case ClipboardReply::State::Text:
            return reply.Text();
        case ClipboardReply::State::Cancelled:
            return std::nullopt;
        case ClipboardReply::State::Bad:
            say_(Msg::ClipboardNotText);
            return std::nullopt;
        case ClipboardReply::State::TooLong:
            say_(Msg::ClipboardTooLong);
            return std::nullopt;
        case ClipboardReply::State::Waiting:
            break;
    }
    // No complete reply: a timeout is reported, Esc is not, since the user chose it.
    if (!cancelled) say_(Msg::ClipboardNoAnswer);
    return std::nullopt;
}
