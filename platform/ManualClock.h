#pragma once
// A clock that moves only when told to: Advance() fires the timers that fall due, in order.
#include <map>
#include <memory>

#include "platform/Clock.h"

class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0)));
    ~ManualClock() override;

    QDateTime Now() const override;
    qint64 SteadyMs() const override { return elapsed_; }
    std::unique_ptr<Timer> StartTimer(int intervalMs, std::function<void()> tick) override;
    std::unique_ptr<Timer> StartSingleShot(int delayMs, std::function<void()> fire) override;

    void Advance(qint64 ms);
    int ActiveTimers() const;

    struct Entry;

private:
    std::unique_ptr<Timer> Add(int intervalMs, bool repeat, std::function<void()> fire);

    QDateTime start_;
    qint64 elapsed_ = 0;
    std::shared_ptr<std::map<int, std::shared_ptr<Entry>>> entries_;
    int nextId_ = 1;
};
