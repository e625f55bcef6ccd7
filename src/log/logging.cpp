#include "log/logging.h"

#include "log/band_edges.h"
#include "log/dupe_check.h"
#include "log/entry_row.h"
#include "log/log_file.h"
#include "log/log_maintenance.h"
#include "log/message_line.h"
#include "log/op_time.h"
#include "log/post_contest_mode.h"
#include "log/rates.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "log/section_grid.h"
#include "log/typed_date_time.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"
#include "start/folders.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopeGuard>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace logbook {

namespace {

const QColor kTeal(0, 192, 192);

QString plainNumber(qint64 n)
{
    return QString::number(n);
}

// Where the cut lines of the log are kept, next to it.
const QString kCutLinesFile = QStringLiteral("log-cut-lines.txt");

// Mends a log whose last line was cut short: "log.txt" is first copied whole
// into the BACKUP folder, the cut line is added to the side file, and only
// then does the log lose it. Empty when done, else why the log was left as
// it was.
QString setAsideCutLine(const LogReadResult& read)
{
    if (!backupLogFile())
        return QStringLiteral("log.txt could not be copied into the BACKUP folder");
    if (!platform::appendLineAndSync(start::workFile(kCutLinesFile), read.cutLine + "\r\n"))
        return kCutLinesFile + QStringLiteral(" could not be written");
    // The shorter log is on the disk before the program goes on, so that a
    // power failure now cannot bring the cut line back.
    QFile log(logFilePath());
    if (!log.open(QIODevice::ReadWrite) || !log.resize(read.completeSize))
        return log.errorString();
    if (::fsync(log.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace

QDateTime utcFromLocal(const QDateTime& local, float utcOffsetHours)
{
    const qint64 minutes = std::llround(double(utcOffsetHours) * 60.0);
    return local.addSecs(minutes * 60);
}

void setNumCurCon(MainView& v, const QString& caption)
{
    v.lblNumCurCon->setText(caption);
    entryState().CurNumber = caption;
}

ContactLogger::ContactLogger(
    MainView& view, DupeCheck& dupes, RecentContacts& list, OperatingTime& operatingTime)
    : v_(view)
    , dupes_(dupes)
    , list_(list)
    , operatingTime_(operatingTime)
{
}

void ContactLogger::frmcmp()
{
    EntryState& e = entryState();
    e.FieldMissing = 0;
    struct Check {
        QLineEdit* field;
        bool missing;
        const char* message;
    };
    // All five run, so the message and focus left are those of the leftmost
    // missing field.
    const Check checks[] = {
        {v_.txtSec, v_.txtSec->text().isEmpty(), "Need Section!"},
        {v_.txtCK, v_.txtCK->text().isEmpty(), "Need Check!"},
        {v_.txtCall, v_.txtCall->text().size() < 3, "Need Call Sign!"},
        {v_.txtPre, v_.txtPre->text().isEmpty(), "Need Precedence!"},
        {v_.txtNum, v_.txtNum->text().isEmpty(), "Need Contact Number!"},
    };
    for (const Check& c : checks) {
        if (!c.missing)
            continue;
        v_.lblDialog->setText(QString::fromLatin1(c.message));
        e.FieldMissing = 1;
        c.field->setFocus();
    }
}

bool ContactLogger::validatePostContest()
{
    if (!postContestOn(v_))
        return true;
    const auto date = logDateText(v_.txtPostConDate->text());
    if (!date) {
        v_.lblDialog->setText(QStringLiteral("Invalid date format!"));
        platform::prompts().beep();
        return false;
    }
    v_.txtPostConDate->setText(*date);
    // The colon goes in before the check, so a refused "2561" stands as
    // "25:61" for the operator to correct.
    v_.txtPostConTime->setText(withTimeColon(v_.txtPostConTime->text()));
    const auto time = postContestTimeText(v_.txtPostConTime->text());
    if (!time) {
        v_.lblDialog->setText(QStringLiteral("Invalid time format!"));
        platform::prompts().beep();
        return false;
    }
    v_.txtPostConTime->setText(*time);
    return true;
}

bool ContactLogger::storeContact(const Exchange& x)
{
    ContactLog& log = contactLog();
    if (log.QSOCount >= kMaxContacts) {
        // The store has room for no more; refuse before anything is written
        // so that the file never holds a log that cannot be loaded again.
        platform::prompts().messageBox(
            QStringLiteral("The log is full: it already holds %1 contacts. This contact was not logged.")
                .arg(kMaxContacts),
            QStringLiteral("Log Full"));
        return false;
    }

    LogRecord r {plainNumber(nextSerial(log)), x.num, x.pre, x.call, x.ck, x.sec, {}, {}, {}, {}};
    const bool late = v_.txtPostConDate && !v_.txtPostConDate->isHidden();
    const bool lateTime = postContestOn(v_);
    const QDateTime utc = utcFromLocal(platform::clock().localNow(), stationInfo().UTCOffset);
    r.LogDate = late ? v_.txtPostConDate->text() : utc.toString(QStringLiteral("yyyy/MM/dd"));
    r.LogTime = lateTime ? v_.txtPostConTime->text() : utc.toString(QStringLiteral("HH:mm:ss"));
    r.LogBand = bandState().CurBand;
    r.LogFreq = frequencyOnBand(bandState().RigFreq, r.LogBand);

    // The contact counts as logged only once it is on the disk.
    if (!platform::appendLineAndSync(logFilePath(), formatLogRecord(r))) {
        platform::reportUnwritten(
            QStringLiteral("The contact was not saved: log.txt could not be written. Check that the disk is "
                           "not full and the file is not read-only, then press Enter again."));
        return false;
    }
    const int row = log.QSOCount + 1;
    if (log.rows.size() <= size_t(row))
        log.rows.resize(size_t(row) + 1);
    log.row(row) = std::move(r);
    log.QSOCount = row;
    return true;
}

void ContactLogger::showTotals()
{
    const ContactLog& log = contactLog();
    const SectionTable& t = sectionTable();
    v_.lblTotCon->setText(signedNumber(log.QSOCount));
    v_.lblTotSec->setText(plainNumber(t.SecWorked));
    v_.lblsectogo->setText(plainNumber(t.SecCount - t.SecWorked));
    v_.lblTotScore->setText(plainNumber(contestScore(t, log)));
}

void ContactLogger::prepareNextEntry()
{
    emptyEntryFields(v_);
    entryState().CKFocusSeen = 0;
    setNumCurCon(v_, u' ' + signedNumber(nextSerial(contactLog())));
    focusBeginField(v_);
}

LogOutcome ContactLogger::Mains()
{
    ++logging_;
    const auto done = qScopeGuard([this] { --logging_; });
    EntryState& e = entryState();
    if (opTimeState().TimeOn == 0)
        operatingTime_.cmdLogOn_Click(false);
    if (!validatePostContest())
        return LogOutcome::BadDateTime;

    // The row as it stands now is the contact: the checks below may empty it.
    const Exchange x {
        v_.txtNum->text(), v_.txtPre->text(), v_.txtCall->text(), v_.txtCK->text(), v_.txtSec->text()};
    // Every attempt ends the exchange of a duplicate found before it.
    const int openDuplicate = dupes_.takeOpenDuplicate();

    frmcmp();
    CheckSection(v_);
    dupes_.dupcheck();

    const bool refused = e.FieldMissing != 0 || e.BadSection != 0;
    LogOutcome outcome = LogOutcome::Logged;
    if (e.DupeFlag != 0)
        outcome = LogOutcome::Duplicate;
    else if (e.FieldMissing != 0)
        outcome = LogOutcome::FieldMissing;
    else if (e.BadSection != 0)
        outcome = LogOutcome::BadSection;
    if (refused && e.DupeFlag == 0 && openDuplicate != 0) {
        // What the row holds is the rest of the duplicate's exchange, and
        // this Enter its end: the duplicate's reason stands, and the row is
        // empty for the next station.
        dupes_.refuseRestOfDuplicate(openDuplicate);
        e.CKFocusSeen = 0;
    } else if (!refused && e.DupeFlag == 0) {
        if (!storeContact(x))
            return LogOutcome::NotStored; // the row keeps what was typed
        list_.ListContacts();
        platform::setBackColor(v_.lblDialog, kTeal);
        v_.lblDialog->setText(QStringLiteral(" "));
        if (const int section = tallySection(sectionTable(), x.sec))
            paintSectionLabel(v_, section);
        showTotals();
    }
    if (!refused)
        prepareNextEntry();

    platform::setBackColor(v_.lblDupe, buttonFace());
    v_.lblDupe->setText(QString());
    TimeStats(v_);
    bandState().RigFreq.clear();
    if (outcome == LogOutcome::Logged && afterLogged_)
        afterLogged_(contactLog().row(contactLog().QSOCount));
    // One paint of everything the contact changed, now that it is on the
    // disk and every label holds its final text. The keys typed behind the
    // Enter wait until the attempt has ended: run inside it, a call left
    // would pass for one of the attempt's own focus moves and go unchecked
    // for a duplicate, and a second Enter would start an attempt within this
    // one. A slow machine then handles them as an idle one does.
    platform::doEventsWithoutInput();
    return outcome;
}

void ContactLogger::mnuopen2()
{
    LogReadResult read = readLogFile(logFilePath());
    if (read.error == LogReadError::CutLastLine) {
        const QString notMended = setAsideCutLine(read);
        if (notMended.isEmpty()) {
            platform::prompts().messageBox(
                QStringLiteral("The last line of log.txt was cut short, as a power failure while a contact "
                               "is being written leaves it.  The contacts before it are loaded and logging "
                               "goes on.  The cut line was set aside in %1:\n\n%2\n\nlog.txt as it was is "
                               "kept in the BACKUP folder.")
                    .arg(kCutLinesFile, QString::fromLatin1(read.cutLine)),
                QStringLiteral("Log Mended"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            read.error = LogReadError::None;
        } else {
            read.why += QStringLiteral(", and it could not be set aside: ") + notMended;
        }
    }
    if (read.error != LogReadError::None) {
        // Where and what, so that the operator goes straight to the line.
        const QString where = read.line > 0
            ? QStringLiteral("Line %1 of log.txt: %2.").arg(read.line).arg(read.why)
            : QStringLiteral("log.txt: %1.").arg(read.why);
        platform::prompts().messageBox(
            QStringLiteral(
                "Error opening file.  This error is annoying but correctable.  In all likelihood, a "
                "character such as a quote got into your data or one of your entries has an invalid "
                "date/time format.  Close this program and open log.txt in the program's working "
                "directory with a text editor such as notepad.  Inspect the data and fix any errors "
                "you see (remove any extra quotes and make sure your date and time entries are "
                "valid).")
                + QStringLiteral("\n\n") + where,
            QStringLiteral("File Error"));
        platform::endProgram(1);
        return;
    }
    // A first start has no log yet: that is an empty log, and the file is
    // made now so that the operator finds it where the help says it is.
    if (!QFile::exists(logFilePath()))
        platform::appendAndSync(logFilePath(), QByteArray());

    ContactLog& log = contactLog();
    SectionTable& t = sectionTable();
    // The old rows go with `read`.
    log.rows.swap(read.rows);
    log.QSOCount = int32_t(log.rows.size() - 1);
    log.rowsChanged();

    t.SecWorked = 0;
    t.SecQSOs.fill(0);
    for (int row = 1; row <= log.QSOCount; ++row)
        (void)tallySection(t, log.row(row).LogSec);
    for (int i = 1; i <= t.SecCount; ++i)
        paintSectionLabel(v_, i);

    v_.lblTotSec->setText(u' ' + signedNumber(t.SecWorked));
    v_.lblTotScore->setText(u' ' + signedNumber(contestScore(t, log)));
    list_.ListContacts();
    v_.lblTotCon->setText(u' ' + signedNumber(log.QSOCount));
    if (log.QSOCount > 0)
        setNumCurCon(v_, signedNumber(nextSerial(log)));
    else
        setNumCurCon(v_, QStringLiteral("1"));
    v_.lblsectogo->setText(u' ' + signedNumber(t.SecCount - t.SecWorked));
    TimeStats(v_);
    // The count the run began with; the reloads of later edits and deletes
    // must not make the contacts logged since look like old ones.
    if (!log.loadedOnce) {
        log.QSOCountAtOpen = float(log.QSOCount);
        log.loadedOnce = true;
    }
}

} // namespace logbook
