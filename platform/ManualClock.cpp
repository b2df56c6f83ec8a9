/*
 * Simulates time for timers: nothing moves until Advance is called, which steps from one due time
 * to the next and runs the callbacks on the caller's stack. The clock owns the table of entries,
 * and each handle holds only a weak reference and an id. Destroying a handle therefore stops its
 * timer, and a handle that outlives the clock does nothing.
 */
#include "platform/ManualClock.h"

#include <algorithm>

struct ManualClock::Entry {
    qint64 due;
    int interval;
    bool repeat;
    std::function<void()> fire;
};

namespace {
using Entries = std::map<int, std::shared_ptr<ManualClock::Entry>>;

class ManualTimer : public Timer {
public:
    ManualTimer(std::weak_ptr<Entries> entries, int id) : entries_(std::move(entries)), id_(id) {}
    ~ManualTimer() override { Stop(); }
    void Stop() override {
        if (auto e = entries_.lock()) e->erase(id_);
    }
    bool Active() const override {
        auto e = entries_.lock();
        return e && e->count(id_);
    }

private:
    std::weak_ptr<Entries> entries_;
    int id_;
};
}  // namespace

ManualClock::ManualClock(QDateTime start)
    : start_(std::move(start)), entries_(std::make_shared<Entries>()) {}

ManualClock::~ManualClock() = default;

QDateTime ManualClock::Now() const { return start_.addMSecs(elapsed_); }

std::unique_ptr<Timer> ManualClock::Add(int intervalMs, bool repeat, std::function<void()> fire) {
    int id = nextId_++;
    (*entries_)[id] = std::make_shared<Entry>(
        Entry{elapsed_ + std::max(intervalMs, 1), std::max(intervalMs, 1), repeat, std::move(fire)});
    return std::make_unique<ManualTimer>(entries_, id);
}

std::unique_ptr<Timer> ManualClock::StartTimer(int intervalMs, std::function<void()> tick) {
    return Add(intervalMs, true, std::move(tick));
}

std::unique_ptr<Timer> ManualClock::StartSingleShot(int delayMs, std::function<void()> fire) {
    return Add(delayMs, false, std::move(fire));
}

void ManualClock::Advance(qint64 ms) {
    const qint64 target = elapsed_ + ms;
    for (;;) {
        // The earliest timer due by the target fires next; timers may add or stop timers.
        int bestId = 0;
        // One past the target, so a timer due exactly at the target still fires. On equal due
        // times the strict comparison keeps the lowest id, the timer started first.
        qint64 bestDue = target + 1;
        for (const auto& [id, e] : *entries_)
            if (e->due < bestDue) {
                bestDue = e->due;
                bestId = id;
            }
        if (bestId == 0) break;
        elapsed_ = bestDue;
        auto entry = (*entries_)[bestId];
        // Rescheduled or erased before the callback, which may itself stop the timer; the local
        // shared pointer keeps the entry alive meanwhile. With interval 10, Advance(25) from 0
        // fires at 10 and 20 and leaves 30 due.
        if (entry->repeat)
            entry->due += entry->interval;
        else
            entries_->erase(bestId);
        entry->fire();
    }
    elapsed_ = target;
}

int ManualClock::ActiveTimers() const { return static_cast<int>(entries_->size()); }
