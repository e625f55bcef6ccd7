#pragma once
// Keying one character as Morse on a line, timed element by element. The
// unit is 1200 / `CWSpeed` ms, read afresh for every element, so a change of
// speed takes effect from the next element on.

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {
class KeyingLine;
}

namespace keying {

class CWSettings;

// The speed text as words per minute; nothing when it is not a number above
// 0, at which no unit exists.
std::optional<double> wordsPerMinute(const QString& speed);

// Keys `ch` on `line` at the settings' speed, word space and timing method
// and returns when its last unit has ended; the line is then up. A blank
// keys the word space; a character outside the Morse table keys nothing and
// takes no time. With no line the units still take their time.
//
// A speed that is not a number above 0, or a word space that is not a
// number for a blank, ends the character before its next element with the
// line up; so does a request to end the program, which is then carried out.
void keyCharacter(QChar ch, const CWSettings& settings, platform::KeyingLine* line);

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
