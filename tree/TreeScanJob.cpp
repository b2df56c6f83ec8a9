/*
 * Runs one scan on its own thread, started by the constructor, and publishes the result under the
 * mutex before it wakes waiters and calls the callback.
 */
#include "tree/TreeScanJob.h"

TreeScanJob::TreeScanJob(FileSystem& fs, TreeScanRequest request, std::function<void()> finished)
    : fs_(fs), request_(std::move(request)), finished_(std::move(finished)) {
    thread_ = std::thread([this] {
        TreeScanResult result = TreeScan::Run(fs_, request_, cancel_, &progress_);
        {
            std::lock_guard lock(mutex_);
            result_ = std::move(result);
            over_ = true;
        }
        done_.notify_all();
        // Called without the mutex, so the callback may itself use Finished or TakeResult.
        if (finished_) finished_();
    });
}

TreeScanJob::~TreeScanJob() {
    Cancel();
    if (thread_.joinable()) thread_.join();
}

bool TreeScanJob::Finished() const {
    std::lock_guard lock(mutex_);
    return over_;
}

bool TreeScanJob::WaitFinished(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, limit, [this] { return over_; });
}

std::optional<TreeScanResult> TreeScanJob::TakeResult() {
    std::lock_guard lock(mutex_);
    if (!over_) return std::nullopt;
    // The move empties the stored list, so take the result once.
    return std::move(result_);
}
