/*
 * Plays programs for tests without running anything: Start records the call, asks the script for
 * an outcome, and then refuses, leaves the program running for the test to end, or prints and
 * finishes it from the event loop.
 */
#include "platform/FakeProcessRunner.h"

#include <cerrno>

void FakeProcess::Print(const QByteArray& bytes) {
    for (int i = 0; i < bytes.size(); i += 1024)
        if (onOutput_) onOutput_(bytes.mid(i, 1024));
}

void FakeProcess::Finish(int exitCode) {
    if (!running_) return;
    running_ = false;
    exitCode_ = exitCode;
    if (onFinished_) {
        // The copy keeps the callable alive if the handler installs another one while it runs.
        auto handler = onFinished_;
        handler();
    }
}

Result<std::shared_ptr<RunningProcess>> FakeProcessRunner::Start(const ProcessSpec& spec) {
    const Outcome outcome = script ? script(spec) : Outcome{};
    if (!outcome.starts) {
        calls.push_back({spec, nullptr});
        return ErrnoError(spec.program, ENOENT);
    }
    auto process = std::make_shared<FakeProcess>();
    calls.push_back({spec, process});
    if (outcome.endsAtOnce) {
        std::weak_ptr<FakeProcess> weak = process;
        const QByteArray output = spec.Captures() ? outcome.output : QByteArray();
        const int code = outcome.exitCode;
        // Deferring to the event loop lets the caller set its handlers before output arrives.
        QTimer::singleShot(0, [weak, output, code] {
            if (auto p = weak.lock()) {
                p->Print(output);
                p->Finish(code);
            }
        });
    }
    return std::shared_ptr<RunningProcess>(process);
}

int FakeProcessRunner::RunningCount() const {
    int n = 0;
    for (const Call& c : calls)
        if (c.process && c.process->Running()) ++n;
    return n;
}
