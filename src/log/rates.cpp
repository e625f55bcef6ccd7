#include "log/rates.h"

#include "log/logging.h"
#include "platform/clock.h"

#include <QLabel>

namespace logbook {

namespace {
constexpr qint64 kHour = 3600;
constexpr qint64 kTwentyMinutes = 1200;

qint64 secondsOf(const QDateTime& utc)
{
    return utc.date().toJulianDay() * 86400 + utc.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

RateCounts countRates(const ContactLog& log, const QDateTime& utcNow)
{
    // The log's times are UTC wall-clock texts; counting plain seconds keeps
    // the local zone's daylight-saving changes out of the difference.
    const qint64 now = secondsOf(utcNow);
    // Contacts entered after the event, or with an edited time, stand out of
    // time order in the log, so the count goes by the rows in time order
    // the log keeps: it runs on every contact and every minute.
    RateCounts counts;
    counts.last60 = log.rowTimes.countLaterThan(log, now - kHour);
    counts.last20 = log.rowTimes.countLaterThan(log, now - kTwentyMinutes);
    return counts;
}

void TimeStats(MainView& v)
{
    const QDateTime utc = utcFromLocal(platform::clock().localNow(), stationInfo().UTCOffset);
    const RateCounts counts = countRates(contactLog(), utc);
    if (v.lblAQSO60)
        v.lblAQSO60->setText(QString::number(counts.last60));
    if (v.lblAQSO20)
        v.lblAQSO20->setText(QString::number(qint64(counts.last20) * 3));
}

} // namespace logbook
