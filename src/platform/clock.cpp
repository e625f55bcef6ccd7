#include "platform/clock.h"

#include "platform/installed.h"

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
    qint64 secsSinceEpoch() const override { return QDateTime::currentSecsSinceEpoch(); }
    QDateTime localNowFixed() const override
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Zones change their offset on the minute, so the offset found for
        // a minute holds for all of it.
        if (now / 60 != offsetMinute_) {
            offsetMinute_ = now / 60;
            offsetSeconds_ = QDateTime::fromSecsSinceEpoch(now, Qt::LocalTime).offsetFromUtc();
        }
        return QDateTime::fromSecsSinceEpoch(now, Qt::OffsetFromUTC, offsetSeconds_);
    }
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
    // The zone's offset in the minute last asked about; read on the
    // program's one thread only.
    mutable qint64 offsetMinute_ = -1;
    mutable int offsetSeconds_ = 0;
};

SystemClock systemClock;

} // namespace

QDateTime Clock::localNowFixed() const
{
    return withFixedOffset(localNow());
}

QDateTime withFixedOffset(const QDateTime& local)
{
    if (local.timeSpec() != Qt::LocalTime || !local.isValid())
        return local;
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

Clock& clock()
{
    return installedOr<Clock>(systemClock);
}
void setClock(Clock* c)
{
    installedDouble<Clock>() = c;
}

} // namespace platform
