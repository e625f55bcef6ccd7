#include "spots/map_scale.h"

#include "platform/seqfile.h"
#include "spots/spot_table.h"

#include <charconv>
#include <cmath>

namespace spots {

namespace {

// Whether two neighbouring captions of the window [low, high] read the same.
bool captionsRepeat(float low, float high)
{
    for (int k = 1; k < kScaleTicks; ++k) {
        if (scaleCaption(low, high, k) == scaleCaption(low, high, k - 1))
            return true;
    }
    return false;
}

// Spots a few hundred hertz apart narrow the window below what three
// decimals can tell apart: its captions would repeat ("7.028, 7.028,
// 7.029") and say nothing, and the spots would be placed against rounded
// ends that are not the window's. Such a window is widened to whole
// kilohertz, four at least (more above than below), so that each quarter is
// a kilohertz or more and each caption stands where its figure says.
void widenToWholeKilohertz(float& high, float& low)
{
    // Single precision holds 144 MHz to some 15 Hz: the ends are rounded to
    // the kilohertz they stand on before they are moved out to the next one.
    constexpr double kSlack = 0.05;
    double lowKhz = std::floor(double(low) * 1000 + kSlack);
    double highKhz = std::ceil(double(high) * 1000 - kSlack);
    while (highKhz - lowKhz < 4) {
        highKhz += 1;
        if (highKhz - lowKhz < 4)
            lowKhz -= 1;
    }
    low = float(lowKhz / 1000);
    high = float(highKhz / 1000);
}

} // namespace

void FindSpotRange(float& high, float& low, const SpotTable& table)
{
    float min = high;
    float max = low;
    // Slot 0 holds the spot that the next one pushes out.
    for (int i = 1; i < kSpotSlots; ++i) {
        const float f = table.SpotFreq[size_t(i)];
        if (f > low && f < high) {
            if (f < min)
                min = f;
            if (f > max)
                max = f;
        }
    }
    if (max > min) {
        high = float(double(max) + 0.001);
        low = float(double(min) - 0.001);
        if (captionsRepeat(low, high))
            widenToWholeKilohertz(high, low);
    }
}

QString scaleCaption(float low, float high, int tick)
{
    // In double precision from the single-precision ends: that is what gives
    // 10.113 and 10.137 on a window of 10.100 to 10.150.
    const double lo = low;
    const double hi = high;
    return mapFrequencyText(lo + (hi - lo) * tick / 4);
}

MapScale mapScale(float low, float high)
{
    MapScale scale;
    scale.low = low;
    scale.high = high;
    for (int k = 0; k < kScaleTicks; ++k) {
        QString& caption = scale.captions[size_t(k)];
        caption = scaleCaption(low, high, k);
        // The number the caption shows, so that spots are placed by the
        // scale the operator reads.
        scale.values[size_t(k)] = platform::parseNumber(caption).value_or(0);
    }
    return scale;
}

void updateMapScale(MapScale& scale, float low, float high)
{
    if (low != scale.low || high != scale.high || scale.captions.front().isEmpty())
        scale = mapScale(low, high);
}

QPointF spotLabelPlace(float mhz, const MapScale& scale, const MapAxis& axis, QSizeF label, double gap)
{
    const double f0 = scale.shownLow();
    const double f4 = scale.shownHigh();
    const double x = axis.x1 + (double(mhz) - f0) / (f4 - f0) * (axis.x2 - axis.x1);
    return {x - label.width() / 2, axis.y - label.height() - gap};
}

QString mapFrequencyText(double mhz)
{
    if (!std::isfinite(mhz))
        return {};
    // to_chars rounds the exact binary value and sends a tie to the even
    // digit; QString::number would round a tie up.
    char buffer[64];
    const std::to_chars_result r
        = std::to_chars(buffer, buffer + sizeof buffer, mhz, std::chars_format::fixed, 3);
    if (r.ec != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer, r.ptr - buffer);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

std::optional<QColor> spotAgeColour(qint64 ageSeconds)
{
    if (ageSeconds < 600)
        return QColor(255, 255, 128);
    if (ageSeconds < 1800)
        return QColor(255, 255, 255);
    if (ageSeconds < kSpotShownSeconds)
        return QColor(192, 192, 192);
    return std::nullopt;
}

QString spotToolTip(const SpotTable& table, int slot, float utcOffsetHours)
{
    const size_t i = size_t(slot);
    // The offset is added in whole minutes, so a half-hour zone keeps its half.
    const qint64 minutes = qRound64(double(utcOffsetHours) * 60);
    const QDateTime utc = table.SpotTime[i].addSecs(minutes * 60);
    return table.SpotCall[i] + QStringLiteral("  ") + mapFrequencyText(table.SpotFreq[i])
        + QStringLiteral("  ") + utc.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace spots
