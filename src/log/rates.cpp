#include "log/rates.h"

#include "log/logging.h"
#include "platform/clock.h"

#include <QLabel>

namespace logbook {

namespace {
constexpr qint64 kHour = 3600;
constexpr qint64 kTwentyMinutes = 1200;

// Reads up to `maxDigits` digits of `text` from `pos`; nothing when there is
// no digit there.
std::optional<int> digitsAt(QStringView text, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int n = 0;
    while (pos < text.size() && n < maxDigits) {
        const char16_t c = text[pos].unicode();
        if (c >= u'0' && c <= u'9')
            value = value * 10 + (c - u'0');
        else if (c >= 0x80 && text[pos].isDigit())
            value = value * 10 + text[pos].digitValue();
        else
            break;
        ++pos, ++n;
    }
    if (n == 0)
        return std::nullopt;
    return value;
}

bool separatorAt(QStringView text, qsizetype& pos, QChar c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

qint64 secondsOf(const QDateTime& utc)
{
    return utc.date().toJulianDay() * 86400 + utc.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

namespace {

// The day of a log date "yyyy/mm/dd" as a day number.
std::optional<qint64> dayOf(const QString& logDate)
{
    const QStringView date = QStringView(logDate).trimmed();
    qsizetype p = 0;
    const auto y = date.size() >= 4 ? digitsAt(date, p, 4) : std::nullopt;
    if (!y || p != 4 || !separatorAt(date, p, u'/'))
        return std::nullopt;
    const auto m = digitsAt(date, p, 2);
    if (!m || !separatorAt(date, p, u'/'))
        return std::nullopt;
    const auto d = digitsAt(date, p, 2);
    if (!d || p != date.size())
        return std::nullopt;
    const QDate day(*y, *m, *d);
    if (!day.isValid())
        return std::nullopt;
    return day.toJulianDay();
}

// The seconds since midnight of a log time "hh:mm:ss" or "hh:mm".
std::optional<qint64> secondOfDay(const QString& logTime)
{
    const QStringView time = QStringView(logTime).trimmed();
    qsizetype p = 0;
    const auto h = digitsAt(time, p, 2);
    if (!h || !separatorAt(time, p, u':'))
        return std::nullopt;
    const auto mi = digitsAt(time, p, 2);
    if (!mi)
        return std::nullopt;
    int sec = 0;
    if (separatorAt(time, p, u':')) {
        const auto s = digitsAt(time, p, 2);
        if (!s)
            return std::nullopt;
        sec = *s;
    }
    if (p != time.size() || *h > 23 || *mi > 59 || sec > 59)
        return std::nullopt;
    return *h * 3600 + *mi * 60 + sec;
}

} // namespace

// The rates scan reads every row of the last hour on every tick, and the
// rate graph every row of the log, so this avoids the general date parser.
std::optional<qint64> logSeconds(const QString& logDate, const QString& logTime)
{
    const auto day = dayOf(logDate);
    if (!day)
        return std::nullopt;
    const auto second = secondOfDay(logTime);
    if (!second)
        return std::nullopt;
    return *day * 86400 + *second;
}

std::optional<RateCounts> countRates(const ContactLog& log, const QDateTime& utcNow)
{
    // The log's times are UTC wall-clock texts; counting plain seconds keeps
    // the local zone's daylight-saving changes out of the difference.
    const qint64 now = secondsOf(utcNow);
    RateCounts counts;
    // The log is in time order, newest last, so the first row an hour old
    // ends the scan. A row stamped in the future counts in both. Each row's
    // time is read once and kept with the log: the scan runs on every
    // contact and every minute.
    std::vector<qint64>& seconds = log.rowTimes.follow(log);
    // Neighbouring rows nearly always share their date: it is read once.
    const QString* lastDate = nullptr;
    std::optional<qint64> lastDay;
    // Rows that share their time text (a loaded log shares equal texts
    // among its rows) share its reading too.
    const QString* lastTime = nullptr;
    qint64 lastWhen = RowTimes::kNotRead;
    for (int row = log.QSOCount; row >= 1; --row) {
        qint64& when = seconds[size_t(row)];
        if (when == RowTimes::kNotRead) {
            const LogRecord& r = log.row(row);
            const bool sameDate = lastDate && r.LogDate.constData() == lastDate->constData()
                && r.LogDate.size() == lastDate->size();
            if (!sameDate && (!lastDate || r.LogDate != *lastDate)) {
                lastDate = &r.LogDate;
                lastDay = dayOf(r.LogDate);
                lastTime = nullptr;
            }
            if (lastTime && r.LogTime.constData() == lastTime->constData()
                && r.LogTime.size() == lastTime->size()) {
                when = lastWhen;
            } else {
                const auto second = lastDay ? secondOfDay(r.LogTime) : std::nullopt;
                when = second ? *lastDay * 86400 + *second : RowTimes::kUnreadable;
                lastTime = &r.LogTime;
                lastWhen = when;
            }
        }
        if (when == RowTimes::kUnreadable)
            return std::nullopt;
        const qint64 d = now - when;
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
