#pragma once
// Time and timers. The program reads time and runs its timers only through a Clock, so tests
// drive the clock, the title-screen wait and the delayed refresh without sleeping.
#include <QDateTime>
#include <functional>
#include <memory>

class Timer {
public:
    virtual ~Timer() = default;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
    // Milliseconds on a steady clock, for measuring elapsed time.
    virtual qint64 SteadyMs() const = 0;
    // Calls `tick` every `intervalMs` until the timer is stopped or destroyed.
    virtual std::unique_ptr<Timer> StartTimer(int intervalMs, std::function<void()> tick) = 0;
    // Calls `fire` once after `delayMs`.
    virtual std::unique_ptr<Timer> StartSingleShot(int delayMs, std::function<void()> fire) = 0;
};

// The machine's clock, with timers on the Qt event loop (they also fire in nested loops).
class SystemClock : public Clock {
public:
    QDateTime Now() const override;
    qint64 SteadyMs() const override;
    std::unique_ptr<Timer> StartTimer(int intervalMs, std::function<void()> tick) override;
    std::unique_ptr<Timer> StartSingleShot(int delayMs, std::function<void()> fire) override;
};
