#pragma once
// The text of every report and export file: one byte per character
// (Latin-1), lines ended by CR LF, values placed at fixed columns.
//
// Columns count from 1 at the first character of a line. With p the column
// where the next character would go, a value placed at column c gets c - p
// blanks before it when p < c and nothing when p = c. When p > c the line
// has already run past the column, and the rule chosen for the text says what
// happens (PastColumn).

#include <QByteArray>
#include <QString>

namespace reports {

// A character that Latin-1 cannot hold becomes "?".
QByteArray toReportBytes(const QString& text);

enum class PastColumn {
    // The line ends and the value starts on a new line after c - 1 blanks:
    // the rest of the line moves onto the next one.
    NewLine,
    // The value follows after one blank (none when the line already ends in
    // one), so that a record stays one line and its values stay apart even
    // when one runs long. A value that would touch the one before it at
    // p = c is set off by one blank too.
    OneBlank,
};

// What placing a value at a column does to a line: first end the line or
// not, then write this many blanks. For writers that measure columns in
// their own units (a printer's average character width).
struct ColumnStep {
    bool newLine = false;
    int blanks = 0;
};
// `endsInBlank`: the line so far ends in a blank (only OneBlank asks).
ColumnStep stepToColumn(int p, int c, PastColumn rule, bool endsInBlank = false);

// A number as the reports write it: one blank before (the sign's place; a
// minus sign for a number below zero) and one blank after.
QString numberText(qint64 n);

// A log row's time "hh:mm:ss" (or "hh:mm") as the reports' "hhmm": the hours
// and minutes taken by their places.
QString hoursAndMinutes(const QString& logTime);

class ColumnText {
public:
    explicit ColumnText(PastColumn rule = PastColumn::NewLine)
        : rule_(rule)
    {
    }

    // Places `value` at `column`.
    ColumnText& at(int column, const QString& value);
    // Writes `value` right after what the line holds.
    ColumnText& text(const QString& value);
    // Writes numberText(n) right after what the line holds.
    ColumnText& number(qint64 n);
    // Ends the line with CR LF.
    ColumnText& endLine();
    // text(value) and endLine(): a whole line; an empty line without a value.
    ColumnText& line(const QString& value = {});

    // The column where the next character would go.
    int nextColumn() const { return int(out_.size() - lineStart_) + 1; }
    const QByteArray& bytes() const { return out_; }

private:
    PastColumn rule_;
    QByteArray out_;
    qsizetype lineStart_ = 0;
};

} // namespace reports
