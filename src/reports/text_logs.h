#pragma once
// The traditional paper records of an entry as files and printouts: the
// dupe sheet (every call worked, by call area), the log merged in time order
// with the operator's times on and off, and the plain printed log.

#include "log/op_time.h"
#include "log/records.h"
#include "reports/cabrillo.h"
#include "reports/paper_report.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <vector>

namespace reports {

// The call's first digit, then the call; a blank in the digit's place for a
// call without one. Sorting by it groups the calls by call area, calls
// without an area first.
QString dupeSheetKey(const QString& call);
// The calls of rows 1..QSOCount in the dupe sheet's order.
QStringList dupeSheetCalls(const logbook::ContactLog& log);

// The figures of the totals line.
struct LogTotals {
    qint64 contacts = 0;
    qint64 sectionsWorked = 0;
};

// "ASCIIDup.txt": one call a line, an empty line, the totals line.
QByteArray dupeSheetFile(const QStringList& calls, const LogTotals& totals);
// The printed dupe sheet: 48 calls a page under the page header.
PaperReport dupeSheetPrintout(const QStringList& calls, const LogTotals& totals, const CabrilloStation& own);

// One line of the merged log: a contact with its new-section mark and the
// running score, or a time on or off.
struct MergedEntry {
    enum class Kind { Contact, TimeOn, TimeOff };
    Kind kind = Kind::Contact;
    logbook::LogRecord contact;
    QString newSectionMark; // empty on a contact that opens no section
    qint64 runningScore = 0;
    logbook::OnOffRecord onOff;
};

// Merges the contacts (rows from 1, as "log.txt" is read) and the on/off
// records by date and time, a time on or off first at the same instant.
// Nothing when a date or time that has to be compared cannot be read.
std::optional<std::vector<MergedEntry>> mergeLog(
    const std::vector<logbook::LogRecord>& rows, const std::vector<logbook::OnOffRecord>& onOff);

// "ASCIILog.txt": the merged log, no header.
QByteArray mergedLogFile(const std::vector<MergedEntry>& merged);
// The printed merged log: 46 entries a page under the page header.
PaperReport mergedLogPrintout(const std::vector<MergedEntry>& merged, const CabrilloStation& own);

// The plain printed log: 51 contacts a page, in the printer's own font.
PaperReport printedLog(const logbook::ContactLog& log);

} // namespace reports
