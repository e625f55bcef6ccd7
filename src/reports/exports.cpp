/*
 * Runs the two File-menu exports of the log. Each reads the contact log and the station's contest
 * mode, has the matching builder produce the bytes, writes them with writeReportFile and only then
 * confirms in a message box; a failed write returns with no message from here. The ADIF export
 * first asks for a power, a comment and a path, while the other writes to a fixed name in the
 * working folder.
 */
#include "reports/exports.h"

#include "log/records.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "reports/adif.h"
#include "reports/dravik.h"
#include "reports/report_file.h"
#include "start/folders.h"

namespace reports {

void expADIF_Click(const QString& mainCaption)
{
    platform::Prompts& ask = platform::prompts();
    AdifAnswers answers;
    // Both answers go into every record just as returned; nothing here checks them.
    answers.power = ask.inputBox(
        QStringLiteral(
            "Please enter the power value that you would like to record.  This is an optional value "
            "that will be included in each QSO record and displayed in Dravik's power output column."),
        QStringLiteral("Please enter your transmitter output power."), QStringLiteral("100"));
    answers.comment = ask.inputBox(
        QStringLiteral("Please enter a comment that you would like to appear on each QSO record.  This is an "
                       "optional description that will be displayed in Dravik's Comments column."),
        QStringLiteral("Please enter a comment."), QStringLiteral("Deruvivu Vuvirizuziv Contest"));
    const QString path = ask.saveFileName(QString(), start::folders().DataDir,
        QStringLiteral("Deruvivu Vuvirizuziv.adi"), QStringLiteral("ADIF Files (*.adi)"));
    // An empty path ends the export before the log is read.
    if (path.isEmpty())
        return;
    // The caption and the local time at this moment are handed to the builder along with the
    // answers.
    const QByteArray bytes = adifFile(logbook::contactLog(), logbook::stationInfo().ContestMode, answers,
        mainCaption, platform::clock().localNow());
    if (!writeReportFile(path, bytes))
        return;
    ask.messageBox(
        QStringLiteral("The file was successfully written to the directory:\r\n\r\n") + path + u'.',
        QStringLiteral("File Written Successfully."));
}

void mnuExport_Click()
{
    const QByteArray bytes = logExpFile(logbook::contactLog(), logbook::stationInfo().ContestMode);
    // There is no file dialog here: the name is fixed.
    if (!writeReportFile(start::workFile(QStringLiteral("LogExp.txt")), bytes))
        return;
    platform::prompts().beep();
    platform::prompts().messageBox(
        QStringLiteral("LogExp.txt has been written to this program's working directory ")
            + start::folders().ProgDir
            + QStringLiteral(".  Import these contacts into the Dravik program by clicking File, Import, and "
                             "navigating to this directory from the Dravik program."),
        QStringLiteral("Export Successful!"));
}

} // namespace reports
