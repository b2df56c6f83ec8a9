#pragma once
// A file search on a worker thread, so the window stays live: the progress box shows the
// directory being searched, and each hit waits for the user's answer (go on, or stop) before
// the search continues, as a question asked on the window thread does.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "commands/cFindFile.h"

struct FindRequest {
    QString searchPath;
    QString searchFile;
    bool searchSystem = false;
    bool searchHidden = false;
};

class FindJob {
  public:
    // `changed` is called on the worker thread when there is a hit to ask about or the search
    // has ended: a window posts it to its own thread and then calls Take(). The directory being
    // searched is not told; Take() has it whenever the window looks. The search's calls go
    // through fs.
    FindJob(FileSystem& fs, FindRequest request, std::function<void()> changed = {});
    // Cancels and waits for the worker.
    ~FindJob();
    FindJob(const FindJob&) = delete;
    FindJob& operator=(const FindJob&) = delete;

    struct State {
        QString directory;           // the directory being searched
        std::optional<FindHit> hit;  // a hit waiting for Answer
        bool finished = false;
        bool cancelled = false;  // stopped by Cancel or an answer
        bool limitReached = false;
        int directories = 0;
    };
    State Take();
    // The answer to the waiting hit: go on searching, or stop.
    void Answer(bool goOn);
    void Cancel();
    // Waits until there is news (a hit or the end), at most `limit`; for tests and callers
    // that block.
    bool WaitForNews(std::chrono::milliseconds limit);

  private:
    void Tell();

    cFindFile find_;
    std::function<void()> changed_;
    std::mutex mutex_;
    std::condition_variable news_;
    std::condition_variable answered_;
    QString directory_;
    std::optional<FindHit> hit_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::thread thread_;
};
