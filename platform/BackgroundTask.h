#pragma once
// Runs one piece of work on a thread of its own while the window thread waits in a modal loop,
// so repaints, the clock and keys go on. Unlike a file transfer, such a wait may be given up:
// closing the program ends it at once and the work finishes alone later. The work must
// therefore own everything it touches (capture by value, shared pointers) and never touch the
// screen or any Qt GUI object.
#include <functional>

class BackgroundTask {
  public:
    // True when the work has finished. False when the wait was aborted (the program is closing)
    // before it finished: the work goes on and drops what it owns when it is done.
    // Work that finishes at once is waited for without entering the loop.
    static bool Run(std::function<void()> work);

    // Blocks until no work started by Run is running any more. For tests: a program never
    // waits for work it gave up (a read stuck on a dead network mount).
    static void WaitIdle();
};
