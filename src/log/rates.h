#pragma once
// The contact rates: contacts logged in the last 60 minutes, and those of the
// last 20 minutes projected to an hour.

#include "log/main_view.h"
#include "log/records.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace logbook {

struct RateCounts {
    int last60 = 0;
    int last20 = 0; // contacts, not yet projected to an hour
};

// A log row's date ("yyyy/m/d") and time ("h:m:s" or "h:m") as seconds
// since the start of the Julian day count, so that two rows' difference is
// plain seconds; nothing when either text cannot be read.
std::optional<qint64> logSeconds(const QString& logDate, const QString& logTime);

// Counts the contacts of the last 1200 and 3600 seconds before `utcNow`,
// scanning from the newest row and stopping at the first row an hour old or
// older. Nothing when a row scanned cannot be read.
std::optional<RateCounts> countRates(const ContactLog& log, const QDateTime& utcNow);

// Recomputes both rate labels; a row that cannot be read leaves them as they
// were.
void TimeStats(MainView& v);

} // namespace logbook
