#include "reports/paper_records.h"

#include "log/log_file.h"
#include "log/main_window.h"
#include "log/op_time.h"
#include "log/records.h"
#include "platform/printer.h"
#include "platform/seqfile.h"
#include "reports/old_summary.h"
#include "reports/text_logs.h"
#include "start/folders.h"

#include <QFile>
#include <QLabel>

namespace reports {

namespace {

// The records are what they are at this moment; a failure on the way ends
// the writer silently, and the message line keeps what it said last.
LogTotals currentTotals()
{
    return {logbook::contactLog().QSOCount, logbook::sectionTable().SecWorked};
}

// "log.txt" and "nsonoff.txt" merged; nothing when either cannot be opened
// or read, or a record's date or time cannot be read.
std::optional<std::vector<MergedEntry>> readMergedLog()
{
    const QString logPath = logbook::logFilePath();
    if (!QFile::exists(logPath))
        return std::nullopt;
    const logbook::LogReadResult contacts = logbook::readLogFile(logPath);
    if (contacts.error != logbook::LogReadError::None)
        return std::nullopt;
    QFile onOffFile(start::workFile(QStringLiteral("nsonoff.txt")));
    if (!onOffFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<std::vector<logbook::OnOffRecord>> onOff
        = logbook::parseOnOffRecords(onOffFile.readAll());
    if (!onOff)
        return std::nullopt;
    return mergeLog(contacts.rows, *onOff);
}

} // namespace

PaperRecords::PaperRecords(logbook::MainWindow& main)
    : main_(main)
{
}

void PaperRecords::showMessage(const char* text)
{
    main_.view().lblDialog->setText(QLatin1String(text));
}

void PaperRecords::WriteASCIIDup()
{
    warnOldFormat();
    showMessage("Sorting");
    const QStringList calls = dupeSheetCalls(logbook::contactLog());
    showMessage("Writing File");
    if (!platform::writeFileAtomically(
            start::workFile(QStringLiteral("ASCIIDup.txt")), dupeSheetFile(calls, currentTotals())))
        return;
    showMessage(" ");
}

void PaperRecords::PrintDupeSheet()
{
    warnOldFormat();
    showMessage("Sorting");
    const QStringList calls = dupeSheetCalls(logbook::contactLog());
    showMessage("Writing File");
    const auto printer = platform::makePrinter();
    if (!printReport(dupeSheetPrintout(calls, currentTotals(), cabrilloStation()), *printer))
        return;
    showMessage(" ");
}

// The merge is made whole before anything is written, and the log in memory
// is only reloaded once the file or the printout is done: a merge that fails
// on the way leaves the log, the section counts and the grid as they were,
// which is the whole log.
void PaperRecords::WriteASCIILog()
{
    warnOldFormat();
    showMessage("Writing ASCII Log File.");
    const std::optional<std::vector<MergedEntry>> merged = readMergedLog();
    if (!merged)
        return;
    if (!platform::writeFileAtomically(
            start::workFile(QStringLiteral("ASCIILog.txt")), mergedLogFile(*merged)))
        return;
    main_.procedures().mnuopen2();
    showMessage(" ");
}

void PaperRecords::PrintASCIILog()
{
    warnOldFormat();
    showMessage("Printing ASCII Log File.");
    const std::optional<std::vector<MergedEntry>> merged = readMergedLog();
    if (!merged)
        return;
    const auto printer = platform::makePrinter();
    if (!printReport(mergedLogPrintout(*merged, cabrilloStation()), *printer))
        return;
    main_.procedures().mnuopen2();
    showMessage(" ");
}

void PaperRecords::PrintLog()
{
    const auto printer = platform::makePrinter();
    // Like the other printouts, a printer that fails ends this one silently.
    (void)printReport(printedLog(logbook::contactLog()), *printer);
}

} // namespace reports
