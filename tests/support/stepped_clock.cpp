/*
 * One mutex guards the clock's time, the allowed time and a sleeper's deadline, and one condition
 * variable wakes both sides. A sleeper on another thread posts its deadline and waits until
 * allow() reaches it. The test thread finds the sleeper through sleeper() or waitForSleeper().
 * stepThroughMessage() releases one sleep at a time for as long as the keying state says a message
 * is being sent.
 */
#include "support/stepped_clock.h"

#include "keying/keying_state.h"
#include "platform/installed.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <chrono>

namespace testing {

namespace {
constexpr int kBoundMs = 20000;
} // namespace

bool waitForMessageEnd(int realMs)
{
    const QDeadlineTimer bound(realMs);
    while (keying::cwSendState().CWSending == 1 && !bound.hasExpired())
        QTest::qWait(1);
    return keying::cwSendState().CWSending == 0;
}

bool SteppedClock::stepThroughMessage(const std::function<void()>& each)
{
    const QDeadlineTimer bound(kBoundMs);
    while (keying::cwSendState().CWSending == 1 && !bound.hasExpired()) {
        const qint64 at = sleeper();
        // There is no sleeper beyond the allowed time yet: the thread is still running or has not
        // yet reached its sleep.
        if (at < 0) {
            QTest::qWait(1);
            continue;
        }
        // What the thread told before it went to sleep is taken in now.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        if (each)
            each();
        // Allowing exactly the deadline releases only this sleep; the thread's next, later sleep
        // blocks again.
        allow(at);
    }
    return keying::cwSendState().CWSending == 0;
}

qint64 SteppedClock::sleeper() const
{
    const std::lock_guard lock(mutex_);
    return waitingFor_ > allowed_ ? waitingFor_ : -1;
}

SteppedClock::SteppedClock(qint64 allowedUs)
    : allowed_(allowedUs)
{
    before_ = platform::installedDouble<platform::Clock>();
    // The clock installed before is kept so that the destructor puts it back.
    platform::setClock(this);
}

SteppedClock::~SteppedClock()
{
    {
        const std::lock_guard lock(mutex_);
        // The sleeper would wake on memory that is no longer this clock,
        // and crash or sleep for ever somewhere later: stopped here instead.
        if (waitingFor_ >= 0)
            qFatal("A thread still sleeps on a stepped clock that is going: let it end first.");
    }
    platform::setClock(before_);
}

void SteppedClock::allow(qint64 us)
{
    {
        const std::lock_guard lock(mutex_);
        allowed_ = us;
    }
    changed_.notify_all();
}

qint64 SteppedClock::waitForSleeper(int realMs)
{
    std::unique_lock lock(mutex_);
    const bool came = changed_.wait_for(
        lock, std::chrono::milliseconds(realMs), [this] { return waitingFor_ > allowed_; });
    return came ? waitingFor_ : -1;
}

qint64 SteppedClock::nowUs() const
{
    const std::lock_guard lock(mutex_);
    return now_;
}

void SteppedClock::sleepMs(int ms)
{
    sleepUntilUs(nowUs() + qint64(ms) * 1000);
}

void SteppedClock::sleepUntilUs(qint64 deadlineUs)
{
    std::unique_lock lock(mutex_);
    // The owner thread never blocks. A deadline within the allowed time passes at once: with 5000
    // allowed, sleepUntilUs(3000) returns and now_ becomes 3000, while 8000 waits for allow(8000)
    // or more.
    if (std::this_thread::get_id() != owner_ && deadlineUs > allowed_) {
        waitingFor_ = deadlineUs;
        // Wakes waitForSleeper() on the test thread.
        changed_.notify_all();
        changed_.wait(lock, [&] { return deadlineUs <= allowed_; });
        waitingFor_ = -1;
    }
    // The time only moves forward: a deadline already past leaves now_ as it is.
    if (deadlineUs > now_)
        now_ = deadlineUs;
}

} // namespace testing
