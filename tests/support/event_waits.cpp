#include "support/event_waits.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace testing {

bool runPostedEvents(int levels)
{
    for (int level = 0; level < levels; ++level) {
        bool reached = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&reached] { return reached; }))
            return false;
    }
    return true;
}

bool letTimersDueWithin(int ms)
{
    // A precise marker a tenth later than `ms`: a coarse timer may come up
    // to a twentieth of its interval late.
    QTimer marker;
    marker.setTimerType(Qt::PreciseTimer);
    marker.setSingleShot(true);
    QSignalSpy fired(&marker, &QTimer::timeout);
    marker.start(ms + ms / 10 + 1);
    return fired.wait(10 * ms + 5000) && runPostedEvents(1);
}

} // namespace testing
