/*
 * Supplies real time and timers from Qt. SystemClock wraps each timer in a QtTimer, which runs
 * from construction and ends when its owner drops it.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
class QtTimer : public Timer {
public:
    QtTimer(int intervalMs, bool singleShot, std::function<void()> fire) {
        timer_.setInterval(intervalMs);
        timer_.setSingleShot(singleShot);
        timer_.setTimerType(Qt::CoarseTimer);
        // The connection lives as long as timer_, so destroying the QtTimer also ends the calls to
        // the callback.
        QObject::connect(&timer_, &QTimer::timeout, [f = std::move(fire)] { f(); });
        timer_.start();
    }
    void Stop() override { timer_.stop(); }
    bool Active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

// Starts on the first call and is shared by all SystemClock objects, so only differences between
// readings mean anything.
const QElapsedTimer& Steady() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
}  // namespace

QDateTime SystemClock::Now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::SteadyMs() const { return Steady().elapsed(); }

std::unique_ptr<Timer> SystemClock::StartTimer(int intervalMs, std::function<void()> tick) {
    return std::make_unique<QtTimer>(intervalMs, false, std::move(tick));
}

std::unique_ptr<Timer> SystemClock::StartSingleShot(int delayMs, std::function<void()> fire) {
    return std::make_unique<QtTimer>(delayMs, true, std::move(fire));
}
