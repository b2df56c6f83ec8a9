#pragma once
// Runs long pieces of file work (a file's contents, a tree's removal) on one worker thread
// while the window thread waits in a modal loop, so keys (Esc), the clock and repaints go on.
// Work that finishes at once is waited for without entering the loop.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundWorker {
  public:
    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Runs work on the worker thread and returns when it is finished; work is never cut short,
    // not even when the program closes meanwhile.
    void Run(const std::function<void()>& work);

    // How many waits went into the modal loop (work that did not finish at once).
    int LoopWaits() const { return loopWaits_; }

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void()>* job_ = nullptr;
    bool done_ = false;
    bool waiting_ = false;
    bool stop_ = false;
    int loopWaits_ = 0;
    QObject receiver_;  // lives on the window thread: the worker's "done" arrives there
    std::function<void()> quit_;
    std::thread thread_;
};
