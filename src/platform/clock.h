#pragma once
// Time as the program sees it. Tests install a settable double.

#include <QDateTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time, in whole seconds.
    virtual QDateTime localNow() const = 0;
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

Clock& clock();
void setClock(Clock* c); // not owned; nullptr restores the system clock
// True while the time is the system's own: no other clock is installed.
bool usingSystemClock();

} // namespace platform
