#include "log/log_file.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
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

// The texts of one column of the log. Nearly every value of a log is eight
// bytes or shorter (serials, calls, checks, sections, dates, times, bands,
// frequencies); each such text is made once in the run, kept for the rest
// of it, and every row that holds it refers to it. A reload then makes and
// frees next to no texts, and copying or dropping a field costs no count of
// its users: making and freeing 110000 small texts would otherwise be most
// of a reload's time. The texts are never freed, so no copy of a field can
// outlive them; a column keeps at most kMostTexts, and what it meets beyond
// that, or longer, is made for its row as any text is.
class ColumnTexts {
public:
    QString get(const char* bytes, size_t size, const char* end)
    {
        if (size == 0)
            return {};
        if (size > kLongestKept)
            return longText(bytes, size);
        // The bytes in one number, the first in the lowest place: the key
        // tells texts apart only up to its size.
        quint64 key = 0;
        static_assert(kLongestKept <= sizeof key, "a longer text would share its key with another");
        if (std::endian::native == std::endian::little && end - bytes >= qsizetype(sizeof key)) {
            std::memcpy(&key, bytes, sizeof key);
            if (size < sizeof key)
                key &= (quint64(1) << (8 * size)) - 1;
        } else {
            for (size_t i = 0; i < size; ++i)
                key |= quint64(uchar(bytes[i])) << (8 * i);
        }
        // Neighbouring rows often hold the same date, band or frequency.
        if (key == lastKey_ && size == lastSize_)
            return lastText_;
        lastKey_ = key;
        lastSize_ = size;
        lastText_ = kept(key, bytes, size);
        return lastText_;
    }

private:
    static constexpr size_t kLongestKept = 8;
    static constexpr size_t kMostTexts = 16384;
    static constexpr size_t kBlockChars = 8192;
    static constexpr int kFirstBits = 10;

    struct Entry {
        quint64 key = 0;
        size_t size = 0;
        QString text; // on the column's own characters: a copy counts no users
    };

    static const QString& textOf(const Entry& e) { return e.text; }

    QString kept(quint64 key, const char* bytes, size_t size)
    {
        // A column of texts that differ from row to row (serials, calls,
        // times) is read again in the order it was first read: the text
        // after the last one found is tried first, so that a reload walks
        // the texts in order instead of jumping about the table.
        const size_t next = last_ + 1;
        if (next < entries_.size() && entries_[next].key == key && entries_[next].size == size) {
            last_ = next;
            return textOf(entries_[next]);
        }
        if (slots_.empty()) {
            slots_.resize(size_t(1) << kFirstBits);
            shift_ = 64 - kFirstBits;
        }
        const size_t mask = slots_.size() - 1;
        size_t at = slotOf(key, size);
        while (const quint32 taken = slots_[at]) {
            const Entry& e = entries_[taken - 1];
            if (e.key == key && e.size == size) {
                last_ = taken - 1;
                return textOf(e);
            }
            at = (at + 1) & mask;
        }
        if (entries_.size() >= kMostTexts)
            return QString::fromLatin1(bytes, qsizetype(size));
        // The text with a terminating zero, for readers that look for one.
        if (blocks_.empty() || blockUsed_ + size + 1 > kBlockChars) {
            blocks_.push_back(std::make_unique<char16_t[]>(kBlockChars));
            blockUsed_ = 0;
        }
        char16_t* text = blocks_.back().get() + blockUsed_;
        for (size_t i = 0; i < size; ++i)
            text[i] = uchar(bytes[i]);
        text[size] = 0;
        blockUsed_ += size + 1;
        entries_.push_back(
            {key, size, QString::fromRawData(reinterpret_cast<const QChar*>(text), qsizetype(size))});
        slots_[at] = quint32(entries_.size());
        last_ = entries_.size() - 1;
        if (entries_.size() * 2 > slots_.size())
            grow();
        return textOf(entries_.back());
    }

