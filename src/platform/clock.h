#pragma once
// Time as the program sees it. Tests install a settable double.

#include <QDateTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time, in whole seconds.
    virtual QDateTime localNow() const = 0;
    // The instant localNow() stands for, in whole seconds since 1970 UTC:
    // what ages are counted in. The system clock reads it without going
    // through the time-zone rules, which the C library applies by reading
    // the zone file's status on every call.
    virtual qint64 secsSinceEpoch() const { return localNow().toSecsSinceEpoch(); }
    // localNow() with the zone's offset from UTC fixed in it (see
    // withFixedOffset). The system clock looks the offset up once a minute.
    virtual QDateTime localNowFixed() const;
    // The system's UTC date and time, in whole seconds.
    virtual QDateTime utcNow() const = 0;
    // A millisecond counter that only goes forward.
    virtual qint64 tickMs() const = 0;
    // The same counter in microseconds: tickUs() / 1000 is tickMs().
    virtual qint64 tickUs() const = 0;
    virtual void sleepMs(int ms) = 0;
    // Returns once tickUs() has reached `deadlineUs`; at once when it has
    // already. Keying times every element by this, so it must not return
    // late by a scheduler's wake-up slack.
    virtual void sleepUntilUs(qint64 deadlineUs) = 0;
};

// A local date and time with its offset from UTC fixed in it: the same
// instant and the same date and time of day, but adding to it, counting the
// seconds between two of them and writing it out are then plain arithmetic,
// with no look-up in the time-zone rules. Adding seconds moves on the wall
// clock as it stood: over a change to or from summer time it does not jump.
// A value that is not in local time comes back as it is.
QDateTime withFixedOffset(const QDateTime& local);

Clock& clock();
void setClock(Clock* c); // not owned; nullptr restores the system clock

} // namespace platform
