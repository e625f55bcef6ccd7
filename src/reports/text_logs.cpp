/*
 * Builds three paper records of the contest, each either as file bytes or as a PaperReport for
 * printing: the dupe sheet, the log merged with times on and off, and the plain log. The dupe
 * sheet sorts calls by a key whose first character is the call's first digit and then drops that
 * character. mergeLog interleaves contacts from row 1 with on/off records by their instant in
 * seconds, tallying sections as it goes to mark new ones and keep a running score. Printouts
 * repeat their page header every fixed number of entries; the file forms have no header.
 */
#include "reports/text_logs.h"

#include "log/rates.h"
#include "log/section_grid.h"
#include "reports/report_text.h"

#include <QDateTime>
#include <algorithm>
#include <array>

namespace reports {

namespace {

// Entries per printed page. In the dupe sheet, for example, the entries at index 48, 96 and so on
// each start a new page under a repeated header.
constexpr int kDupeCallsPerPage = 48;
constexpr int kMergedEntriesPerPage = 46;
constexpr int kLogRowsPerPage = 51;

// ContestMode 1 counts as phone; every other value prints as CW.
QString contestKind(const CabrilloStation& own)
{
    return own.ContestMode == 1 ? QStringLiteral("PHONE CONTEST") : QStringLiteral("CW CONTEST");
}

QString sentExchange(const CabrilloStation& own)
{
    return own.OwnPrecedence + u' ' + own.OwnCall + u' ' + own.OwnCheck + u' ' + own.OwnSection;
}

QList<PrintItem> totalsLine(const QString& lead, const LogTotals& totals)
{
    // The score is recomputed from the contact and section totals by contestScore rather than read
    // from the log.
    return {{1, lead}, numberAfter(totals.contacts), after(QStringLiteral("   ")),
        after(QStringLiteral("Total Sections")), numberAfter(totals.sectionsWorked),
        after(QStringLiteral("  ")), after(QStringLiteral("Total Score")),
        numberAfter(logbook::contestScore(totals.contacts, totals.sectionsWorked))};
}

void dupeSheetHeader(PaperReport& r, const CabrilloStation& own)
{
    r.line();
    r.line(QString(38, u' ') + QStringLiteral("ARRL Sweepstakes"));
    r.line(QString(43, u' ') + QStringLiteral("Dupe Sheet"));
    r.line();
    // The section is pinned to column 52 so that it lines up with the contest kind on the next
    // line.
    r.line({{1, QStringLiteral("   Call Used: ")}, after(own.OwnCall),
        {52, QStringLiteral("ARRL Section: ") + own.OwnSection}});
    r.line({{1, QStringLiteral("   Sent: ") + sentExchange(own)}, {52, contestKind(own)}});
    r.emptyLines(2);
}

void mergedLogHeader(PaperReport& r, const CabrilloStation& own)
{
    r.line();
    r.line(QString(35, u' ') + QStringLiteral("ARRL Sweepstakes"));
    r.line();
    r.line({{1, QStringLiteral("    Call Used: ")}, after(own.OwnCall),
        {54, QStringLiteral("ARRL Section: ") + own.OwnSection}});
    r.line({{1, QStringLiteral("    Sent: ") + sentExchange(own)}, {54, contestKind(own)}});
    r.emptyLines(2);
    // The heading columns equal kPrintColumns, so each printed contact field falls under its
    // heading.
    r.line({{3, QStringLiteral("Bnd")}, {9, QStringLiteral(" Date")}, {21, QStringLiteral("Time")},
        {28, QStringLiteral(" NrS")}, {38, QStringLiteral("NrR")}, {48, QStringLiteral("P")},
        {51, QStringLiteral("Stn Wrkd")}, {68, QStringLiteral("Ck")}, {76, QStringLiteral("Section")},
        {95, QStringLiteral(" Points")}});
    r.line();
}

// The columns of a contact line: band, date, time, serial sent, serial
// received, precedence, call, check, section, running score.
using LogColumns = std::array<int, 10>;
// Both arrays list the same ten fields in LogColumns order; the file uses tighter positions than
// the printout.
constexpr LogColumns kFileColumns {1, 5, 15, 20, 28, 35, 37, 47, 50, 62};
constexpr LogColumns kPrintColumns {3, 9, 21, 28, 38, 48, 51, 68, 76, 95};

// The new-section mark is appended to the section text, so "ON" with a mark prints as "ON  New!
// 5".
QList<PrintItem> textLogLine(const MergedEntry& e, const LogColumns& c)
{
    const logbook::LogRecord& r = e.contact;
    return {{c[0], r.LogBand}, {c[1], r.LogDate}, {c[2], hoursAndMinutes(r.LogTime)}, {c[3], r.LogNumSent},
        {c[4], r.LogNumRec}, {c[5], r.LogPre}, {c[6], r.LogCall}, {c[7], r.LogCk},
        {c[8], r.LogSec + e.newSectionMark}, {c[9], numberText(e.runningScore)}};
}

// The on/off line as the file has it; the printout indents it by one more.
QString onOffLine(const MergedEntry& e)
{
    const logbook::OnOffRecord& o = e.onOff;
    // Every kind other than TimeOn is written as a log-off line, so only on/off entries may come
    // here.
    if (e.kind == MergedEntry::Kind::TimeOn)
        return QStringLiteral(" Logged ON  at ") + o.date + QStringLiteral("  ") + o.time;
    return QStringLiteral(" Logged OFF at ") + o.date + QStringLiteral("  ") + o.time + QStringLiteral("  ")
        + QStringLiteral("Cumulative contest duration = ") + o.opTimeText;
}

// Both instants in plain seconds of the Julian day count. A contact's time
// is read by the log's own reader, which also takes the "hh:mm" of a late
// contact or of an edit without seconds.
std::optional<qint64> contactSeconds(const logbook::LogRecord& r)
{
    return logbook::logSeconds(r.LogDate, r.LogTime);
}

// The time must match "H:mm:ss" after trimming. For example, "9:05:30" on Julian day J gives
// J*86400 + 32730; a missing seconds field makes the record unreadable and the whole merge fails.
std::optional<qint64> onOffSeconds(const logbook::OnOffRecord& o)
{
    const QDate date = logbook::parseShortDate(o.date);
    const QTime time = QTime::fromString(o.time.trimmed(), QStringLiteral("H:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Integer division drops the milliseconds.
    return date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
}

} // namespace

QString dupeSheetKey(const QString& call)
{
    // Example: "W1AW" gives "1W1AW" and "K" gives " K"; the space sorts below every digit, so
    // calls without a digit come first.
    const auto digit = std::find_if(call.begin(), call.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return (digit == call.end() ? QChar(u' ') : *digit) + call;
}

QStringList dupeSheetCalls(const logbook::ContactLog& log)
{
    QStringList keys;
    // Row 0 holds no contact, so the loop starts at row 1.
    for (int row = 1; row <= log.QSOCount; ++row)
        keys << dupeSheetKey(log.row(row).LogCall);
    // Character codes decide, as the sheet was always sorted.
    std::sort(keys.begin(), keys.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    // Drops the one-character sort prefix, leaving the bare calls in sorted order.
    for (QString& k : keys)
        k.remove(0, 1);
    return keys;
}

QByteArray dupeSheetFile(const QStringList& calls, const LogTotals& totals)
{
    PaperReport r;
    for (const QString& call : calls)
        r.line(call);
    r.line();
    r.line(totalsLine(QStringLiteral("Total Contacts"), totals));
    return reportFileBytes(r);
}

PaperReport dupeSheetPrintout(const QStringList& calls, const LogTotals& totals, const CabrilloStation& own)
{
    PaperReport r;
    r.fontSize(11);
    dupeSheetHeader(r, own);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        // The first page needs no break because its header was written before the loop.
        if (i > 0 && i % kDupeCallsPerPage == 0) {
            r.newPage();
            dupeSheetHeader(r, own);
        }
        r.line({{5, calls.at(i)}});
    }
    // A full last page leaves the totals to a page of their own.
    if (!calls.isEmpty() && calls.size() % kDupeCallsPerPage == 0)
        r.newPage();
    r.line();
    r.line(totalsLine(QStringLiteral("   Total Contacts"), totals));
    return r;
}

std::optional<std::vector<MergedEntry>> mergeLog(
    const std::vector<logbook::LogRecord>& rows, const std::vector<logbook::OnOffRecord>& onOff)
{
    std::vector<MergedEntry> merged;
    logbook::SectionTable sections;
    qint64 contacts = 0;
    size_t row = 1; // rows[0] holds no contact
    size_t record = 0;
    // Each pass consumes exactly one item, and the loop stops only when both lists are used up.
    while (row < rows.size() || record < onOff.size()) {
        // Once the on/off records run out, the remaining rows are contacts; once the rows run out,
        // takeContact stays false and the records follow.
        bool takeContact = record >= onOff.size();
        if (!takeContact && row < rows.size()) {
            const std::optional<qint64> contact = contactSeconds(rows[row]);
            const std::optional<qint64> change = onOffSeconds(onOff[record]);
            // Only the pair being compared is parsed. Entries left after the other list runs out
            // are never parsed, so they cannot fail the merge.
            if (!contact || !change)
                return std::nullopt;
            // The strict comparison puts an on/off record first when it shares a second with a
            // contact: a contact and a log-on both at 3600 give the log-on line first.
            takeContact = *contact < *change;
        }
        MergedEntry e;
        if (takeContact) {
            e.contact = rows[row++];
            ++contacts;
            // When tallySection reports the section as new, the mark shows SecWorked read after
            // the tally. A two-letter section gets one extra space, for example "  New! 12" for
            // "ON" but " New! 12" for "ENY".
            if (logbook::tallySection(sections, e.contact.LogSec)) {
                e.newSectionMark
                    = (e.contact.LogSec.size() == 2 ? QStringLiteral("  New! ") : QStringLiteral(" New! "))
                    + QString::number(sections.SecWorked);
            }
            // The score counts this contact and any section it just opened.
            e.runningScore = logbook::contestScore(contacts, sections.SecWorked);
        } else {
            e.onOff = onOff[record++];
            // Flag 1 is a time on; every other flag counts as a time off.
            e.kind = e.onOff.flag == 1 ? MergedEntry::Kind::TimeOn : MergedEntry::Kind::TimeOff;
        }
        merged.push_back(std::move(e));
    }
    return merged;
}

QByteArray mergedLogFile(const std::vector<MergedEntry>& merged)
{
    PaperReport r;
    for (const MergedEntry& e : merged) {
        if (e.kind == MergedEntry::Kind::Contact)
            r.line(textLogLine(e, kFileColumns));
        else
            r.line(onOffLine(e));
    }
    return reportFileBytes(r);
}

PaperReport mergedLogPrintout(const std::vector<MergedEntry>& merged, const CabrilloStation& own)
{
    PaperReport r;
    r.fontSize(11);
    mergedLogHeader(r, own);
    for (size_t i = 0; i < merged.size(); ++i) {
        // Page breaks count entries, not printed lines, so the blank lines around on/off entries
        // make those pages longer.
        if (i > 0 && i % kMergedEntriesPerPage == 0) {
            r.newPage();
            mergedLogHeader(r, own);
        }
        const MergedEntry& e = merged[i];
        switch (e.kind) {
        case MergedEntry::Kind::Contact:
            r.line(textLogLine(e, kPrintColumns));
            break;
        case MergedEntry::Kind::TimeOn:
            // A blank line follows a log-on and comes before a log-off, setting off each operating
            // period; the printout also indents these lines by one space.
            r.line(u' ' + onOffLine(e)).line();
            break;
        case MergedEntry::Kind::TimeOff:
            r.line().line(u' ' + onOffLine(e));
            break;
        }
    }
    return r;
}

PaperReport printedLog(const logbook::ContactLog& log)
{
    PaperReport r;
    for (int row = 1; row <= log.QSOCount; ++row) {
        // Pages start at rows 1, 52, 103 and so on; only pages after the first begin with newPage.
        // Each page opens with five lines holding a single space.
        if ((row - 1) % kLogRowsPerPage == 0) {
            if (row > 1)
                r.newPage();
            for (int i = 0; i < 5; ++i)
                r.line(QStringLiteral(" "));
        }
        const logbook::LogRecord& c = log.row(row);
        // Columns are the row number, serial received, precedence, call, check, section, date,
        // time and band; the serial sent is not printed.
        r.line({{1, numberText(row)}, {8, c.LogNumRec}, {16, c.LogPre}, {20, c.LogCall}, {31, c.LogCk},
            {35, c.LogSec}, {42, c.LogDate}, {53, c.LogTime}, {67, c.LogBand}});
    }
    return r;
}

} // namespace reports
