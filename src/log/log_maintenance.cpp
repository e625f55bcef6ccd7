#include "log/log_maintenance.h"

#include "log/edit_contact_dialog.h"
#include "log/entry_row.h"
#include "log/log_file.h"
#include "log/logging.h"
#include "log/preferences_file.h"
#include "log/rates.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"
#include "start/data_folders.h"
#include "start/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <unistd.h>

namespace logbook {

namespace {

// The file dialogs offer log copies only.
const char* const kLogFilter = "Log Files (*.log)";

// Backup copies made within one minute before the names run out.
constexpr int kMostCopiesAMinute = 999;

bool ensureBackupFolder()
{
    const QString data = start::folders().DataDir;
    // Without a data folder the name would point at the root of the disk.
    if (data.isEmpty())
        return false;
    if (QFileInfo(backupFolder()).isDir())
        return true;
    return QDir(data).mkdir(QStringLiteral("BACKUP"));
}

// The log holds at least one contact when "log.txt" holds anything at all;
// the file is asked, not the log in memory, which is still empty when a new
// log is started at start-up instead of loading the old one.
bool logFileHoldsContacts()
{
    return QFileInfo(logFilePath()).size() > 0;
}

void tell(const QString& text, const char* title)
{
    platform::prompts().messageBox(text, QString::fromLatin1(title));
}

} // namespace

QString backupFolder()
{
    return start::folders().DataDir + QStringLiteral("/BACKUP");
}

QString defaultArchiveName()
{
    return start::CallForFileName(stationInfo().OwnCall)
        + platform::clock().localNow().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

bool RewriteLogFile()
{
    const ContactLog& log = contactLog();
    QByteArray bytes;
    for (int i = 1; i <= log.QSOCount; ++i)
        bytes += formatLogRecord(log.row(i));
    // A new file takes the old one's place only once it is complete, so a
    // full disk or a crash never leaves a log cut short.
    if (platform::writeFileAtomically(logFilePath(), bytes))
        return true;
    platform::reportUnwritten(QStringLiteral(
        "log.txt could not be written, so the change was not saved; log.txt holds the log as it "
        "was before. Check that the disk is not full and the file is not read-only."));
    return false;
}

std::optional<QString> backupLogFile()
{
    if (!ensureBackupFolder())
        return std::nullopt;
    const auto bytes = platform::readWholeFile(logFilePath());
    if (!bytes)
        return std::nullopt;
    // The copy is made whole under a name of its own first, so that no
    // half-written file ever carries a backup's name.
    QTemporaryFile copy(backupFolder() + QStringLiteral("/.log-copy-XXXXXX"));
    if (!copy.open() || copy.write(*bytes) != bytes->size() || !copy.flush() || ::fsync(copy.handle()) != 0)
        return std::nullopt;
    // Two copies in one minute (a restore, and another restore a few seconds
    // later) must not share a name: the later would replace the earlier, and
    // with it a log. A taken name gets "_2", "_3", ... before ".log"; the
    // rename never replaces a file, so a name taken meanwhile is passed by.
    const QString stem
        = backupFolder() + u'/' + platform::clock().localNow().toString(QStringLiteral("yyyyMMddHHmm"));
    for (int n = 1; n <= kMostCopiesAMinute; ++n) {
        const QString target
            = stem + (n == 1 ? QString() : u'_' + QString::number(n)) + QStringLiteral(".log");
        if (QFileInfo::exists(target))
            continue;
        if (copy.rename(target)) {
            copy.setAutoRemove(false);
            return target;
        }
    }
    return std::nullopt;
}

void Backup()
{
    const ContactLog& log = contactLog();
    // A log that has not grown or shrunk since it was opened is already in a
    // copy, or was never worth one.
    if (log.QSOCount < 1 || float(log.QSOCount) == log.QSOCountAtOpen)
        return;
    (void)backupLogFile();
}

LogMaintenance::LogMaintenance(MainView& view, ContactLogger& logger, RecentContacts& list)
    : v_(view)
    , logger_(logger)
    , list_(list)
{
}

std::optional<int> LogMaintenance::selected() const
{
    return selectedRec_ ? selectedRec_() : std::nullopt;
}

void LogMaintenance::reload()
{
    logger_.mnuopen2();
}

void LogMaintenance::deleteContact(std::optional<int> rec)
{
    ContactLog& log = contactLog();
    if (!rec || *rec < 1 || *rec > log.QSOCount) {
        hideEditAndDelete(v_);
        return;
    }
    const platform::MsgResult answer = platform::prompts().messageBox(
        QStringLiteral("Are you sure?"), QStringLiteral("Are you sure?"), platform::MsgButtons::YesNo);
    hideEditAndDelete(v_);
    if (answer != platform::MsgResult::Yes)
        return;
    // The later contacts move up one row and keep their serial numbers: the
    // next serial always comes from the last row, so a deleted last
    // contact's number is sent again.
    log.rows.erase(log.rows.begin() + *rec);
    --log.QSOCount;
    log.rowsChanged();
    (void)RewriteLogFile();
    // When the file could not be written the reload brings back the log as
    // it stands on the disk. The focus went to the entry row as the box
    // closed: the keys typed behind the answer are in it already.
    reload();
}

void LogMaintenance::editContact(std::optional<int> rec)
{
    if (!rec || *rec < 1 || *rec > contactLog().QSOCount) {
        hideEditAndDelete(v_);
        return;
    }
    {
        frmEditCon dialog(*rec, v_.window);
        dialog.exec();
        // The dialog is hidden by now; the delete asks its own question.
        if (dialog.outcome() == frmEditCon::Outcome::DeleteDupe)
            deleteContact(*rec);
    }
    list_.ListContacts();
    hideEditAndDelete(v_);
    (void)RewriteLogFile();
    // The focus went to the entry row as the dialog closed, and the keys
    // typed behind its Done are in it already.
    reload();
}

void LogMaintenance::mnuNew_Click()
{
    NewLog();
    TimeStats(v_);
}

void LogMaintenance::NewLog()
{
    const QString answer = platform::prompts().inputBox(
        QStringLiteral(
            "Are you sure that you want to start a new log file?  This function will ERASE the "
            "existing log file!\r\n\r\nTo verify that you want to start a new log file, please type: "
            "YES"),
        QStringLiteral("WARNING - Your existing log file will be ERASED!"), QString());
    // Letter case does not count; blanks do.
    if (answer.toUpper() == QLatin1String("YES")) {
        if (logFileHoldsContacts() && !backupLogFile()) {
            platform::reportUnwritten(QStringLiteral(
                "The log could not be copied to the BACKUP folder, so it was not erased.  Check "
                "that the folder \"%1\" can be written.")
                                          .arg(QDir::toNativeSeparators(backupFolder())));
        } else if (!platform::writeFileAtomically(logFilePath(), QByteArray())) {
            platform::reportUnwritten(
                QStringLiteral("log.txt could not be emptied, so no new log was started."));
        } else {
            contactLog().QSOCount = 0;
            contactLog().rowsChanged();
            // The run goes on with another log: the backup at close compares
            // with what this one began with, nothing. Compared with the old
            // log's count, a new log that reaches it would get no copy.
            contactLog().loadedOnce = false;
            opTimeState().OpTimeSaved = 0;
            opTimeState().OpTimeTotal = 0;
            (void)platform::writeFileAtomically(start::workFile(QStringLiteral("nsonoff.txt")), QByteArray());
            (void)SavePrefReporting(QStringLiteral("operating time of the new log"));
        }
    }
    reload();
}

void LogMaintenance::mnuArchive_Click()
{
    platform::prompts().messageBox(
        QStringLiteral(
            "This function is used to create a permanent copy of your currently open log file.  To "
            "open your log file at a later date, click File > Restore from Archive or Backup."),
        QStringLiteral("Archive Information"));
    const QString target = platform::prompts().saveFileName(
        QString(), backupFolder(), defaultArchiveName(), QString::fromLatin1(kLogFilter));
    if (target.isEmpty())
        return;
    const auto bytes = platform::readWholeFile(logFilePath());
    if (!bytes || !platform::writeFileAtomically(target, *bytes)) {
        platform::reportUnwritten(
            QStringLiteral("The log could not be copied to \"%1\", so no archive was made.")
                .arg(QDir::toNativeSeparators(target)));
    }
}

void LogMaintenance::mnuRestore_Click()
{
    platform::prompts().messageBox(
        QStringLiteral(
            "This action will open an archived log or backup file and creates a working file called "
            "log.txt.  If you make any changes to your archived data that you would like to "
            "permanently save, before you click File > New to start a new contest, be sure to click "
            "File > Archive to save your changes."),
        QStringLiteral("Opening Archived Data Information"));
    if (contactLog().QSOCount > 0) {
        const platform::MsgResult answer = platform::prompts().messageBox(
            QStringLiteral("Are you sure that you want to open an archived log?  This action will clear and "
                           "replace existing QSO data."),
            QStringLiteral("Are your sure?"), platform::MsgButtons::YesNo);
        if (answer != platform::MsgResult::Yes)
            return;
    }
    const QString chosen
        = platform::prompts().openFileName(QString(), backupFolder(), QString::fromLatin1(kLogFilter));
    if (chosen.isEmpty())
        return;

    // The file must load as a log before it replaces one: a file that does
    // not would end the program at the reload.
    const auto bytes = QFileInfo(chosen).isFile() ? platform::readWholeFile(chosen) : std::nullopt;
    if (!bytes || readLogFile(chosen).error != LogReadError::None) {
        tell(QStringLiteral(
                 "\"%1\" is not a log file that can be opened, so it was not restored.  Your current "
                 "log has not been changed.")
                 .arg(QDir::toNativeSeparators(chosen)),
            "Not a Log File");
        return;
    }
    if (logFileHoldsContacts() && !backupLogFile()) {
        platform::reportUnwritten(QStringLiteral(
            "Your current log could not be copied to the BACKUP folder, so it was not replaced.  "
            "Check that the folder \"%1\" can be written.")
                                      .arg(QDir::toNativeSeparators(backupFolder())));
        return;
    }
    if (!platform::writeFileAtomically(logFilePath(), *bytes)) {
        platform::reportUnwritten(QStringLiteral(
            "log.txt could not be written, so the log was not restored.  Your current log has not "
            "been changed."));
        return;
    }
    // The restored file is a copy already; the backup at close is owed only
    // once the log differs from it, whatever the replaced log held.
    contactLog().loadedOnce = false;
    reload();
}

} // namespace logbook
