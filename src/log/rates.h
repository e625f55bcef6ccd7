#pragma once
// The contact rates: contacts logged in the last 60 minutes, and those of the
// last 20 minutes projected to an hour.

#include "log/main_view.h"
#include "log/records.h"

#include <QDateTime>

namespace logbook {

struct RateCounts {
    int last60 = 0;
    int last20 = 0; // contacts, not yet projected to an hour
};

// Counts the contacts of the last 1200 and 3600 seconds before `utcNow` by
// their times, whatever their rows; a contact stamped later than `utcNow`
// counts in both, and a row whose date or time cannot be read in neither.
RateCounts countRates(const ContactLog& log, const QDateTime& utcNow);

// Recomputes both rate labels.
void TimeStats(MainView& v);

} // namespace logbook
