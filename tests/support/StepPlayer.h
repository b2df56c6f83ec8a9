#pragma once
// Test steps played one per turn of whatever event loop is innermost, so a step can answer a
// box that an earlier step opened. The test drivers queue their keys, clicks and checks here.
#include <QtGlobal>
#include <deque>
#include <functional>

class ModalLoops;

class StepPlayer {
  public:
    explicit StepPlayer(ModalLoops& loops) : loops_(loops) {}

    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Before every queued step.
    void AddFront(std::function<void()> step) { steps_.push_front(std::move(step)); }
    // The next step waits a millisecond: a condition checked again and again then leaves the
    // processor to the work it waits for instead of spinning beside it.
    void PauseBeforeNext() { pauseNext_ = true; }
    // Asked before each step: true holds the steps back for one more turn (work they must not
    // run during).
    std::function<bool()> holdBack;

    // Plays the queued steps; fails the test if a modal wait is still open when they run out.
    // Steps queued from inside a step join the running play.
    void Run();

  private:
    void PlayNext();

    ModalLoops& loops_;
    std::deque<std::function<void()>> steps_;
    bool playing_ = false;
    bool done_ = false;
    bool pauseNext_ = false;
};

// The steps every test driver has besides its own input: checks, and moves of the clock the
// test holds. A driver gives its player as Steps() and its clock as Clock().
template <typename Driver>
class CommonSteps {
  public:
    Driver& Then(std::function<void()> check) {
        Self().Steps().Add(std::move(check));
        return Self();
    }
    Driver& Advance(qint64 ms) {
        Self().Steps().Add([this, ms] { Self().Clock().Advance(ms); });
        return Self();
    }

  private:
    Driver& Self() { return static_cast<Driver&>(*this); }
};
