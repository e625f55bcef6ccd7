/*
 * Turns report text into Latin-1 bytes and places values at fixed columns: ColumnText appends to
 * one byte buffer and remembers where the current line starts, so nextColumn() can feed
 * stepToColumn, whose answer at() carries out.
 */
#include "reports/report_text.h"

#include "log/log_file.h"

namespace reports {

QByteArray toReportBytes(const QString& text)
{
    return text.toLatin1();
}

ColumnStep stepToColumn(int p, int c, PastColumn rule, bool endsInBlank)
{
    if (p < c)
        return {false, c - p};
    // Under NewLine, p = c needs nothing, and p > c ends the line and pads c - 1 blanks so the
    // value lands at column c, e.g. c = 10 gives 9 blanks.
    if (rule == PastColumn::NewLine)
        return p == c ? ColumnStep {} : ColumnStep {true, c - 1};
    // At the start of a line nothing comes before the value to keep apart.
    if (p == 1 || endsInBlank)
        return {};
    return {false, 1};
}

QString numberText(qint64 n)
{
    return logbook::signedNumber(n) + u' ';
}

QString hoursAndMinutes(const QString& logTime)
{
    return logTime.mid(0, 2) + logTime.mid(3, 2);
}

ColumnText& ColumnText::at(int column, const QString& value)
{
    // Only a blank on the current line counts; a blank that ended the previous line lies before
    // lineStart_.
    const bool endsInBlank = out_.size() > lineStart_ && out_.back() == ' ';
    const ColumnStep step = stepToColumn(nextColumn(), column, rule_, endsInBlank);
    if (step.newLine)
        endLine();
    out_.append(QByteArray(qMax(step.blanks, 0), ' '));
    return text(value);
}

ColumnText& ColumnText::text(const QString& value)
{
    out_.append(toReportBytes(value));
    return *this;
}

ColumnText& ColumnText::number(qint64 n)
{
    return text(numberText(n));
}

ColumnText& ColumnText::endLine()
{
    out_.append("\r\n");
    lineStart_ = out_.size();
    return *this;
}

ColumnText& ColumnText::line(const QString& value)
{
    return text(value).endLine();
}

} // namespace reports
