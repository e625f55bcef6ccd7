#pragma once
// The speed of the keying, and the calibrated loop of the Loop timing
// method.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace keying {

// The speed text as words per minute; nothing when it is not a number above
// 0, at which no unit exists.
std::optional<double> wordsPerMinute(const QString& speed);

// The Loop method's wait and its calibration share this loop: a
// floating-point counter counted from 0 in steps of 1 while it is below
// `limit`. Returns the final count. The compiler may not shorten it.
double countLoop(double limit);

// Times 5,000,000 passes of the loop on the monotonic clock.
struct LoopMeasurement {
    double passes = 0;
    qint64 elapsedUs = 0;
};
LoopMeasurement measureLoop();

} // namespace keying
