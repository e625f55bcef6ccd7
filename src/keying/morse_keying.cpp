#include "keying/morse_keying.h"

#include "keying/cw_settings.h"
#include "keying/morse_code.h"
#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/keying_line.h"
#include "platform/seqfile.h"
#include "platform/time_critical.h"

#include <climits>
#include <cmath>

namespace keying {

namespace {

constexpr double kCalibrationPasses = 5000000;

// The line as this character left it; put up whenever the character ends,
// early or not.
class LineGuard {
public:
    explicit LineGuard(platform::KeyingLine* line)
        : line_(line)
    {
    }
    ~LineGuard()
    {
        if (down_)
            set(false);
    }
    LineGuard(const LineGuard&) = delete;
    LineGuard& operator=(const LineGuard&) = delete;

    void set(bool down)
    {
        down_ = down;
        if (line_)
            line_->setKeyDown(down);
    }

private:
    platform::KeyingLine* line_;
    bool down_ = false;
};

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
    QByteArray pattern;
    qint64 units = 0;
    if (ch == QLatin1Char(' ')) {
        const std::optional<double> wordSpace = platform::parseNumber(settings.WordSpace());
        if (!wordSpace)
            return;
        units = wordSpaceUnits(*wordSpace);
    } else {
        pattern = morsePattern(ch);
        units = pattern.size();
    }
    if (units == 0)
        return;

    platform::Clock& clock = platform::clock();
    // Declared first, so that the line is up before a held signal is
    // delivered.
    platform::HeldExitSignals exitSignals;
    const platform::TimeCriticalSection onTime;
    LineGuard key(line);
    // Each element ends a unit after the previous one ended, not after the
    // clock was last read: the time spent setting the line and waking up is
    // taken from the next element instead of piling up over the character.
    double deadlineUs = double(clock.tickUs());
    for (qint64 i = 0; i < units; ++i) {
        const std::optional<double> wpm = wordsPerMinute(settings.CWSpeed());
        if (!wpm)
            return;
        const double unitMs = 1200.0 / *wpm;
        key.set(!pattern.isEmpty() && pattern.at(i) == '1');
        switch (settings.timingMode()) {
        case TimingMode::Timer: {
            deadlineUs += unitMs * 1000.0;
            clock.sleepUntilUs(qint64(std::llround(deadlineUs)));
            // A stall of more than half a unit (the machine kept the
            // processor from us) is not caught up: that would cut the
            // elements after it short, or away. The next element starts
            // from now instead.
            if (i + 1 < units) {
                const double nowUs = double(clock.tickUs());
                if (nowUs - deadlineUs > unitMs * 500.0)
                    deadlineUs = nowUs;
            }
            break;
        }
        case TimingMode::Sleep:
            // Whole milliseconds, halves to the even neighbour: 92 ms at
            // 13 WPM where the unit is 92.3.
            clock.sleepMs(int(std::min(std::nearbyint(unitMs), double(INT_MAX))));
            break;
        case TimingMode::Loop:
            // At 20 WPM the unit is 60 ms: the measured count itself.
            countLoop(settings.LoopsPer60ms() / *wpm * 20);
            break;
        }
        if (exitSignals.pending())
            return;
    }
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
