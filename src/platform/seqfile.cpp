/*
 * Reads and writes files of comma- and line-separated items. SeqReader walks a byte buffer item by
 * item, keeping its position and whether a comma was just passed. Each typed read goes through
 * nextItem. readValue decides between text, boolean and number by the quoting and the content.
 * SeqWriter builds a whole file's bytes in memory, putting a comma before every item of a line but
 * the first. The file helpers then replace a file whole, or append and sync it, taking a failed
 * append back by cutting the file to its earlier size.
 */
#include "platform/seqfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace platform {

bool holdsControlBytes(const QByteArray& item)
{
    // Bytes 0x80 to 0x9F are controls in Latin-1 but also occur inside UTF-8 characters ("€" is E2
    // 82 AC). Any other control byte or DEL condemns the item at once. These bytes are forgiven
    // only when the whole item decodes as UTF-8 without error.
    const auto c1 = [](char c) { return uchar(c) >= 0x80 && uchar(c) < 0xA0; };
    if (std::any_of(item.cbegin(), item.cend(), [&](char c) { return isControlByte(c) && !c1(c); }))
        return true;
    if (std::none_of(item.cbegin(), item.cend(), c1))
        return false;
    // A text saved as UTF-8 (a path of the operator's) has these bytes inside
    // its characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(item));
    // A lone 0x85 among Latin-1 letters is no valid UTF-8, so it is reported.
    return utf8.hasError();
}

SeqReader::SeqReader(QByteArray data, Items items)
    : data_(std::move(data))
    , items_(items)
{
}

std::optional<SeqReader> SeqReader::open(const QString& path, Items items)
{
    std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return SeqReader(std::move(*bytes), items);
}

void SeqReader::skipBlanks()
{
    while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t'))
        ++pos_;
}

bool SeqReader::atEnd() const
{
    // After a comma one more item is due even when nothing follows, so "a," is not yet at its end.
    if (afterComma_)
        return false;
    for (qsizetype i = pos_; i < data_.size(); ++i) {
        const char c = data_[i];
        // The byte 0x1A is passed over here as nextItem stops at it, so the two agree on where the
        // items end.
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x1a')
            return false;
    }
    return true;
}

std::optional<QByteArray> SeqReader::nextItem(bool* quoted)
{
    *quoted = false;
    // Line ends are skipped only before the first item of a line; after a comma only blanks are.
    // So "a,\r\n" gives an empty second item instead of taking the next line's first.
    if (!afterComma_) {
        // Blank lines between items are passed over.
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++pos_;
            else
                break;
        }
        if (pos_ >= data_.size() || data_[pos_] == '\x1a')
            return std::nullopt;
    } else {
        skipBlanks();
    }
    afterComma_ = false;

    QByteArray item;
    const qsizetype start = pos_;
    if (pos_ < data_.size() && data_[pos_] == '"') {
        *quoted = true;
        ++pos_;
        // An unclosed quote runs to the end of the data.
        const qsizetype close = data_.indexOf('"', pos_);
        const qsizetype end = close < 0 ? data_.size() : close;
        item = data_.mid(pos_, end - pos_);
        pos_ = close < 0 ? data_.size() : close + 1;
        // Whatever follows the closing quote up to the separator is dropped.
        while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n')
            ++pos_;
    } else {
        while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n')
            ++pos_;
        // Bare items lose their surrounding blanks; quoted items keep theirs.
        item = data_.mid(start, pos_ - start).trimmed();
    }
    // A bare item is checked as it stands, before its blanks are trimmed.
    if (items_ == Items::Typed && holdsControlBytes(*quoted ? item : data_.mid(start, pos_ - start))) {
        // Moving to the end makes this and every later read return nothing, and atEnd() true.
        pos_ = data_.size();
        return std::nullopt;
    }
    // One separator is taken: a comma marks that another item follows; CR LF, a lone CR or a lone
    // LF ends the line.
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',') {
            ++pos_;
            afterComma_ = true;
        } else if (data_[pos_] == '\r') {
            ++pos_;
            if (pos_ < data_.size() && data_[pos_] == '\n')
                ++pos_;
        } else if (data_[pos_] == '\n') {
            ++pos_;
        }
    }
    return item;
}

std::optional<QString> SeqReader::readText()
{
    bool quoted = false;
    auto item = nextItem(&quoted);
    if (!item)
        return std::nullopt;
    // Each byte becomes one character, so UTF-8 text comes back as its bytes, not decoded.
    return QString::fromLatin1(*item);
}

std::optional<double> SeqReader::readNumber()
{
    auto text = readText();
    if (!text)
        return std::nullopt;
    return parseNumber(*text);
}

std::optional<qint64> SeqReader::readInteger()
{
    auto n = readNumber();
    // Beyond 9.0e18 the conversion to qint64 could leave its range.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 9.0e18)
        return std::nullopt;
    // Under the default rounding mode halves go to even: 2.5 gives 2, 3.5 gives 4.
    return qint64(std::nearbyint(*n));
}

std::optional<qint64> SeqReader::readIntegerIn(qint64 lo, qint64 hi)
{
    auto n = readInteger();
    if (!n || *n < lo || *n > hi)
        return std::nullopt;
    return n;
}

namespace {
const QByteArray kTrue = QByteArrayLiteral("#TRUE#");
const QByteArray kFalse = QByteArrayLiteral("#FALSE#");
} // namespace

