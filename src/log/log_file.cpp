#include "log/log_file.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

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

// The texts of one column of the log, each made once in the run and kept for
// the rest of it: every row that holds a text shares the one copy. A reload
// then makes next to no texts; making and freeing 110000 small texts would
// otherwise be most of its time. A column keeps at most kMostTexts; what it
// meets beyond that is made for its row as any text is.
class ColumnTexts {
public:
    QString get(const char* bytes, qsizetype size)
    {
        if (size == 0)
            return {};
        // The key is looked up over the file's own bytes, copied only when
        // the text is new.
        const QByteArray key = QByteArray::fromRawData(bytes, size);
        // Neighbouring rows often hold the same date, band or frequency.
        if (last_ != texts_.cend() && last_.key() == key)
            return last_.value();
        auto found = texts_.constFind(key);
        if (found == texts_.cend()) {
            const QString text = QString::fromLatin1(bytes, size);
            if (texts_.size() >= kMostTexts)
                return text;
            found = texts_.insert(QByteArray(bytes, size), text);
        }
        last_ = found;
        return found.value();
    }

private:
    static constexpr qsizetype kMostTexts = 16384;
    QHash<QByteArray, QString> texts_;
    QHash<QByteArray, QString>::const_iterator last_ = texts_.cend();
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
};

// True when the value holds a byte no keyboard types: the writers never put
// one there, so a hand edit or damage did.
std::optional<uchar> controlByte(const char* value, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (platform::isControlByte(value[i]))
            return uchar(value[i]);
    }
    return std::nullopt;
}

// One record at `pos`, up to and with its line end: exactly ten items, each a
// text in double quotes, separated by single commas, then CR LF, LF or the
// end of the file. A quote inside a value, an item without quotes, or one
// item too many or too few would put every later value into the wrong
// field, so such a line is no record at all. On success `pos` is past the
// line end; on failure the fault says where and why.
std::optional<RecordFault> parseRecord(const char* end, const char*& pos, LogRecord& r)
{
    const char* p = pos;
    const char* values[kLogFields];
    size_t sizes[kLogFields];
    for (int field = 0; field < kLogFields; ++field) {
        if (field > 0) {
            if (p == end || *p == '\r' || *p == '\n')
                return RecordFault {
                    QStringLiteral("it has %1 fields instead of %2").arg(field).arg(kLogFields)};
            if (*p != ',')
                return RecordFault {QStringLiteral("the %1 holds a quote").arg(kFieldNames[field - 1])};
            ++p;
        }
        if (p == end || *p != '"')
            return RecordFault {QStringLiteral("the %1 is not in quotes").arg(kFieldNames[field])};
        const char* value = ++p;
        // A value ends at its quote and never runs into the next line.
        while (p != end && *p != '"' && *p != '\n')
            ++p;
        if (p == end || *p != '"')
            return RecordFault {QStringLiteral("the %1 has no closing quote").arg(kFieldNames[field])};
        values[field] = value;
        sizes[field] = size_t(p - value);
        if (const std::optional<uchar> control = controlByte(value, sizes[field])) {
            return RecordFault {QStringLiteral("the %1 holds a control character (byte %2)")
                                    .arg(kFieldNames[field])
                                    .arg(*control)};
        }
        ++p;
    }
    if (p != end && *p == '\r')
        ++p;
    if (p != end && *p != '\n') {
        return RecordFault {*p == ','
                ? QStringLiteral("it has more than %1 fields").arg(kLogFields)
                : QStringLiteral("the %1 holds a quote").arg(kFieldNames[kLogFields - 1])};
    }
    if (p != end)
        ++p;
    pos = p;
    QString* fields[kLogFields] = {&r.LogNumSent, &r.LogNumRec, &r.LogPre, &r.LogCall, &r.LogCk, &r.LogSec,
        &r.LogDate, &r.LogTime, &r.LogBand, &r.LogFreq};
    ColumnTexts(&texts)[kLogFields] = logTexts();
    for (int field = 0; field < kLogFields; ++field)
        *fields[field] = texts[field].get(values[field], qsizetype(sizes[field]));
    return std::nullopt;
}

// True when `rest`, the last line of the file, is the start of a record
// whose writing stopped short: what an append cut by a power failure leaves.
bool isCutRecord(std::string_view rest)
{
    size_t at = 0;
    for (int field = 0; field < kLogFields; ++field) {
        if (field > 0) {
            if (at == rest.size())
                return true;
            if (rest[at++] != ',')
                return false;
        }
        if (at == rest.size())
            return true;
        if (rest[at++] != '"')
            return false;
        const size_t close = rest.find('"', at);
        const size_t valueEnd = close == std::string_view::npos ? rest.size() : close;
        if (controlByte(rest.data() + at, valueEnd - at))
            return false;
        if (close == std::string_view::npos)
            return true;
        at = close + 1;
    }
    // Ten whole fields: a record, not a cut one.
    return false;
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
            const std::string_view rest(start, size_t(end - start));
            if (rest.find('\n') != std::string_view::npos || !isCutRecord(rest)) {
                out.error = LogReadError::BadRecord;
                out.why = fault->why;
                return out;
            }
            out.error = LogReadError::CutLastLine;
            out.why = QStringLiteral("the last line ends before its contact does");
            out.completeSize = start - bytes.constData();
            out.cutLine = QByteArray(rest.data(), qsizetype(rest.size()));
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
