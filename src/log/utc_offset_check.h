#pragma once
// The stored UTC offset against the computer's clock.

namespace logbook {

// The hours to add to local time for UTC that the computer's clock implies,
// rounded to two decimals.
float recommendedUTCOffset();

// When the stored UTCOffset differs from the clock's, offers the clock's in
// an input box; a number given there is stored and saved at once. Cancel or
// anything that is not an offset changes nothing.
void CheckUTCOffset();

} // namespace logbook
