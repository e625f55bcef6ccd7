#include "log/utc_offset_check.h"

#include "log/preferences_file.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace logbook {

namespace {

// A time zone is never more than a day away from UTC; anything larger would
// throw every logged date and time off.
constexpr double kLargestOffsetHours = 24;

// Minutes since a fixed day, from the clock fields as they read.
qint64 minuteCount(const QDateTime& t)
{
    return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
}

struct ClockReading {
    QDateTime utc, local;
};

ClockReading readClock()
{
    // The two clocks are read one after the other; a minute that turns in
    // between would make the offset look a minute off, so read again.
    ClockReading r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r.utc = platform::clock().utcNow();
        r.local = platform::clock().localNow();
        if (minuteCount(platform::clock().utcNow()) == minuteCount(r.utc))
            break;
    }
    return r;
}

float recommendedFrom(const ClockReading& r)
{
    const qint64 minutes = minuteCount(r.utc) - minuteCount(r.local);
    return float(std::round(double(minutes) * 100.0 / 60.0) / 100.0);
}

std::optional<double> offsetFromAnswer(const QString& answer)
{
    std::optional<double> v = platform::parseNumber(answer);
    if (!v) {
        bool ok = false;
        const double local = QLocale().toDouble(answer.trimmed(), &ok);
        if (ok)
            v = local;
    }
    if (!v || !std::isfinite(*v) || std::fabs(*v) > kLargestOffsetHours)
        return std::nullopt;
    return v;
}

} // namespace

void CheckUTCOffset()
{
    StationInfo& station = stationInfo();
    const float kept = station.UTCOffset;
    const ClockReading now = readClock();
    const float recommended = recommendedFrom(now);
    if (station.UTCOffset == recommended)
        return;

    const QString gap = QStringLiteral("\r\n\r\n");
    const QString prompt
        = QStringLiteral("Would you like to adjust the UTC offset for your local time setting?") + gap
        + QStringLiteral("Current System Time: ") + now.utc.time().toString(QStringLiteral("hh:mm")) + gap
        + QStringLiteral("Current Local Time: ") + now.local.time().toString(QStringLiteral("hh:mm")) + gap
        + QStringLiteral("Current Offset: ") + offsetText(station.UTCOffset) + gap
        + QStringLiteral("Recommended Offset: ") + offsetText(recommended) + gap
        + QStringLiteral(
            "Please click OK to accept the recommended change or Cancel to keep the current setting.");
    const QString answer = platform::prompts().inputBox(
        prompt, QStringLiteral("Update the Local Time / UTC Offset?"), offsetText(recommended));

    const std::optional<double> offset = offsetFromAnswer(answer);
    if (!offset)
        return;
    station.UTCOffset = float(*offset);
    if (!SavePref())
        station.UTCOffset = kept;
}

QString offsetText(float hours)
{
    return QString::number(double(hours), 'g', 7);
}

} // namespace logbook
