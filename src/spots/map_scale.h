#pragma once
// The rules the main band map and the spectrum map share: the frequency
// window narrowed to the spots in it, the scale it shows, where a spot's
// label stands on the axis, the colour a spot label takes with age and its
// tool tip. Plain functions over the spot table, so that both maps draw
// alike and a test needs no window.

#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

namespace spots {

struct SpotTable;

// Narrows the window [low, high] (MHz) to the spots inside it, strictly
// between the two ends, with 0.001 MHz to spare on each side. Only slots 1
// to 49 count (the oldest spot is about to leave), and only when at least
// two different frequencies lie inside: one spot alone leaves the whole
// window. Spots so close that the five captions would repeat widen the
// window to whole kilohertz, four at least, so that every caption differs.
// The new ends are kept in single precision, as the window is.
void FindSpotRange(float& high, float& low, const SpotTable& table);

// The caption of scale tick `tick` (0 at the low end to 4 at the high end,
// the quarter points between) of the window [low, high].
QString scaleCaption(float low, float high, int tick);

// A map's frequency scale: the window it spans and its five ticks, each the
// value its caption shows.
constexpr int kScaleTicks = 5;
struct MapScale {
    float low = 0;
    float high = 0;
    std::array<QString, kScaleTicks> captions;
    std::array<double, kScaleTicks> values {};

    // The ends as the captions read: a spot is placed between these, so
    // that it stands where the scale under it says.
    double shownLow() const { return values.front(); }
    double shownHigh() const { return values.back(); }
    bool operator==(const MapScale& other) const = default;
};
// The scale of the window [low, high], already narrowed.
MapScale mapScale(float low, float high);
// `scale` made the scale of [low, high], its captions made again only when
// its window moved (or it was never made).
void updateMapScale(MapScale& scale, float low, float high);

// A frequency in MHz as the maps write it: three decimals, rounded to the
// nearest (an exact half to the even digit), a point as the decimal sign
// whatever the locale, and no leading zero (".500").
QString mapFrequencyText(double mhz);

// The axis a map's spot labels stand on, in twips: from x1 to x2 at height y.
struct MapAxis {
    double x1 = 0;
    double x2 = 0;
    double y = 0;
};
// The top left corner of the label of a spot at `mhz` on a map: centred
// over the frequency's point on the axis, the axis running from the
// scale's shown low end to its shown high end, and the label's bottom `gap`
// above the axis. A frequency outside the shown window lies beyond an end.
QPointF spotLabelPlace(float mhz, const MapScale& scale, const MapAxis& axis, QSizeF label, double gap);
// The gap between a map's line and the labels just above or under it: it
// grows with the window's height (twips).
inline double mapLabelGap(double windowHeight)
{
    return 0.004 * windowHeight;
}

// The text colour of a spot label filed `ageSeconds` ago: light yellow
// while fresh, white after ten minutes, grey after half an hour; nothing
// once an hour has passed, when the spot is no longer shown.
std::optional<QColor> spotAgeColour(qint64 ageSeconds);
constexpr qint64 kSpotShownSeconds = 3600;

// The tool tip of a spot label: "call  14.025  hh:mm:ss", the filing time
// turned into UTC by the station's offset in hours.
QString spotToolTip(const SpotTable& table, int slot, float utcOffsetHours);

} // namespace spots
