#pragma once
// A clock for the keying thread that a test holds and lets go: sleeps on
// the test's own thread pass at once, as with the fake clock; a sleep on
// another thread (the keying thread) passes at once up to the time the test
// allows, and waits beyond it until the test allows more. So a test stops
// the keying in the middle of a message, acts as the operator would, and
// lets it run on, with no real time in between. Installed while it lives;
// the clock before it comes back when it goes.
//
// A thread keeps the clock it was given, so the clock must outlive it: the
// main window's keying thread lives as long as the window does
// (MainWindowTest::holdKeying() keeps a clock for it).

#include "platform/clock.h"

#include <QDateTime>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace testing {

// Lets the windows run until the CW message being keyed has ended (the
// keying thread on whatever clock it has); false when it did not end within
// `realMs`, a bound only a fault reaches.
bool waitForMessageEnd(int realMs = 20000);

class SteppedClock final : public platform::Clock {
public:
    // `allowedUs`: how far the other threads may go from the start.
    explicit SteppedClock(qint64 allowedUs = 0);
    ~SteppedClock() override;

    static constexpr qint64 kForever = std::numeric_limits<qint64>::max();

    // Lets the other threads go on to `us` (kForever: to their end).
    void allow(qint64 us);
    // Waits until another thread sleeps beyond what is allowed, and returns
    // the time it waits for; -1 when none did within `realMs` of real time
    // (a thread that never came is a failure, not a margin).
    qint64 waitForSleeper(int realMs = 10000);

    // The time a sleeper beyond what is allowed waits for; -1 when none.
    qint64 sleeper() const;

    // Lets the keying thread go one sleep at a time, the windows running in
    // between, until the CW message being keyed has ended: `each` is called
    // whenever the thread waits, once the windows have taken in its
    // progress. False when the message did not end (within a bound of real
    // time that only a fault reaches).
    bool stepThroughMessage(const std::function<void()>& each = {});

    qint64 nowUs() const;

    QDateTime localNow() const override { return QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15)); }
    QDateTime utcNow() const override { return localNow(); }
    qint64 tickMs() const override { return tickUs() / 1000; }
    qint64 tickUs() const override { return nowUs(); }
    void sleepMs(int ms) override;
    void sleepUntilUs(qint64 deadlineUs) override;

private:
    platform::Clock* before_ = nullptr;
    const std::thread::id owner_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    qint64 now_ = 0;
    qint64 allowed_ = 0;
    qint64 waitingFor_ = -1; // a sleeper's deadline beyond allowed_
};

} // namespace testing
