#pragma once
// A tree scan on a worker thread, so the window keeps painting the running count and answers
// Esc meanwhile. Cancel stops the walk at the next directory and keeps what was collected.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "tree/TreeScan.h"

class TreeScanJob {
  public:
    // `finished` is called on the worker thread when the scan is over (also after Cancel): a
    // window posts it to its own thread.
    TreeScanJob(FileSystem& fs, TreeScanRequest request, std::function<void()> finished = {});
    // Cancels and waits for the worker.
    ~TreeScanJob();
    TreeScanJob(const TreeScanJob&) = delete;
    TreeScanJob& operator=(const TreeScanJob&) = delete;

    void Cancel() { cancel_.store(true); }
    // Directories collected so far.
    int Count() const { return progress_.load(std::memory_order_relaxed); }
    bool Finished() const;
    // Waits for the end of the scan, at most `limit`; true when it has ended.
    bool WaitFinished(std::chrono::milliseconds limit);
    // The result once Finished(); empty before.
    std::optional<TreeScanResult> TakeResult();

  private:
    FileSystem& fs_;
    TreeScanRequest request_;
    std::function<void()> finished_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> progress_{0};
    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::optional<TreeScanResult> result_;
    bool over_ = false;
    std::thread thread_;
};
