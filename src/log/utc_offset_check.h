#pragma once
// The stored UTC offset against the computer's clock.

#include <QString>

namespace logbook {

// An offset as the operator reads and types it: "5.5", "0.33", "-3".
QString offsetText(float hours);

// When the stored UTCOffset differs from the clock's, offers the clock's in
// an input box; a number given there is stored and saved at once. Cancel or
// anything that is not an offset changes nothing.
void CheckUTCOffset();

} // namespace logbook
