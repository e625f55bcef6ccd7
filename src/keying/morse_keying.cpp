#include "keying/morse_keying.h"

#include "platform/clock.h"
#include "platform/seqfile.h"

namespace keying {

namespace {
constexpr double kCalibrationPasses = 5000000;
} // namespace

std::optional<double> wordsPerMinute(const QString& speed)
{
    const std::optional<double> wpm = platform::parseNumber(speed);
    if (!wpm || !(*wpm > 0))
        return std::nullopt;
    return wpm;
}

double countLoop(double limit)
{
    // volatile: every pass loads and stores the counter, as the calibration
    // measured it, and no optimiser can fold the loop away.
    volatile double counter = 0;
    while (counter < limit)
        counter = counter + 1;
    return counter;
}

LoopMeasurement measureLoop()
{
    platform::Clock& clock = platform::clock();
    const qint64 t0 = clock.tickUs();
    const double passes = countLoop(kCalibrationPasses);
    return {passes, clock.tickUs() - t0};
}

} // namespace keying
