#include "log/rates.h"

#include "log/logging.h"
#include "platform/clock.h"

#include <QLabel>

namespace logbook {

namespace {
constexpr qint64 kHour = 3600;
constexpr qint64 kTwentyMinutes = 1200;

// The log's times are UTC wall-clock texts; comparing them as UTC keeps the
// local zone's daylight-saving changes out of the difference.
QDateTime asUtc(const QDate& d, const QTime& t)
{
    return QDateTime(d, t, Qt::UTC);
}
} // namespace

std::optional<QDateTime> logDateTime(const QString& logDate, const QString& logTime)
{
    const QDate d = QDate::fromString(logDate.trimmed(), QStringLiteral("yyyy/M/d"));
    if (!d.isValid())
        return std::nullopt;
    const QString timeText = logTime.trimmed();
    QTime t = QTime::fromString(timeText, QStringLiteral("H:m:s"));
    if (!t.isValid())
        t = QTime::fromString(timeText, QStringLiteral("H:m"));
    if (!t.isValid())
        return std::nullopt;
    return asUtc(d, t);
}

std::optional<RateCounts> countRates(const ContactLog& log, const QDateTime& utcNow)
{
    const QDateTime now
        = asUtc(utcNow.date(), QTime(utcNow.time().hour(), utcNow.time().minute(), utcNow.time().second()));
    RateCounts counts;
    // The log is in time order, newest last, so the first row an hour old
    // ends the scan. A row stamped in the future counts in both.
    for (int row = log.QSOCount; row >= 1; --row) {
        const auto when = logDateTime(log.row(row).LogDate, log.row(row).LogTime);
        if (!when)
            return std::nullopt;
        const qint64 d = when->secsTo(now);
        if (d < kTwentyMinutes)
            ++counts.last20;
        if (d >= kHour)
            break;
        ++counts.last60;
    }
    return counts;
}

void TimeStats(MainView& v)
{
    const QDateTime utc = utcFromLocal(platform::clock().localNow(), stationInfo().UTCOffset);
    const auto counts = countRates(contactLog(), utc);
    if (!counts)
        return;
    if (v.lblAQSO60)
        v.lblAQSO60->setText(QString::number(counts->last60));
    if (v.lblAQSO20)
        v.lblAQSO20->setText(QString::number(qint64(counts->last20) * 3));
}

} // namespace logbook
