#pragma once
// Reads back what a keying line sent: its key-down and key-up stretches,
// counted in units, decoded with a Morse table of the tests' own, so that a
// wrong pattern in the keyer's table shows as a wrong character.

#include "support/line_calls.h"

#include <QString>

namespace testing {

// The characters keyed on a line from its calls up to `endUs`, at `unitMs`
// per unit and the standard word space: a blank for each 8 units of silence
// beyond the gap after a character; "~" for a pattern the table lacks.
QString readMorse(const QList<LineCall>& calls, qint64 endUs, double unitMs);

// The times of the changes of the line, in ms, where its state changed.
QList<double> changeTimes(const QList<LineCall>& calls);

} // namespace testing
