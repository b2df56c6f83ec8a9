#pragma once
// A process runner for tests: records every start, answers from a script, and lets the test
// decide when a started program ends and what it prints.
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ProcessRunner.h"

class FakeProcess : public RunningProcess {
  public:
    bool Running() const override { return running_; }
    int ExitCode() const override { return running_ ? -1 : exitCode_; }
    void SetFinishedHandler(std::function<void()> onFinished) override {
        onFinished_ = std::move(onFinished);
    }
    void SetOutputHandler(std::function<void(const QByteArray&)> onOutput) override {
        onOutput_ = std::move(onOutput);
    }

    // Hands output to the reader, as a real pipe would in blocks.
    void Print(const QByteArray& bytes);
    // Ends the program now (the finished handler runs at once).
    void Finish(int exitCode = 0);

  private:
    bool running_ = true;
    int exitCode_ = 0;
    std::function<void()> onFinished_;
    std::function<void(const QByteArray&)> onOutput_;
};

class FakeProcessRunner : public ProcessRunner {
  public:
    // What a start does. By default it succeeds and the program ends with status 0 as soon as
    // the event loop runs, after printing `output` when output is captured.
    struct Outcome {
        bool starts = true;
        bool endsAtOnce = true;
        int exitCode = 0;
        QByteArray output;
    };
    std::function<Outcome(const ProcessSpec&)> script;

    struct Call {
        ProcessSpec spec;
        std::shared_ptr<FakeProcess> process;  // null when the start failed
    };
    std::vector<Call> calls;

    Result<std::shared_ptr<RunningProcess>> Start(const ProcessSpec& spec) override;

    // The programs started so far that have not ended.
    int RunningCount() const;
};
