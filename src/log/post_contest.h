#pragma once
// Dates and times typed for contacts entered after the contest.

#include <QString>
#include <optional>

namespace logbook {

// "yyyy/m/d" or "m/d/yyyy" (month first) → "yyyy/mm/dd"; nothing when the
// text is not a real date.
std::optional<QString> parsePostContestDate(const QString& text);

// Three or four digits alone are a time without its colon: "930" → "9:30",
// "1430" → "14:30". Any other text is returned as it is.
QString withTimeColon(const QString& text);

// "hmm", "hhmm", "h:mm", "hh:mm" (seconds allowed and dropped) → "hh:mm";
// nothing when the text is not a time of day.
std::optional<QString> parsePostContestTime(const QString& text);

} // namespace logbook
