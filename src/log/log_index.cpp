#include "log/log_index.h"

#include "log/records.h"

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

std::vector<qint64>& RowTimes::follow(const ContactLog& log)
{
    if (revision_ != log.revision) {
        revision_ = log.revision;
        seconds_.clear();
    }
    // Rows beyond the log are forgotten, so that a row that takes their
    // place is read afresh.
    seconds_.resize(size_t(log.QSOCount) + 1, kNotRead);
    return seconds_;
}

} // namespace logbook
