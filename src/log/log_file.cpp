#include "log/log_file.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace logbook {

QByteArray formatLogRecord(const LogRecord& r)
{
    platform::SeqWriter w;
    w.text(r.LogNumSent)
        .text(r.LogNumRec)
        .text(r.LogPre)
        .text(r.LogCall)
        .text(r.LogCk)
        .text(r.LogSec)
        .text(r.LogDate)
        .text(r.LogTime)
        .text(r.LogBand)
        .text(r.LogFreq)
        .endLine();
    return w.bytes();
}

QString logFilePath()
{
    // One spelling for the one file: "Log.txt" and "log.txt" would be two
    // files on a case-sensitive file system.
    return start::workFile(QStringLiteral("log.txt"));
}

QString signedNumber(qint64 n)
{
    return n >= 0 ? u' ' + QString::number(n) : QString::number(n);
}

std::optional<qint64> serialValue(const QString& text)
{
    const auto v = platform::parseNumber(text);
    if (!v || std::fabs(*v) > 1e15)
        return std::nullopt;
    return qint64(std::nearbyint(*v));
}

qint64 nextSerial(const ContactLog& log)
{
    if (log.QSOCount == 0)
        return 1;
    const auto last = serialValue(log.row(log.QSOCount).LogNumSent);
    return last ? *last + 1 : log.QSOCount + 1;
}

namespace {

// Texts that many rows share (a precedence, a check, a section, a band, a
// date) are made once and shared by every row that holds them: most of a
// load's time would otherwise go to making and later freeing 110000 small
// texts.
class SharedTexts {
public:
    QString get(std::string_view bytes)
    {
        if (bytes.empty())
            return {};
        // Neighbouring rows often hold the same date, band or frequency.
        if (bytes == lastBytes_)
            return *last_;
        if (bytes.size() > kLongestKey) {
            // Too long for the table: shared only with the row before.
            longText_ = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
            return remember(bytes, longText_);
        }
        if (slots_.empty())
            slots_.resize(kSlots);
        const quint64 key = keyOf(bytes);
        size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
        while (slots_[slot].key != 0) {
            if (slots_[slot].key == key)
                return remember(bytes, slots_[slot].text);
            slot = (slot + 1) & (kSlots - 1);
        }
        QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
        // A column of mostly different values (serials) would only fill the
        // table; half full, it takes no more.
        if (used_ < kSlots / 2) {
            slots_[slot] = {key, text};
            ++used_;
            return remember(bytes, slots_[slot].text);
        }
        longText_ = std::move(text);
        return remember(bytes, longText_);
    }

private:
    static constexpr size_t kLongestKey = 7;
    static constexpr int kSlotBits = 10;
    static constexpr size_t kSlots = size_t(1) << kSlotBits;

    // Up to seven bytes and their count in one number; never 0 for a text
    // that is not empty.
    static quint64 keyOf(std::string_view bytes)
    {
        quint64 key = 0;
        for (char c : bytes)
            key = (key << 8) | uchar(c);
        return key | (quint64(bytes.size()) << 56);
    }

    const QString& remember(std::string_view bytes, const QString& text)
    {
        lastBytes_ = bytes;
        last_ = &text;
        return text;
    }

    struct Slot {
        quint64 key = 0;
        QString text;
    };
    std::vector<Slot> slots_; // made at the first text
    size_t used_ = 0;
    // The keys of the row before point into the file's bytes, which outlive
    // the table.
    std::string_view lastBytes_;
    const QString* last_ = nullptr;
    QString longText_;
};

QString ownText(std::string_view bytes)
{
    return bytes.empty() ? QString() : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// One line of the file, its line end taken off, as a record: exactly ten
// items, each a text in double quotes, separated by single commas. A quote
// inside a value, an item without quotes, or one item too many or too few
// would put every later value into the wrong field, so such a line is no
// record at all.
bool parseRecord(std::string_view line, LogRecord& r, SharedTexts (&shared)[kLogFields])
{
    std::string_view values[kLogFields];
    size_t pos = 0;
    for (int field = 0; field < kLogFields; ++field) {
        if (field > 0) {
            if (pos >= line.size() || line[pos] != ',')
                return false;
            ++pos;
        }
        if (pos >= line.size() || line[pos] != '"')
            return false;
        const size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos)
            return false;
        values[field] = line.substr(pos + 1, close - pos - 1);
        pos = close + 1;
    }
    if (pos != line.size())
        return false;
    // The serial sent, the call and the time differ from row to row.
    r.LogNumSent = ownText(values[0]);
    r.LogNumRec = shared[1].get(values[1]);
    r.LogPre = shared[2].get(values[2]);
    r.LogCall = ownText(values[3]);
    r.LogCk = shared[4].get(values[4]);
    r.LogSec = shared[5].get(values[5]);
    r.LogDate = shared[6].get(values[6]);
    r.LogTime = ownText(values[7]);
    r.LogBand = shared[8].get(values[8]);
    r.LogFreq = shared[9].get(values[9]);
    return true;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\x1a") == std::string_view::npos;
}

} // namespace

LogReadResult parseLog(const QByteArray& bytes)
{
    LogReadResult out;
    std::string_view data(bytes.constData(), size_t(bytes.size()));
    // An editor that saves as UTF-8 may put a byte-order mark first.
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        data.remove_prefix(3);
    // Room for the largest log: the rows become the log, which then takes
    // every contact of the run without moving its rows.
    out.rows.reserve(size_t(kMaxContacts) + 1);

    SharedTexts shared[kLogFields];
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view line = data.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A blank line (an editor's last line end, or an end-of-file mark)
        // holds no contact and shifts nothing.
        if (isBlank(line))
            continue;
        if (out.rows.size() > size_t(kMaxContacts)) {
            out.error = LogReadError::TooMany;
            return out;
        }
        LogRecord& r = out.rows.emplace_back();
        if (!parseRecord(line, r, shared)) {
            out.rows.pop_back();
            out.error = LogReadError::BadRecord;
            return out;
        }
    }
    if (out.rows.size() > 1 && !serialValue(out.rows.back().LogNumSent))
        out.error = LogReadError::BadLastSerial;
    return out;
}

LogReadResult readLogFile(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    const std::optional<QByteArray> bytes = platform::readWholeFile(path);
    if (!bytes) {
        LogReadResult out;
        out.error = LogReadError::CannotOpen;
        return out;
    }
    return parseLog(*bytes);
}

} // namespace logbook