std::optional<SeqValue> SeqReader::readValue()
{
    bool quoted = false;
    auto item = nextItem(&quoted);
    if (!item)
        return std::nullopt;
    SeqValue v;
    v.text = QString::fromLatin1(*item);
    // A quoted item stays text even when it reads as a number: "5" in quotes is not 5.
    if (quoted)
        return v;
    // Only the exact upper-case words count; "#true#" fails parseNumber and stays text.
    if (*item == kTrue || *item == kFalse) {
        v.kind = SeqValue::Kind::Boolean;
        v.boolean = *item == kTrue;
    } else if (auto n = parseNumber(v.text)) {
        v.kind = SeqValue::Kind::Number;
        v.number = *n;
    }
    return v;
}

std::optional<bool> SeqReader::readBoolean()
{
    auto v = readValue();
    if (!v)
        return std::nullopt;
    switch (v->kind) {
    case SeqValue::Kind::Boolean:
        return v->boolean;
    case SeqValue::Kind::Number:
        // Any number but 0 is true, so -1 reads true.
        return v->number != 0;
    case SeqValue::Kind::Text:
        break;
    }
    return std::nullopt;
}

std::optional<double> parseNumber(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        bool ok = false;
        // "&H378" gives 3·256 + 7·16 + 8 = 888; digits that do not parse as a qlonglong give
        // nothing.
        const qlonglong v = text.mid(2).toLongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        return double(v);
    }
    // Only the characters of a plain decimal number: no locale, no thousands.
    for (QChar c : text) {
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
    }
    bool ok = false;
    const double v = text.toDouble(&ok); // QString::toDouble is locale-independent
    // An infinite result is refused.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString formatNumber(double value, int significantDigits)
{
    // Negative zero compares equal to 0 and is written "0" too.
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', significantDigits);
    // 1.5e20 comes out as "1.5e+20" and is written "1.5E+20".
    if (s.contains(u'e')) {
        s = s.toUpper();
    }
    // 0.5 becomes ".5" and -0.5 becomes "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

void SeqWriter::separate()
{
    if (lineStarted_)
        out_.append(',');
    lineStarted_ = true;
}

SeqWriter& SeqWriter::text(const QString& value)
{
    separate();
    // A quote or a line break inside a text would end the item early and
    // shift every later item, and the readers of typed items stop at any
    // other control character: the format carries none of them.
    QString clean = value;
    clean.remove(u'"');
    clean.removeIf(isControlCharacter);
    // toLatin1 turns characters outside Latin-1 into '?'.
    out_.append('"').append(clean.toLatin1()).append('"');
    return *this;
}

SeqWriter& SeqWriter::number(double value)
{
    separate();
    out_.append(formatNumber(value).toLatin1());
    return *this;
}

SeqWriter& SeqWriter::single(float value)
{
    separate();
    out_.append(formatSingle(value).toLatin1());
    return *this;
}

SeqWriter& SeqWriter::integer(qint64 value)
{
    separate();
    out_.append(QByteArray::number(value));
    return *this;
}

SeqWriter& SeqWriter::boolean(bool value)
{
    separate();
    // Written bare, so readValue reads them back as booleans rather than text.
    out_.append(value ? kTrue : kFalse);
    return *this;
}

SeqWriter& SeqWriter::endLine()
{
    out_.append("\r\n");
    // The next item then starts the line without a comma.
    lineStarted_ = false;
    return *this;
}

// Both writers go unbuffered: a buffered write that the disk takes only in
// part (full disk, file size limit) is dropped silently by the flush, and the
// file would count as written while cut short.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* whyNot)
{
    // QSaveFile writes to a separate file and puts it in place only on commit.
    QSaveFile f(path);
    const auto failed = [&] {
        if (whyNot)
            *whyNot = f.errorString();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed();
    if (f.write(bytes) != bytes.size()) {
        // The reason is taken before the writing is cancelled; without a commit the old file
        // stays.
        failed();
        f.cancelWriting();
        return false;
    }
    // failed() returns false, so a failed commit also records its reason and returns false.
    return f.commit() || failed();
}

bool appendAndSync(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // The size before the write is where a failed append is cut back to.
    const qint64 before = f.size();
    if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        // Leave no half record behind.
        f.resize(before);
        return false;
    }
    f.close();
    // Closing can still fail, and that failure counts as well.
    return f.error() == QFileDevice::NoError;
}

QByteArray lineEndBefore(std::optional<char> last)
{
    // An empty file, or one ending in a line feed, needs nothing before the new line.
    if (!last || *last == '\n')
        return {};
    return *last == '\r' ? QByteArray("\n") : QByteArray("\r\n");
}

bool appendLineAndSync(const QString& path, const QByteArray& line)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 before = f.size();
    std::optional<char> last;
    if (before > 0) {
        char c = 0;
        // The file is opened to read as well so its last byte can be checked; in Append mode the
        // write still lands at the end whatever the seek did.
        if (!f.seek(before - 1) || f.read(&c, 1) != 1)
            return false;
        last = c;
    }
    // The line end and the line go out together: a failure takes back both.
    const QByteArray bytes = lineEndBefore(last) + line;
    if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        f.resize(before);
        return false;
    }
    f.close();
    return f.error() == QFileDevice::NoError;
}

std::optional<QByteArray> readWholeFile(const QString& path, QString* whyNot)
{
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // A failed open leaves the file closed, and a failed read sets an error. Either gives nothing
    // rather than a partial buffer.
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        if (whyNot)
            *whyNot = f.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace platform
