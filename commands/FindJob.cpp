/*
 * Runs the search on a worker thread and hands its hits over one at a time. The worker stores a
 * hit, announces it and sleeps until Answer or Cancel wakes it; the other side reads the state
 * with Take. One mutex guards the shared state, and it is released before the callback is called.
 */
#include "commands/FindJob.h"

FindJob::FindJob(FileSystem& fs, FindRequest request, std::function<void()> changed)
    : find_(fs), changed_(std::move(changed)) {
    find_.SetSearchPath(request.searchPath);
    find_.SearchFile = request.searchFile;
    find_.SearchSystem = request.searchSystem;
    find_.SearchHidden = request.searchHidden;
    // The directory being searched is only noted: the window looks at it on its own clock.
    // Telling it about every directory woke its thread thousands of times a second, and that
    // competed with the search for the processor.
    find_.Searching = [this](const QString& path) {
        std::lock_guard lock(mutex_);
        directory_ = path;
        if (cancelled_) find_.SearchCancel.store(true);
    };
    find_.Find = [this](const FindHit& hit) {
        std::unique_lock lock(mutex_);
        if (cancelled_) {
            find_.SearchCancel.store(true);
            return;
        }
        hit_ = hit;
        // Unlocked first, because the callback may call Take or Answer directly, which lock the
        // same mutex.
        lock.unlock();
        news_.notify_all();
        Tell();
        lock.lock();
        // The condition is tested before sleeping, so an answer given during Tell is not lost.
        answered_.wait(lock, [this] { return !hit_ || cancelled_; });
        if (cancelled_) find_.SearchCancel.store(true);
    };
    // Started last, when the handlers the worker calls are in place.
    thread_ = std::thread([this] {
        {
            std::lock_guard lock(mutex_);
            if (cancelled_) find_.SearchCancel.store(true);
        }
        if (!find_.SearchCancel.load()) find_.Search();
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        news_.notify_all();
        Tell();
    });
}

FindJob::~FindJob() {
    // Cancel must come first: a worker waiting for an answer would otherwise never end and join
    // would hang.
    Cancel();
    if (thread_.joinable()) thread_.join();
}

void FindJob::Tell() {
    if (changed_) changed_();
}

FindJob::State FindJob::Take() {
    std::lock_guard lock(mutex_);
    State s;
    s.directory = directory_;
    s.hit = hit_;
    s.finished = finished_;
    s.cancelled = cancelled_;
    // The totals are read only once the worker has finished searching, so they are not read while
    // it changes them.
    if (finished_) {
        s.limitReached = find_.LimitReached();
        s.directories = find_.DirectoryCount();
    }
    return s;
}

void FindJob::Answer(bool goOn) {
    {
        std::lock_guard lock(mutex_);
        // Without a waiting hit the answer is ignored, so a repeated "stop" does not cancel.
        if (!hit_) return;
        hit_.reset();
        if (!goOn) {
            cancelled_ = true;
            find_.SearchCancel.store(true);
        }
    }
    answered_.notify_all();
}

void FindJob::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        find_.SearchCancel.store(true);
    }
    answered_.notify_all();
}

bool FindJob::WaitForNews(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // An unanswered hit still counts as news, so a repeated call returns true at once; false means
    // the time ran out.
    return news_.wait_for(lock, limit, [this] { return hit_.has_value() || finished_; });
}
