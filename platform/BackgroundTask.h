#pragma once
// Runs one piece of work on a thread of its own while the window thread waits in a modal loop,
// so repaints, the clock and keys go on. Work that finishes at once is waited for without
// entering the loop. When the program closes meanwhile, the wait either gives up (a directory
// read: the work finishes alone later, so it must own everything it touches, by value or shared
// pointers) or goes on without the loop until the work is done (file work, which must never be
// cut short). Work never touches the screen or any Qt GUI object.
#include <chrono>
#include <functional>
#include <memory>

class ModalLoops;

class BackgroundTask {
  public:
    explicit BackgroundTask(ModalLoops& loops);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    enum class WhenClosing {
        GiveUp,  // Run returns false at once; the work goes on and drops what it owns
        Finish,  // Run waits for the work to end; it may use what the caller owns
    };

    // True when the work has finished; false when the wait was given up because the program is
    // closing (only with WhenClosing::GiveUp).
    bool Run(std::function<void()> work, WhenClosing whenClosing = WhenClosing::GiveUp);

    // How many waits went into the modal loop (work that did not finish at once).
    int LoopWaits() const { return loopWaits_; }

    // Blocks until no work started by Run is running any more, at most `limit`; false when
    // some is still running then. For tests: a program never waits for work it gave up (a read
    // stuck on a dead network mount).
    bool WaitIdle(std::chrono::milliseconds limit = std::chrono::seconds(30));

  private:
    struct Running;
    ModalLoops& loops_;
    std::shared_ptr<Running> running_;
    int loopWaits_ = 0;
};
