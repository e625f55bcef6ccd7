#pragma once
// The calls a keying line took, each with the clock's time: what the line
// doubles record and the Morse reading reads.

#include <QList>
#include <utility>

namespace testing {

// One call on a line, at the clock's tickUs().
struct LineCall {
    qint64 us = 0;
    bool on = false;
    // The serial port (by number) the call reached; 0 where no port is
    // told apart.
    int port = 0;
};

// The states a line went through, merged where a call repeated the state:
// (on, length in ms) from the first call to `endUs`.
QList<std::pair<bool, double>> lineStretches(const QList<LineCall>& calls, qint64 endUs);

} // namespace testing
