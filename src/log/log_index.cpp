#include "log/log_index.h"

#include "log/records.h"

#include <QDate>
#include <QStringView>
#include <algorithm>

namespace logbook {

// ---- calls --------------------------------------------------------------

CallIndex::Key CallIndex::keyOf(const QString& call, int chars)
{
    Key key = Key(chars) << 48;
    for (int i = 0; i < chars; ++i)
        key |= Key(call.at(i).unicode()) << (16 * (kKeyChars - 1 - i));
    return key;
}

CallIndex::Key CallIndex::shortened(Key key, int chars)
{
    const int dropped = kKeyChars - chars;
    const Key characters = key & ((Key(1) << 48) - 1);
    const Key kept = dropped == 0 ? characters : (characters >> (16 * dropped)) << (16 * dropped);
    return (Key(chars) << 48) | kept;
}

int CallIndex::charsOf(Key key)
{
    return int(key >> 48);
}

void CallIndex::add(int row, const QString& call)
{
    const int chars = int(std::min<qsizetype>(call.size(), kKeyChars));
    const Key key = keyOf(call, chars);
    keys_.push_back(key);
    for (int n = 1; n <= chars; ++n)
        rows_[shortened(key, n)].push_back(row);
    count_ = row;
}

void CallIndex::removeLast()
{
    const Key key = keys_.back();
    for (int n = 1; n <= charsOf(key); ++n) {
        auto it = rows_.find(shortened(key, n));
        it->second.pop_back();
        if (it->second.empty())
            rows_.erase(it);
    }
    keys_.pop_back();
    --count_;
}

void CallIndex::follow(const ContactLog& log)
{
    if (revision_ != log.revision) {
        revision_ = log.revision;
        rows_.clear();
        keys_.assign(1, 0);
        count_ = 0;
    }
    while (count_ > log.QSOCount)
        removeLast();
    if (count_ == 0 && log.QSOCount > 0)
        keys_.reserve(size_t(log.QSOCount) + 1);
    while (count_ < log.QSOCount)
        add(count_ + 1, log.row(count_ + 1).LogCall);
}

void CallIndex::rowsBeginningWith(
    const ContactLog& log, const QString& prefix, const std::function<bool(int row)>& visit)
{
    if (prefix.isEmpty()) {
        for (int row = 1; row <= log.QSOCount; ++row) {
            if (!visit(row))
                return;
        }
        return;
    }
    follow(log);
    const int chars = int(std::min<qsizetype>(prefix.size(), kKeyChars));
    const auto it = rows_.find(keyOf(prefix, chars));
    if (it == rows_.end())
        return;
    // Every row listed begins with the key's characters; a longer prefix is
    // compared in full.
    const bool compare = prefix.size() > kKeyChars;
    for (int row : it->second) {
        if (compare && !log.row(row).LogCall.startsWith(prefix))
            continue;
        if (!visit(row))
            return;
    }
}

// ---- times --------------------------------------------------------------

namespace {

// Reads up to `maxDigits` digits of `text` from `pos`; nothing when there is
// no digit there.
std::optional<int> digitsAt(QStringView text, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int n = 0;
    while (pos < text.size() && n < maxDigits) {
        const char16_t c = text[pos].unicode();
        if (c >= u'0' && c <= u'9')
            value = value * 10 + (c - u'0');
        else if (c >= 0x80 && text[pos].isDigit())
            value = value * 10 + text[pos].digitValue();
        else
            break;
        ++pos, ++n;
    }
    if (n == 0)
        return std::nullopt;
    return value;
}

bool separatorAt(QStringView text, qsizetype& pos, QChar c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// The day of a log date "yyyy/mm/dd" as a day number.
std::optional<qint64> dayOf(const QString& logDate)
{
    const QStringView date = QStringView(logDate).trimmed();
    qsizetype p = 0;
    const auto y = date.size() >= 4 ? digitsAt(date, p, 4) : std::nullopt;
    if (!y || p != 4 || !separatorAt(date, p, u'/'))
        return std::nullopt;
    const auto m = digitsAt(date, p, 2);
    if (!m || !separatorAt(date, p, u'/'))
        return std::nullopt;
    const auto d = digitsAt(date, p, 2);
    if (!d || p != date.size())
        return std::nullopt;
    const QDate day(*y, *m, *d);
    if (!day.isValid())
        return std::nullopt;
    return day.toJulianDay();
}

// The seconds since midnight of a log time "hh:mm:ss" or "hh:mm".
std::optional<qint64> secondOfDay(const QString& logTime)
{
    const QStringView time = QStringView(logTime).trimmed();
    qsizetype p = 0;
    const auto h = digitsAt(time, p, 2);
    if (!h || !separatorAt(time, p, u':'))
        return std::nullopt;
    const auto mi = digitsAt(time, p, 2);
    if (!mi)
        return std::nullopt;
    int sec = 0;
    if (separatorAt(time, p, u':')) {
        const auto s = digitsAt(time, p, 2);
        if (!s)
            return std::nullopt;
        sec = *s;
    }
    if (p != time.size() || *h > 23 || *mi > 59 || sec > 59)
        return std::nullopt;
    return *h * 3600 + *mi * 60 + sec;
}

bool sameText(const QString* a, const QString& b)
{
    return a && a->constData() == b.constData() && a->size() == b.size();
}

bool earlier(const RowTimes::Contact& a, const RowTimes::Contact& b)
{
    return a.when < b.when;
}

} // namespace

// Every row of the log is read when its times are first needed, so this
// avoids the general date parser.
std::optional<qint64> logSeconds(const QString& logDate, const QString& logTime)
{
    const auto day = dayOf(logDate);
    if (!day)
        return std::nullopt;
    const auto second = secondOfDay(logTime);
    if (!second)
        return std::nullopt;
    return *day * 86400 + *second;
}

void RowTimes::readRows(const ContactLog& log, int from, int to)
{
    const size_t known = byTime_.size();
    // Neighbouring rows nearly always share their date: it is read once.
    // Rows that share their time text (a loaded log shares equal texts
    // among its rows) share its reading too.
    const QString* lastDate = nullptr;
    std::optional<qint64> lastDay;
    const QString* lastTime = nullptr;
    qint64 lastWhen = kUnreadable;
    for (int row = from; row <= to; ++row) {
        const LogRecord& r = log.row(row);
        if (!sameText(lastDate, r.LogDate) && (!lastDate || r.LogDate != *lastDate)) {
            lastDate = &r.LogDate;
            lastDay = dayOf(r.LogDate);
            lastTime = nullptr;
        }
        if (!sameText(lastTime, r.LogTime)) {
            const auto second = lastDay ? secondOfDay(r.LogTime) : std::nullopt;
            lastWhen = second ? *lastDay * 86400 + *second : kUnreadable;
            lastTime = &r.LogTime;
        }
        if (lastWhen != kUnreadable)
            byTime_.push_back({lastWhen, row});
    }
    // The rows read are in row order; most logs are in time order as well,
    // and then nothing moves. Both sorts keep rows of one second in row
    // order, and the rows read come after every row known.
    const auto added = byTime_.begin() + std::ptrdiff_t(known);
    if (!std::is_sorted(added, byTime_.end(), earlier))
        std::stable_sort(added, byTime_.end(), earlier);
    if (added != byTime_.begin() && added != byTime_.end() && earlier(*added, *(added - 1)))
        std::inplace_merge(byTime_.begin(), added, byTime_.end(), earlier);
}

void RowTimes::follow(const ContactLog& log)
{
    // Every change but an append is told by the log's revision; rows taken
    // off the end without one are read again from the start all the same.
    if (revision_ != log.revision || log.QSOCount < count_) {
        revision_ = log.revision;
        count_ = 0;
        byTime_.clear();
    }
    if (count_ < log.QSOCount)
        readRows(log, count_ + 1, log.QSOCount);
    count_ = log.QSOCount;
}

const std::vector<RowTimes::Contact>& RowTimes::inTimeOrder(const ContactLog& log)
{
    follow(log);
    return byTime_;
}

int RowTimes::countLaterThan(const ContactLog& log, qint64 when)
{
    follow(log);
    const auto later = std::upper_bound(byTime_.begin(), byTime_.end(), Contact {when, 0}, earlier);
    return int(byTime_.end() - later);
}

} // namespace logbook
