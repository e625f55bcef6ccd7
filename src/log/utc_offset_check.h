#pragma once
// The stored UTC offset against the computer's clock.

namespace logbook {

// When the stored UTCOffset differs from the clock's, offers the clock's in
// an input box; a number given there is stored and saved at once. Cancel or
// anything that is not an offset changes nothing.
void CheckUTCOffset();

} // namespace logbook
