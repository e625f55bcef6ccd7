#pragma once
// The timing of Morse on a keying line, character after character, on one
// running schedule. Every unit has its absolute deadline, counted on from the
// start of the message, so the time spent setting the line or waking up late
// is not added to the message: it is taken from the next gap.
//
// The rules a late wake-up meets:
// - an element (key down) always keeps its full length from the moment the
//   key went down, so a dit never shrinks;
// - a gap (key up) ends on the schedule, and so absorbs whatever came late
//   before it, but keeps at least half of its own length; lateness beyond
//   that is given up and the rest of the message runs that much later.
//
// The Loop method counts a calibrated loop for each unit instead of reading
// the clock, so it has no deadlines to keep: its units simply follow one
// another.

#include "keying/cw_settings.h"

#include <QChar>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace platform {
class Clock;
class KeyingLine;
} // namespace platform

namespace keying {

// What one unit and a blank are at a moment of the message, as read from the
// settings. Read again for every unit, so that the operator's change of
// speed takes effect from the next element on.
struct KeyingParams {
    // Words per minute; nothing when the speed names no unit (not a
    // number, 0 or below).
    std::optional<double> wpm;
    // Units a blank adds or takes away; nothing when not a number.
    std::optional<double> wordSpace;
    TimingMode mode = TimingMode::Timer;
    double loopsPer60ms = 0;

    bool operator==(const KeyingParams&) const = default;
};

// The parameters as the settings hold them now.
KeyingParams keyingParamsOf(const CWSettings& settings);

class MorseRunner {
public:
    using Params = std::function<KeyingParams()>;
    // True when the character must end now (a request to end the program).
    using Stop = std::function<bool()>;

    explicit MorseRunner(platform::Clock& clock);

    enum class Result {
        Keyed, // the character took its time (or had none to take)
        Ended, // cut short: no unit, or `stop`; the line is up
        Failed, // the line refused a change: the key let up as far as it still goes
    };

    // Keys `ch` on `line` (none: the units still take their time) and returns
    // when its last unit has ended, the line up. The first character after
    // restart() starts at once; each later one continues the schedule where
    // the one before ended. A blank keys the word space; a character outside
    // the Morse table keys nothing and takes no time.
    Result key(QChar ch, const Params& params, platform::KeyingLine* line, const Stop& stop = {});

    // Forgets the schedule: the next character starts when it comes.
    void restart() { scheduled_ = false; }

private:
    // Waits until the schedule's time `us` by the method's own means.
    void waitUntil(double us, const KeyingParams& p, double unitUs);
    // False when the line refused the change.
    [[nodiscard]] bool setLine(platform::KeyingLine* line, bool down);

    platform::Clock& clock_;
    bool scheduled_ = false;
    // The schedule's time at which the units keyed so far end.
    double nominalUs_ = 0;
    // When the key last went up, and how many microseconds of key-up the
    // schedule has given since then: the gap that the next key-down ends.
    double lastUpUs_ = 0;
    double gapUs_ = 0;
    bool down_ = false;
};

// The unit of the method in microseconds: 1200 / WPM ms, in whole
// milliseconds (halves to the even neighbour) for the Sleep method.
double unitUsOf(const KeyingParams& p);

} // namespace keying
