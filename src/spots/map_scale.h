#pragma once
// The rules the main band map and the spectrum map share: the frequency
// window narrowed to the spots in it, the scale captions, the colour a spot
// label takes with age and its tool tip. Plain functions over the spot
// table, so that both maps draw alike and a test needs no window.

#include <QColor>
#include <QDateTime>
#include <QString>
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

// A frequency in MHz as the maps write it: three decimals, rounded to the
// nearest (an exact half to the even digit), a point as the decimal sign
// whatever the locale, and no leading zero (".500").
QString mapFrequencyText(double mhz);

// The text colour of a spot label filed `ageSeconds` ago: light yellow
// while fresh, white after ten minutes, grey after half an hour; nothing
// once an hour has passed, when the spot is no longer shown.
std::optional<QColor> spotAgeColour(qint64 ageSeconds);
constexpr qint64 kSpotShownSeconds = 3600;

// The tool tip of a spot label: "call  14.025  hh:mm:ss", the filing time
// turned into UTC by the station's offset in hours.
QString spotToolTip(const SpotTable& table, int slot, float utcOffsetHours);

} // namespace spots