    // The top bits of the product, which every byte of the text stirs.
    size_t slotOf(quint64 key, size_t size) const
    {
        return size_t(((key ^ (quint64(size) << 59)) * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void grow()
    {
        slots_.assign(slots_.size() * 2, 0);
        --shift_;
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            size_t at = slotOf(entries_[i].key, entries_[i].size);
            while (slots_[at])
                at = (at + 1) & mask;
            slots_[at] = quint32(i + 1);
        }
    }

    QString longText(const char* bytes, size_t size)
    {
        const std::string_view text(bytes, size);
        if (text != longBytes_) {
            longBytes_.assign(text);
            longText_ = QString::fromLatin1(bytes, qsizetype(size));
        }
        return longText_;
    }

    std::vector<Entry> entries_; // in the order first read
    std::vector<quint32> slots_; // an entry's place plus one; 0 for a free slot
    int shift_ = 64;
    size_t last_ = size_t(-1); // the entry found last
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    size_t blockUsed_ = 0;
    quint64 lastKey_ = 0;
    size_t lastSize_ = 0;
    QString lastText_;
    std::string longBytes_;
    QString longText_;
};

// The texts of every column, for the whole run. The log is read on the
// user-interface thread only.
ColumnTexts (&logTexts())[kLogFields]
{
    static ColumnTexts texts[kLogFields];
    return texts;
}

const QLatin1String kFieldNames[kLogFields]
    = {QLatin1String("serial number sent"), QLatin1String("serial number received"),
        QLatin1String("precedence"), QLatin1String("call"), QLatin1String("check"), QLatin1String("section"),
        QLatin1String("date"), QLatin1String("time"), QLatin1String("band"), QLatin1String("frequency")};

// What a line that is not a record has wrong with it.
struct RecordFault {
    QString why;
    // The file ends in the middle of the record, and everything up to there
    // was right: the start of a record whose writing stopped short, which is
    // what an append cut by a power failure leaves.
    bool cut = false;
};

// One record at `pos`, up to and with its line end: exactly ten items, each a
// text in double quotes, separated by single commas, then CR LF, LF or the
// end of the file. A quote inside a value, an item without quotes, or one
// item too many or too few would put every later value into the wrong
// field, so such a line is no record at all. On success `pos` is past the
// line end; on failure the fault says where and why.
std::optional<RecordFault> parseRecord(const char* end, const char*& pos, LogRecord& r)
{
    const char* p = pos;
    // Every byte up to `p` has been walked and found right, so a fault met
    // at the end of the file is a record cut short.
    const auto fault = [&p, end](QString why) { return RecordFault {std::move(why), p == end}; };
    const char* values[kLogFields];
    size_t sizes[kLogFields];
    for (int field = 0; field < kLogFields; ++field) {
        if (field > 0) {
            if (p == end || *p == '\r' || *p == '\n')
                return fault(QStringLiteral("it has %1 fields instead of %2").arg(field).arg(kLogFields));
            if (*p != ',')
                return fault(QStringLiteral("the %1 holds a quote").arg(kFieldNames[field - 1]));
            ++p;
        }
        if (p == end || *p != '"')
            return fault(QStringLiteral("the %1 is not in quotes").arg(kFieldNames[field]));
        const char* value = ++p;
        // A value ends at its quote and never runs into the next line; the
        // one walk stops at a control character too, the line end among them.
        while (p != end && *p != '"' && !platform::isControlByte(*p))
            ++p;
        const bool lineEnds = p == end || *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] == '\n'));
        if (lineEnds)
            return fault(QStringLiteral("the %1 has no closing quote").arg(kFieldNames[field]));
        if (*p != '"') {
            return fault(QStringLiteral("the %1 holds a control character (byte %2)")
                             .arg(kFieldNames[field])
                             .arg(uchar(*p)));
        }
        values[field] = value;
        sizes[field] = size_t(p - value);
        ++p;
    }
    if (p != end && *p == '\r')
        ++p;
    if (p != end && *p != '\n') {
        return fault(*p == ',' ? QStringLiteral("it has more than %1 fields").arg(kLogFields)
                               : QStringLiteral("the %1 holds a quote").arg(kFieldNames[kLogFields - 1]));
    }
    if (p != end)
        ++p;
    pos = p;
    QString* fields[kLogFields] = {&r.LogNumSent, &r.LogNumRec, &r.LogPre, &r.LogCall, &r.LogCk, &r.LogSec,
        &r.LogDate, &r.LogTime, &r.LogBand, &r.LogFreq};
    ColumnTexts(&texts)[kLogFields] = logTexts();
    for (int field = 0; field < kLogFields; ++field)
        *fields[field] = texts[field].get(values[field], sizes[field], end);
    return std::nullopt;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\x1a") == std::string_view::npos;
}

int lineAt(const QByteArray& bytes, const char* at)
{
    return 1 + int(std::count(bytes.constData(), at, '\n'));
}

} // namespace

LogReadResult parseLog(const QByteArray& bytes)
{
    LogReadResult out;
    const char* pos = bytes.constData();
    const char* const end = pos + bytes.size();
    // An editor that saves as UTF-8 may put a byte-order mark first.
    if (std::string_view(pos, size_t(end - pos)).substr(0, 3) == "\xEF\xBB\xBF")
        pos += 3;
    // Room for the largest log: the rows become the log, which then takes
    // every contact of the run without moving its rows.
    out.rows.reserve(size_t(kMaxContacts) + 1);

    const char* lastRecord = nullptr;
    while (pos != end) {
        if (*pos != '"') {
            // A blank line (an editor's last line end, or an end-of-file
            // mark) holds no contact and shifts nothing; a record begins
            // with its first quote.
            const char* lineEnd = static_cast<const char*>(std::memchr(pos, '\n', size_t(end - pos)));
            std::string_view line(pos, size_t((lineEnd ? lineEnd : end) - pos));
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (isBlank(line)) {
                pos = lineEnd ? lineEnd + 1 : end;
                continue;
            }
        }
        if (out.rows.size() > size_t(kMaxContacts)) {
            out.error = LogReadError::TooMany;
            out.line = lineAt(bytes, pos);
            out.why = QStringLiteral("the log holds more than %1 contacts").arg(kMaxContacts);
            return out;
        }
        const char* const start = pos;
        LogRecord& r = out.rows.emplace_back();
        if (const std::optional<RecordFault> fault = parseRecord(end, pos, r)) {
            out.rows.pop_back();
            out.line = lineAt(bytes, start);
            if (!fault->cut) {
                out.error = LogReadError::BadRecord;
                out.why = fault->why;
                return out;
            }
            out.error = LogReadError::CutLastLine;
            out.why = QStringLiteral("the last line ends before its contact does");
            out.completeSize = start - bytes.constData();
            out.cutLine = QByteArray(start, qsizetype(end - start));
            break;
        }
        lastRecord = start;
    }
    if (lastRecord && !serialValue(out.rows.back().LogNumSent)) {
        out.error = LogReadError::BadLastSerial;
        out.line = lineAt(bytes, lastRecord);
        out.why = QStringLiteral("the serial number sent of the last contact, \"%1\", is not a number")
                      .arg(out.rows.back().LogNumSent);
    }
    return out;
}

LogReadResult readLogFile(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    QString whyNot;
    const std::optional<QByteArray> bytes = platform::readWholeFile(path, &whyNot);
    if (!bytes) {
        LogReadResult out;
        out.error = LogReadError::CannotOpen;
        out.why = whyNot;
        return out;
    }
    return parseLog(*bytes);
}

} // namespace logbook
