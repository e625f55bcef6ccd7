#include "keying/morse_runner.h"

#include "keying/morse_code.h"
#include "keying/morse_keying.h"
#include "platform/clock.h"
#include "platform/keying_line.h"
#include "platform/seqfile.h"

#include <algorithm>
#include <cmath>

namespace keying {

KeyingParams keyingParamsOf(const CWSettings& settings)
{
    KeyingParams p;
    p.wpm = wordsPerMinute(settings.CWSpeed());
    p.wordSpace = platform::parseNumber(settings.WordSpace());
    p.mode = settings.timingMode();
    p.loopsPer60ms = settings.LoopsPer60ms();
    return p;
}

double unitUsOf(const KeyingParams& p)
{
    const double unitMs = 1200.0 / p.wpm.value_or(1);
    // Whole milliseconds, halves to the even neighbour: 92 ms at 13 WPM
    // where the unit is 92.3.
    if (p.mode == TimingMode::Sleep)
        return std::nearbyint(unitMs) * 1000.0;
    return unitMs * 1000.0;
}

MorseRunner::MorseRunner(platform::Clock& clock)
    : clock_(clock)
{
}

bool MorseRunner::setLine(platform::KeyingLine* line, bool down)
{
    down_ = down;
    return !line || line->setKeyDown(down);
}

void MorseRunner::waitUntil(double us, const KeyingParams& p, double unitUs)
{
    switch (p.mode) {
    case TimingMode::Timer:
        clock_.sleepUntilUs(qint64(std::llround(us)));
        break;
    case TimingMode::Sleep: {
        const double leftMs = std::ceil((us - double(clock_.tickUs())) / 1000.0);
        if (leftMs > 0)
            clock_.sleepMs(int(std::min(leftMs, 2147483647.0)));
        break;
    }
    case TimingMode::Loop:
        // At 20 WPM the unit is 60 ms: the measured count itself.
        (void)unitUs;
        countLoop(p.loopsPer60ms / *p.wpm * 20);
        break;
    }
}

MorseRunner::Result MorseRunner::key(
    QChar ch, const Params& params, platform::KeyingLine* line, const Stop& stop)
{
    // The character's units, in room of this call's own: the keying thread
    // takes no memory (a blank is all key-up, and needs no room).
    char pattern[kLongestPattern];
    qsizetype units = 0;
    const bool blank = ch == QLatin1Char(' ');
    if (blank) {
        const std::optional<double> wordSpace = params().wordSpace;
        if (!wordSpace)
            return Result::Keyed;
        units = qsizetype(wordSpaceUnits(*wordSpace));
    } else {
        units = morsePatternInto(ch, pattern);
    }
    if (units <= 0)
        return Result::Keyed;

    const auto endNow = [&] {
        if (down_) {
            lastUpUs_ = double(clock_.tickUs());
            gapUs_ = 0;
            if (!setLine(line, false))
                return Result::Failed;
        }
        return Result::Ended;
    };
    // A line that refused a change is tried once more with the key up, so
    // that a transmitter is not left keyed where the line still takes that.
    const auto failed = [&] {
        if (line)
            (void)line->setKeyDown(false);
        down_ = false;
        return Result::Failed;
    };

    KeyingParams p = params();
    if (!scheduled_ && p.mode != TimingMode::Loop) {
        nominalUs_ = double(clock_.tickUs());
        lastUpUs_ = nominalUs_;
        gapUs_ = 0;
        scheduled_ = true;
    }
    double elementEndUs = 0;
    for (qsizetype i = 0; i < units; ++i) {
        if (i > 0)
            p = params();
        if (!p.wpm)
            return endNow();
        const bool clocked = p.mode != TimingMode::Loop;
        if (!clocked)
            scheduled_ = false;
        const double unitUs = unitUsOf(p);
        const bool down = !blank && pattern[i] == '1';
        if (down && !down_) {
            if (clocked) {
                // The gap before this element ends on the schedule, but
                // keeps at least half its length.
                nominalUs_ = std::max(nominalUs_, lastUpUs_ + gapUs_ / 2);
                waitUntil(nominalUs_, p, unitUs);
                // Woken late: the element still gets its whole length.
                elementEndUs = std::max(nominalUs_, double(clock_.tickUs()));
            }
            if (!setLine(line, true))
                return failed();
        } else if (!down && (down_ || i == 0)) {
            // The time is read before the line is set, as for a key-down,
            // so that both edges of an element are measured alike.
            if (down_ && clocked) {
                lastUpUs_ = double(clock_.tickUs());
                gapUs_ = 0;
            }
            if (!setLine(line, false))
                return failed();
        }
        if (clocked) {
            nominalUs_ += unitUs;
            if (down) {
                elementEndUs += unitUs;
                waitUntil(elementEndUs, p, unitUs);
            } else {
                gapUs_ += unitUs;
                waitUntil(nominalUs_, p, unitUs);
            }
        } else {
            waitUntil(0, p, unitUs);
        }
        if (stop && stop())
            return endNow();
    }
    if (scheduled_) {
        // The character's last gap keeps at least half its length too.
        const double earliest = lastUpUs_ + gapUs_ / 2;
        if (earliest > nominalUs_) {
            nominalUs_ = earliest;
            waitUntil(nominalUs_, p, unitUsOf(p));
        }
    }
    return Result::Keyed;
}

} // namespace keying
