#pragma once
// Dates and times as the operator types them: in the post-contest fields of
// the entry row and in the edit dialog, and as they stand in the log's rows.
// One reader for each, so that a text is a time in one place exactly when it
// is a time in the others.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace logbook {

// "yyyy/m/d" or "m/d/yyyy" (month first), blanks around allowed; nothing
// when the text is not a real date.
std::optional<QDate> parseTypedDate(const QString& text);

struct TypedTime {
    QTime time;
    bool withSeconds = false;
};

// "h:m" or "h:m:s", one or two digits each, blanks around allowed; nothing
// when the text is not a time of day ("24:00", "12:60", "12:30:99", "12:").
std::optional<TypedTime> parseTypedTime(const QString& text);

// The key filter of a date field (separator '/') or a time field (':'):
// the digits, the separator and Backspace pass; every other code becomes 0.
void dateTimeKey(int& key, char separator);

// A typed date in the log's form "yyyy/mm/dd"; nothing when it is not a
// date. The post-contest date field and the edit dialog both store this.
std::optional<QString> logDateText(const QString& typed);

// Where the post-contest time field and the edit dialog differ, side by side:
//
// - The post-contest field takes three or four digits alone as a time
//   without its colon ("930", "1430"); the caller puts the colon into the
//   field first, so that a refused "2561" stands as "25:61" to be corrected.
//   A late contact is logged to the minute: seconds typed are dropped.
// - The edit dialog reads the field as it stands (digits alone are no time)
//   and keeps the seconds when they were typed, as a logged contact has
//   them.
//
// Both are stored in the log's two-digit form.

// "930" → "9:30", "1430" → "14:30"; any other text is returned as it is.
QString withTimeColon(const QString& text);
// The post-contest time, "hh:mm".
std::optional<QString> postContestTimeText(const QString& typed);
// The edit dialog's time, "hh:mm:ss" when seconds were typed, else "hh:mm".
std::optional<QString> editedTimeText(const QString& typed);

} // namespace logbook
