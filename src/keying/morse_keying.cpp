#include "keying/morse_keying.h"

#include "keying/cw_settings.h"
#include "keying/morse_code.h"
#include "keying/morse_runner.h"
#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/keying_line.h"
#include "platform/seqfile.h"
#include "platform/time_critical.h"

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

void keyCharacter(QChar ch, const CWSettings& settings, platform::KeyingLine* line)
{
    if (ch != QLatin1Char(' ') && morsePattern(ch).isEmpty())
        return;
    // Declared first, so that the line is up before a held signal is
    // delivered.
    platform::HeldExitSignals exitSignals;
    const platform::TimeCriticalSection onTime;
    MorseRunner runner(platform::clock());
    runner.key(
        ch, [&settings] { return keyingParamsOf(settings); }, line,
        [&exitSignals] { return exitSignals.pending(); });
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
