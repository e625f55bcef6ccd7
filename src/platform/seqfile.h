#pragma once
// The sequential text files every settings file and "log.txt" use: items
// separated by a comma or a line end, texts in double quotes, numbers bare
// with a point decimal whatever the locale, true and false as the bare words
// #TRUE# and #FALSE#, lines ended by CR LF, one byte per character (Latin-1).

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// One item as it was written.
struct SeqValue {
    enum class Kind { Text, Number, Boolean };
    Kind kind = Kind::Text;
    QString text; // the item without its quotes, as it stands in the file
    double number = 0; // Number only
    bool boolean = false; // Boolean only
};

// A character no keyboard puts into a box: the controls of Latin-1 and DEL.
// The writer below never puts one into a file, so one found there means the
// file was damaged at that place (a binary file saved over it, a stray edit).
inline bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 32 || (u >= 127 && u < 160);
}
// The same for a byte of a file, read as Latin-1.
inline bool isControlByte(char c)
{
    return isControlCharacter(QLatin1Char(c));
}
// True when an item of a file, as it stands, holds a control byte of
// Latin-1, other than those inside the characters of a text saved as UTF-8.
bool holdsControlBytes(const QByteArray& item);

class SeqReader {
public:
    // Typed: the settings files, which hold only what was typed into boxes.
    // The first item that holds a control character ends the reading, as
    // the end of the file does: it and every later item read as missing.
    enum class Items { Any, Typed };

    explicit SeqReader(QByteArray data, Items items = Items::Any);
    // Reads the whole file; nothing when it cannot be opened.
    static std::optional<SeqReader> open(const QString& path, Items items = Items::Any);

    // True when no item is left (only blanks and line ends remain).
    bool atEnd() const;
    // The next item as text (a quoted item without its quotes); nothing when
    // no item is left.
    std::optional<QString> readText();
    // The next item as a number; nothing when no item is left or the item is
    // not a number. "&H378" is read as hexadecimal.
    std::optional<double> readNumber();
    // A number rounded to the nearest integer, halves to even.
    std::optional<qint64> readInteger();
    // The next item as an integer within [lo, hi]; nothing when outside.
    std::optional<qint64> readIntegerIn(qint64 lo, qint64 hi);
    // The next item as true or false: #TRUE#, #FALSE#, or a number (true
    // when not 0). Nothing when no item is left or it is none of these.
    std::optional<bool> readBoolean();
    // The next item, whichever kind it is; nothing when no item is left. A
    // bare item that is neither a number nor true/false counts as text.
    std::optional<SeqValue> readValue();

private:
    std::optional<QByteArray> nextItem(bool* quoted);
    void skipBlanks();

    QByteArray data_;
    Items items_;
    qsizetype pos_ = 0;
    bool afterComma_ = false;
};

// Parses a number as the files hold it: point decimal, optional sign, ".5",
// "&H" hexadecimal. Leading and trailing blanks are allowed.
std::optional<double> parseNumber(const QString& text);

// Formats a number as the files hold it: shortest form, point decimal, no
// leading zero before the point (".5", "-3.5"), exponent in upper case.
QString formatNumber(double value, int significantDigits = 15);
inline QString formatSingle(float value)
{
    return formatNumber(double(value), 7);
}

class SeqWriter {
public:
    SeqWriter& text(const QString& value);
    SeqWriter& number(double value);
    SeqWriter& single(float value);
    SeqWriter& integer(qint64 value);
    SeqWriter& boolean(bool value);
    SeqWriter& endLine();
    const QByteArray& bytes() const { return out_; }

private:
    void separate();
    QByteArray out_;
    bool lineStarted_ = false;
};

// Whole-file helpers. All return false on any failure.
// The file is replaced only once the new one is complete: a failure leaves
// the old file as it was. `whyNot`, when given, receives the system's
// description of a failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* whyNot = nullptr);
// Appends and forces the bytes to the disk before returning.
bool appendAndSync(const QString& path, const QByteArray& bytes);
// What goes before a line added to a file whose last byte is `last` (none for
// an empty file) so that the line stands on a line of its own: nothing after
// a line feed, a line feed after a carriage return alone, CR LF after
// anything else.
QByteArray lineEndBefore(std::optional<char> last);
// appendAndSync() for one line (`line` ends with its own line end) of a file
// of lines: a file whose last line has no line end (an editor saved it so, or
// a write stopped short of it) is given one first, in the same write, so
// that the line is never glued onto the last one. A failure leaves the file
// as it was.
bool appendLineAndSync(const QString& path, const QByteArray& line);
// The whole file; nothing when it cannot be opened or a read fails on the
// way, so that a file read in part never passes for the whole. `whyNot`,
// when given, receives the system's description of a failure.
std::optional<QByteArray> readWholeFile(const QString& path, QString* whyNot = nullptr);

} // namespace platform
