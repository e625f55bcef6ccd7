#include "platform/clock.h"

#include <QElapsedTimer>
#include <ctime>

namespace platform {

namespace {

QDateTime wholeSeconds(QDateTime t)
{
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

class SystemClock final : public Clock {
public:
    SystemClock() { timer_.start(); }
    QDateTime localNow() const override { return wholeSeconds(QDateTime::currentDateTime()); }
    QDateTime utcNow() const override { return wholeSeconds(QDateTime::currentDateTimeUtc()); }
    qint64 tickMs() const override { return timer_.elapsed(); }
    void sleepMs(int ms) override
    {
        if (ms <= 0)
            return;
        timespec ts {ms / 1000, (ms % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0) { }
    }

private:
    QElapsedTimer timer_;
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

} // namespace platform
