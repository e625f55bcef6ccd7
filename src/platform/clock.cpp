#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

QDateTime wholeSeconds(QDateTime t)
{
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

qint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A sleeping thread wakes up to some tens of microseconds late, and later
// still on a loaded machine; the last stretch before a deadline is therefore
// spent reading the clock instead.
constexpr qint64 kSpinNs = 1000000;

class SystemClock final : public Clock {
public:
    QDateTime localNow() const override { return wholeSeconds(QDateTime::currentDateTime()); }
    QDateTime utcNow() const override { return wholeSeconds(QDateTime::currentDateTimeUtc()); }
    qint64 tickMs() const override { return (monotonicNs() - start_) / 1000000; }
    qint64 tickUs() const override { return (monotonicNs() - start_) / 1000; }
    void sleepMs(int ms) override
    {
        if (ms <= 0)
            return;
        timespec ts {ms / 1000, (ms % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0) { }
    }
    void sleepUntilUs(qint64 deadlineUs) override
    {
        const qint64 deadlineNs = start_ + deadlineUs * 1000;
        const qint64 wakeNs = deadlineNs - kSpinNs;
        if (monotonicNs() < wakeNs) {
            const timespec wake {time_t(wakeNs / 1000000000), long(wakeNs % 1000000000)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) { }
        }
        while (monotonicNs() < deadlineNs) { }
    }

private:
    const qint64 start_ = monotonicNs();
};

SystemClock systemClock;
Clock* current = nullptr;

} // namespace

Clock& clock()
{
    return current ? *current : systemClock;
}
void setClock(Clock* c)
{
    current = c;
}
bool usingSystemClock()
{
    return current == nullptr;
}

} // namespace platform
