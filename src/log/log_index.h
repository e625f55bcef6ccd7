#pragma once
// What the log keeps worked out from its rows so that the checks run on
// every key and every contact need not read every row again: the rows by the
// first characters of their calls, and the time of each row. Both follow
// the rows as contacts are added at the end and start again when the log
// says its rows changed otherwise (ContactLog::rowsChanged).

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <limits>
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

// The UTC time of each row in seconds, read from its date and time texts by
// the first reader that needs it.
class RowTimes {
public:
    // A row whose date or time cannot be read, and one not read yet.
    static constexpr qint64 kUnreadable = std::numeric_limits<qint64>::min();
    static constexpr qint64 kNotRead = kUnreadable + 1;

    // The times of rows 1..QSOCount (index 0 unused), in step with the
    // log's rows; the caller fills in the rows it reads.
    std::vector<qint64>& follow(const ContactLog& log);

private:
    uint64_t revision_ = 0;
    std::vector<qint64> seconds_ = std::vector<qint64>(1, kNotRead);
};

} // namespace logbook
