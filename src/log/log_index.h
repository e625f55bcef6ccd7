#pragma once
// What the log keeps worked out from its rows so that the checks run on
// every key and every contact need not read every row again: the rows by the
// first characters of their calls, and the rows by their time. Both follow
// the rows as contacts are added at the end and start again when the log
// says its rows changed otherwise (ContactLog::rowsChanged).

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace logbook {

struct ContactLog;

class CallIndex {
public:
    // Calls `visit` with the rows whose call begins with `prefix` (exactly,
    // letter case counting), oldest first, until it returns false. An empty
    // prefix is the beginning of every call.
    void rowsBeginningWith(
        const ContactLog& log, const QString& prefix, const std::function<bool(int row)>& visit);

private:
    // A call's first characters, at most kKeyChars of them, in one number.
    using Key = uint64_t;
    static constexpr int kKeyChars = 3;
    static Key keyOf(const QString& call, int chars);
    static Key shortened(Key key, int chars);
    static int charsOf(Key key);

    void follow(const ContactLog& log);
    void add(int row, const QString& call);
    void removeLast();

    uint64_t revision_ = 0;
    int count_ = 0;
    // For every key of one to kKeyChars characters, the rows whose call
    // begins with them, in row order.
    std::unordered_map<Key, std::vector<int>> rows_;
    // The key of every row as it was indexed (row 0 unused), so that rows
    // taken off the end are found in their lists.
    std::vector<Key> keys_ = std::vector<Key>(1);
};

// A log row's date ("yyyy/m/d") and time ("h:m:s" or "h:m") as seconds
// since the start of the Julian day count, so that two rows' difference is
// plain seconds; nothing when either text cannot be read.
std::optional<qint64> logSeconds(const QString& logDate, const QString& logTime);

// The UTC time of each row, and the rows in time order: contacts entered
// after the event, and edited times, put rows out of time order, and the
// rates and the rate graph go by time.
class RowTimes {
public:
    struct Contact {
        qint64 when = 0; // as logSeconds() gives it
        int row = 0;
    };

    // The rows whose date and time can be read, earliest first, rows of
    // the same second in row order. A row that cannot be read is left out.
    const std::vector<Contact>& inTimeOrder(const ContactLog& log);
    // How many of those rows are later than `when`.
    int countLaterThan(const ContactLog& log, qint64 when);

private:
    static constexpr qint64 kUnreadable = std::numeric_limits<qint64>::min();

    void follow(const ContactLog& log);
    void readRows(const ContactLog& log, int from, int to);

    uint64_t revision_ = 0;
    int count_ = 0; // the rows read so far
    std::vector<Contact> byTime_;
};

} // namespace logbook
