// Deleting contacts, starting a new log, the backup copies, archiving and
// restoring, through the real main window and real files.

#include "log/log_maintenance.h"
#include "log/preferences_file.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "start/folders.h"
#include "support/key_typing.h"
#include "support/log_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace logbook;
using testing::PromptRecord;

namespace {

// Every file written from here on fails beyond `bytes`, as on a full disk
// (permissions would not stop a test run as root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignoring SIGXFSZ makes a write beyond the limit fail with an error. Otherwise the
        // signal's default action would end the whole test process.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered and the hard maximum is kept. This lets the destructor
        // raise the soft limit back, which would not be possible if the hard limit had been
        // lowered too.
        const rlimit limited {bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Put the object in a scope around just the call under test. The saved limit comes back at
    // scope end, so later readFile calls and prompts are not affected.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    // The limit that was in force before construction, filled in by getrlimit.
    rlimit old_ {};
};

// Splits a log into whole records that each keep their CR LF, so removing an element and joining
// gives the expected file bytes. For example, "a\r\nb\r\n" splits into "a\r", "b\r" and "", the
// empty tail is dropped, and "\n" is added back to each. An empty log gives an empty list.
QList<QByteArray> linesOf(const QByteArray& log)
{
    QList<QByteArray> lines = log.split('\n');
    lines.removeLast(); // after the last CR LF
    for (QByteArray& l : lines)
        l += '\n';
    return lines;
}

// Compared word for word with the input box text. Any change to the wording must be made here too,
// including the CR LF pairs.
const char* kNewLogPrompt
    = "Are you sure that you want to start a new log file?  This function will ERASE the "
      "existing log file!\r\n\r\nTo verify that you want to start a new log file, please "
      "type: YES";
const char* kArchiveInfo
    = "This function is used to create a permanent copy of your currently open log file.  To "
      "open your log file at a later date, click File > Restore from Archive or Backup.";
const char* kRestoreInfo
    = "This action will open an archived log or backup file and creates a working file "
      "called log.txt.  If you make any changes to your archived data that you would like "
      "to permanently save, before you click File > New to start a new contest, be sure to "
      "click File > Archive to save your changes.";
// The question shown only when the open log has contacts. A restore over an empty log skips it.
const char* kRestoreQuestion
    = "Are you sure that you want to open an archived log?  This action will clear and "
      "replace existing QSO data.";

} // namespace

// Each slot gets a fresh fixture and main window from init and loses them in cleanup. The fixture
// records every prompt and answers it from the queued answers; an empty input or file queue means
// Cancel.
class TestLogMaintenance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void deleteKeepsSerials_data();
    void deleteKeepsSerials();
    void deleteRefusedOrWithoutRow();
    void deleteInAFullLog();
    void failedRewriteKeepsTheFile();

    void newLog_data();
    void newLog();
    void newLogBacksUpBeforeAnyLoad();
    void newLogKeepsTheLogWhenNoCopyCanBeMade();

    void backupOnlyWhenTheCountChanged();
    void backupAtCloseComparesWithTheLogNowOpen_data();
    void backupAtCloseComparesWithTheLogNowOpen();

    void archiveProposesCallAndDate_data();
    void archiveProposesCallAndDate();
    void archiveCopiesTheLog();

    void restoreReplacesAndBacksUp();
    void restoreRefusesWhatIsNotALog_data();
    void restoreRefusesWhatIsNotALog();
    void restoreAsksOnlyWithContacts();
    void restoresInOneMinuteKeepEverySafetyCopy();

    void writeFailuresGetTheSharedReport_data();
    void writeFailuresGetTheSharedReport();

private:
    // Writes log.txt and opens it through the window's own open command. The check that the
    // program did not end catches a load that takes the fatal path.
    void load(const QByteArray& log);
    // Names only, sorted by name. A BACKUP folder that does not exist yields an empty list rather
    // than an error.
    QStringList backups() const;
    QLabel* label(const QString& name) { return form->control<QLabel>(name); }
    QPushButton* button(const QString& name) { return form->control<QPushButton>(name); }
    // Finds the action by object name and triggers it, so it goes through the same slot as a
    // user's menu click.
    void trigger(const char* menu) { form->menuItem(QString::fromLatin1(menu))->trigger(); }

    // Both objects are created in init and deleted in cleanup for every test function.
    testing::LogFixture* fx = nullptr;
    mainwin::Form1* form = nullptr;
};

// The data folder sits inside the fixture's directory, so every backup and archive lands there.
// Waiting for the window to become active is needed because later checks look at focus and type
// keys into it.
void TestLogMaintenance::init()
{
    fx = new testing::LogFixture;
    QVERIFY(QDir(fx->dir.path()).mkdir("data"));
    start::folders().DataDir = fx->path("data");
    form = new mainwin::Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestLogMaintenance::cleanup()
{
    // The window goes first, then the fixture it was set up against: the reverse of creation
    // order.
    delete form;
    delete fx;
}

void TestLogMaintenance::load(const QByteArray& log)
{
    fx->writeFile("log.txt", log);
    form->mnuopen2();
    QCOMPARE(fx->endProgramCalls, 0);
}

QStringList TestLogMaintenance::backups() const
{
    return QDir(fx->path("data/BACKUP")).entryList(QDir::Files, QDir::Name);
}

// rec is the 1-based row to delete from a 10-contact log. Deleting the first or a middle contact
// keeps the next serial at 11 and leaves a gap. Deleting the last one, 10, brings its serial back
// as the next to send.
void TestLogMaintenance::deleteKeepsSerials_data()
{
    QTest::addColumn<int>("rec");
    QTest::addColumn<QString>("nextSerial");
    QTest::newRow("a middle contact leaves a gap") << 3 << " 11";
    QTest::newRow("the first contact") << 1 << " 11";
    QTest::newRow("the last contact's serial is sent again") << 10 << " 10";
}

void TestLogMaintenance::deleteKeepsSerials()
{
    QFETCH(int, rec);
    QFETCH(QString, nextSerial);
    const QByteArray log = testing::makeLog(10);
    load(log);
    // Replaces the grid's selection with a fixed row. The buttons are shown by hand, as a row
    // selection would show them.
    form->logMaintenance().setSelectedRec([rec] { return rec; });
    button("cmdEdit")->show();
    button("cmdDelete")->show();
    // One Yes answers the single confirmation box.
    fx->prompts.messageAnswers << platform::MsgResult::Yes;

    button("cmdDelete")->click();

    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].text, QString("Are you sure?"));
    QCOMPARE(fx->prompts.records[0].title, QString("Are you sure?"));
    QCOMPARE(fx->prompts.records[0].buttons, platform::MsgButtons::YesNo);
    QList<QByteArray> expected = linesOf(log);
    // rec is 1-based and the list is 0-based, so rec 3 removes index 2, the third record.
    expected.removeAt(rec - 1);
    QCOMPARE(fx->readFile("log.txt"), expected.join());
    QCOMPARE(contactLog().QSOCount, 9);
    QCOMPARE(label("lblTotCon")->text(), QString("  9"));
    QCOMPARE(label("lblNumCurCon")->text(), nextSerial);
    QVERIFY(button("cmdEdit")->isHidden());
    QVERIFY(button("cmdDelete")->isHidden());
    // After the delete, focus returns to the number field so logging can go on at once.
    QCOMPARE(QApplication::focusWidget(), form->control<QLineEdit>("txtNum"));
}

// Writing "stale" into the total label shows whether a reload happened, since a reload rewrites
// it.
void TestLogMaintenance::deleteRefusedOrWithoutRow()
{
    const QByteArray log = testing::makeLog(10);
    load(log);
    label("lblTotCon")->setText("stale");

    // No: nothing changes, nothing is reloaded, the buttons go.
    form->logMaintenance().setSelectedRec([] { return 4; });
    button("cmdDelete")->show();
    fx->prompts.messageAnswers << platform::MsgResult::No;
    button("cmdDelete")->click();
    QCOMPARE(fx->prompts.records.size(), 1);
    QVERIFY(button("cmdDelete")->isHidden());
    QCOMPARE(fx->readFile("log.txt"), log);
    QCOMPARE(contactLog().QSOCount, 10);
    QCOMPARE(label("lblTotCon")->text(), QString("stale"));

    // No row selected: the buttons are only hidden, whichever is pressed.
    form->logMaintenance().setSelectedRec([] { return std::nullopt; });
    // Both buttons are shown again before each click, because the previous click hid them.
    for (const char* name : {"cmdDelete", "cmdEdit"}) {
        button("cmdEdit")->show();
        button("cmdDelete")->show();
        button(name)->click();
        QVERIFY(button("cmdEdit")->isHidden());
        QVERIFY(button("cmdDelete")->isHidden());
    }
    // Still only the earlier confirmation: with no row selected, no question is asked.
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->readFile("log.txt"), log);
}

void TestLogMaintenance::deleteInAFullLog()
{
    // A log at the maximum size. The last contact is deleted directly, without the button.
    const QByteArray log = testing::makeLog(kMaxContacts);
    load(log);
    fx->prompts.messageAnswers << platform::MsgResult::Yes;
    form->logMaintenance().deleteContact(kMaxContacts);
    QCOMPARE(contactLog().QSOCount, kMaxContacts - 1);
    // As with deleting contact 10 of 10, the serial of the deleted last contact becomes the next
    // one.
    QCOMPARE(label("lblNumCurCon")->text(), QString(" %1").arg(kMaxContacts));
    QList<QByteArray> expected = linesOf(log);
    expected.removeLast();
    QCOMPARE(fx->readFile("log.txt"), expected.join());
}

// A 100-byte file limit makes the rewrite fail after the Yes. The records are the confirmation and
// then the write error.
void TestLogMaintenance::failedRewriteKeepsTheFile()
{
    const QByteArray log = testing::makeLog(10);
    load(log);
    fx->prompts.messageAnswers << platform::MsgResult::Yes;
    {
        FileSizeLimit full(100);
        form->logMaintenance().deleteContact(3);
    }
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->prompts.records[1].title, QString("Unable to write file."));
    QCOMPARE(fx->readFile("log.txt"), log);
    // Only files are listed, so the data folder is left out. Anything besides log.txt would be a
    // leftover from the failed rewrite.
    QCOMPARE(QDir(fx->dir.path()).entryList(QDir::Files), QStringList {"log.txt"}); // no stray new file
    // The reload shows what the disk holds.
    QCOMPARE(contactLog().QSOCount, 10);
    // Row 3, the contact the delete aimed at, is still there after the reload.
    QCOMPARE(contactLog().row(3).LogCall, QString("W2ZZ"));
    QCOMPARE(fx->endProgramCalls, 0);
}

// The answer is compared without regard to case but without trimming, so a blank on either side
// refuses. An empty answer and Cancel refuse as well.
void TestLogMaintenance::newLog_data()
{
    QTest::addColumn<QStringList>("answers"); // none queued: Cancel
    QTest::addColumn<bool>("erased");
    QTest::newRow("YES") << QStringList {"YES"} << true;
    QTest::newRow("yes in lower case") << QStringList {"yes"} << true;
    QTest::newRow("a blank before YES") << QStringList {" YES"} << false;
    QTest::newRow("YES and a blank") << QStringList {"YES "} << false;
    QTest::newRow("empty") << QStringList {""} << false;
    QTest::newRow("Cancel") << QStringList {} << false;
}

void TestLogMaintenance::newLog()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, erased);
    const QByteArray log = testing::makeLog(10);
    load(log);
    // A non-empty time file, so that its erasure to nothing can be seen.
    fx->writeFile("nsonoff.txt", "1,\"2012/11/03\",\"20:00:00\",\"00:00:00\"\r\n");
    // Non-zero operating times, so that their reset to zero can be seen.
    opTimeState().OpTimeSaved = 3600;
    opTimeState().OpTimeTotal = 3700;
    label("lblTotCon")->setText("stale");
    fx->prompts.inputAnswers.append(answers);

    trigger("mnuNew");

    QCOMPARE(fx->prompts.records.size(), 1);
    const PromptRecord& box = fx->prompts.records[0];
    QCOMPARE(box.kind, PromptRecord::Input);
    QCOMPARE(box.title, QString("WARNING - Your existing log file will be ERASED!"));
    QCOMPARE(box.text, QString(kNewLogPrompt));
    QCOMPARE(box.defaultText, QString());
    // Reloaded in every case.
    QCOMPARE(label("lblTotCon")->text(), erased ? QString("  0") : QString("  10"));
    if (erased) {
        // The log had not changed since it was opened, and is copied all the same.
        QCOMPARE(backups(), QStringList {"201211032030.log"});
        QCOMPARE(fx->readFile("data/BACKUP/201211032030.log"), log);
        QCOMPARE(fx->readFile("log.txt"), QByteArray());
        QCOMPARE(fx->readFile("nsonoff.txt"), QByteArray());
        QCOMPARE(contactLog().QSOCount, 0);
        QCOMPARE(opTimeState().OpTimeSaved, 0.0f);
        QCOMPARE(opTimeState().OpTimeTotal, 0.0f);
        QCOMPARE(fx->readFile("nspref.txt"), preferencesFileBytes()); // the zero time is stored
        QCOMPARE(label("lblNumCurCon")->text(), QString("1"));
    } else {
        QVERIFY(backups().isEmpty());
        QCOMPARE(fx->readFile("log.txt"), log);
        QVERIFY(!fx->readFile("nsonoff.txt").isEmpty());
        QCOMPARE(contactLog().QSOCount, 10);
        QCOMPARE(opTimeState().OpTimeSaved, 3600.0f);
        // A refusal writes no preferences file at all.
        QVERIFY(!QFileInfo::exists(fx->path("nspref.txt")));
    }
}

void TestLogMaintenance::newLogBacksUpBeforeAnyLoad()
{
    // Declining the old log at start-up starts a new one before anything was
    // loaded: the old contacts are copied even so. An empty log is not.
    const QByteArray log = testing::makeLog(3);
    fx->writeFile("log.txt", log);
    fx->prompts.inputAnswers << "yes";
    // Called directly, after writing log.txt but without loading it.
    form->logMaintenance().NewLog();
    QCOMPARE(backups(), QStringList {"201211032030.log"});
    QCOMPARE(fx->readFile("data/BACKUP/201211032030.log"), log);
    QCOMPARE(fx->readFile("log.txt"), QByteArray());

    // 120 s later a fresh minute's name would be free, yet the count stays 1 because the now empty
    // log is not copied.
    fx->clock.advance(120);
    fx->prompts.inputAnswers << "yes";
    form->logMaintenance().NewLog();
    QCOMPARE(backups().size(), 1);
}

// DataDir points at a regular file, so a BACKUP folder cannot be created under it. Because the
// copy comes before the erase, log.txt and the 10 contacts must survive. The records are the input
// box and then the write error.
void TestLogMaintenance::newLogKeepsTheLogWhenNoCopyCanBeMade()
{
    const QByteArray log = testing::makeLog(10);
    load(log);
    // A file where the data folder should be: no BACKUP folder can be made.
    fx->writeFile("notafolder", "x");
    start::folders().DataDir = fx->path("notafolder");
    fx->prompts.inputAnswers << "YES";
    form->logMaintenance().NewLog();
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->prompts.records[1].title, QString("Unable to write file."));
    QCOMPARE(fx->readFile("log.txt"), log);
    QCOMPARE(contactLog().QSOCount, 10);
}

// Backup copies only when the contact count differs from the count at the run's first load, 10
// here, and the log is not empty. The name comes from the fixture clock's minute, and a taken name
// gets a _2 suffix.
void TestLogMaintenance::backupOnlyWhenTheCountChanged()
{
    // The count the run began with: nothing.
    load(testing::makeLog(10));
    Backup();
    QVERIFY(!QFileInfo::exists(fx->path("data/BACKUP")));

    // Empty log: nothing.
    load(QByteArray());
    Backup();
    QVERIFY(!QFileInfo::exists(fx->path("data/BACKUP")));

    // Grown since: a copy, in a BACKUP folder made for it.
    load(testing::makeLog(12));
    Backup();
    QCOMPARE(backups(), QStringList {"201211032030.log"});
    QCOMPARE(fx->readFile("data/BACKUP/201211032030.log"), testing::makeLog(12));

    // Again within the minute: a copy of its own beside the earlier one,
    // which stays as it was.
    fx->clock.advance(30);
    // 30 s after the first copy is still the same minute, so 13 contacts go to the _2 name.
    load(testing::makeLog(13));
    Backup();
    QCOMPARE(backups(), (QStringList {"201211032030.log", "201211032030_2.log"}));
    QCOMPARE(fx->readFile("data/BACKUP/201211032030.log"), testing::makeLog(12));
    QCOMPARE(fx->readFile("data/BACKUP/201211032030_2.log"), testing::makeLog(13));

    // The next minute: the plain name again.
    fx->clock.advance(30);
    // Another 30 s, 60 in all, crosses into the next minute. Since 13 still differs from 10, a
    // copy is made under the plain name 201211032031.log.
    Backup();
    QCOMPARE(backups(), (QStringList {"201211032030.log", "201211032030_2.log", "201211032031.log"}));
}

// In all three rows the log open at close holds 2 or 3 contacts, which the copy made by the
// command does not hold. Only the last row's log is an unchanged restored file.
void TestLogMaintenance::backupAtCloseComparesWithTheLogNowOpen_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("restored"); // contacts of the archive restored
    QTest::addColumn<int>("logged"); // contacts typed after the command
    QTest::addColumn<bool>("copyAtClose");
    // The run opened 2 contacts; the log in use at close holds 2 again, but
    // other ones that no copy holds.
    QTest::newRow("new log, as many contacts logged as the run opened") << "new" << 0 << 2 << true;
    QTest::newRow("restore, grown back to the count the run opened") << "restore" << 1 << 1 << true;
    // The restored file is itself the copy of a log left as it was.
    QTest::newRow("restore, nothing logged since") << "restore" << 3 << 0 << false;
}

void TestLogMaintenance::backupAtCloseComparesWithTheLogNowOpen()
{
    QFETCH(QString, command);
    QFETCH(int, restored);
    QFETCH(int, logged);
    QFETCH(bool, copyAtClose);
    load(testing::makeLog(2));
    if (command == "new") {
        fx->prompts.inputAnswers << "YES";
        trigger("mnuNew");
    } else {
        // The archive is built with other contacts than the 2-contact log the run opened.
        fx->writeFile("archive.log", testing::makeLog(restored, {"MDC"}, 50));
        // OK answers the restore notice and Yes its question. The file queue then picks the
        // archive.
        fx->prompts.messageAnswers << platform::MsgResult::OK << platform::MsgResult::Yes;
        fx->prompts.fileAnswers << fx->path("archive.log");
        trigger("mnuRestore");
    }
    // The copy of the log that the command replaced.
    QCOMPARE(backups(), QStringList {"201211032030.log"});

    QVERIFY(testing::showWithFocusIn(form, form->control<QLineEdit>("txtNum")));
    const QStringList calls = {"k1abc", "w3xyz"};
    // Each typed line ends with Enter and logs one contact; the count check confirms how many were
    // logged.
    for (int i = 0; i < logged; ++i)
        testing::typeKeys(form->windowHandle(), QString("%1 a %2 85 ct{Enter}").arg(i + 7).arg(calls[i]));
    QCOMPARE(contactLog().QSOCount, restored + logged);

    // 60 s later, a copy made at close gets the next minute's plain name rather than a suffix.
    fx->clock.advance(60);
    // Closing the window runs the backup at close that this test checks.
    QVERIFY(form->close());
    QStringList expected {"201211032030.log"};
    if (copyAtClose)
        expected << "201211032031.log";
    QCOMPARE(backups(), expected);
    if (copyAtClose)
        QCOMPARE(fx->readFile("data/BACKUP/201211032031.log"), fx->readFile("log.txt"));
}

// The proposed name is the own call up to any '/' followed by the date, so "KH6/K1ABC" gives
// "KH6". An empty call gives the "YourCall" name, and so does a lower-case one.
void TestLogMaintenance::archiveProposesCallAndDate_data()
{
    QTest::addColumn<QString>("ownCall");
    QTest::addColumn<QString>("name");
    QTest::newRow("call") << "K1ABC"
                          << "K1ABC2012-11-03.log";
    QTest::newRow("portable call cut at the /") << "KH6/K1ABC"
                                                << "KH62012-11-03.log";
    QTest::newRow("no call") << ""
                             << "YourCall2012-11-03.log";
    QTest::newRow("lower-case call") << "k1abc"
                                     << "YourCall2012-11-03.log";
}

void TestLogMaintenance::archiveProposesCallAndDate()
{
    QFETCH(QString, ownCall);
    QFETCH(QString, name);
    load(testing::makeLog(2));
    stationInfo().OwnCall = ownCall;
    // No file answer is queued, so the save dialog is cancelled after the notice. The save
    // dialog's text holds the folder it opens in.
    trigger("mnuArchive"); // cancelled

    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->prompts.records[0].kind, PromptRecord::Message);
    QCOMPARE(fx->prompts.records[0].title, QString("Archive Information"));
    QCOMPARE(fx->prompts.records[0].text, QString(kArchiveInfo));
    QCOMPARE(fx->prompts.records[1].kind, PromptRecord::SaveFile);
    QCOMPARE(fx->prompts.records[1].text, fx->path("data/BACKUP")); // the folder it opens in
    QCOMPARE(fx->prompts.records[1].defaultText, name);
    QVERIFY(!QFileInfo::exists(fx->path("data/BACKUP/" + name)));
}

void TestLogMaintenance::archiveCopiesTheLog()
{
    const QByteArray log = testing::makeLog(10);
    load(log);
    // The BACKUP folder is made beforehand so the chosen target's folder exists.
    QVERIFY(QDir(fx->path("data")).mkdir("BACKUP"));
    const QString target = fx->path("data/BACKUP/contest.log");
    fx->prompts.fileAnswers << target;
    trigger("mnuArchive");
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->readFile("data/BACKUP/contest.log"), log);
    QCOMPARE(fx->readFile("log.txt"), log);

    // A copy that cannot be written is reported, not passed over.
    fx->prompts.records.clear();
    fx->prompts.fileAnswers << fx->path("data/BACKUP/second.log");
    {
        FileSizeLimit full(100);
        trigger("mnuArchive");
    }
    // Three records: the notice, the save dialog, then the write error. No partial second.log
    // remains.
    QCOMPARE(fx->prompts.records.size(), 3);
    QCOMPARE(fx->prompts.records[2].title, QString("Unable to write file."));
    QVERIFY(!QFileInfo::exists(fx->path("data/BACKUP/second.log")));
}

void TestLogMaintenance::restoreReplacesAndBacksUp()
{
    const QByteArray current = testing::makeLog(10);
    load(current);
    QVERIFY(QDir(fx->path("data")).mkdir("BACKUP"));
    const QByteArray archive = testing::makeLog(4, {"MDC"}, 50);
    // The archive sits in BACKUP beside where the copy of the current log will go.
    fx->writeFile("data/BACKUP/K1ABC2012-11-01.log", archive);
    fx->prompts.messageAnswers << platform::MsgResult::OK << platform::MsgResult::Yes;
    fx->prompts.fileAnswers << fx->path("data/BACKUP/K1ABC2012-11-01.log");

    trigger("mnuRestore");

    QCOMPARE(fx->prompts.records.size(), 3);
    QCOMPARE(fx->prompts.records[0].title, QString("Opening Archived Data Information"));
    QCOMPARE(fx->prompts.records[0].text, QString(kRestoreInfo));
    QCOMPARE(fx->prompts.records[1].title, QString("Are your sure?"));
    QCOMPARE(fx->prompts.records[1].text, QString(kRestoreQuestion));
    QCOMPARE(fx->prompts.records[1].buttons, platform::MsgButtons::YesNo);
    QCOMPARE(fx->prompts.records[2].kind, PromptRecord::OpenFile);
    QCOMPARE(fx->prompts.records[2].defaultText, fx->path("data/BACKUP"));

    QCOMPARE(fx->readFile("log.txt"), archive);
    QCOMPARE(contactLog().QSOCount, 4);
    // The next serial comes from the restored records, 54, not from their count of 4.
    QCOMPARE(label("lblNumCurCon")->text(), QString(" 54"));
    // The log it replaced is kept.
    QCOMPARE(backups(), (QStringList {"201211032030.log", "K1ABC2012-11-01.log"}));
    QCOMPARE(fx->readFile("data/BACKUP/201211032030.log"), current);
    QCOMPARE(fx->endProgramCalls, 0);
}

void TestLogMaintenance::restoreRefusesWhatIsNotALog_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("Dear diary,\r\nno contacts today.\r\n");
    QByteArray cut = testing::makeLog(3);
    // Cutting off the last 10 bytes leaves the final record incomplete.
    cut.chop(10);
    QTest::newRow("record cut short") << cut;
    QTest::newRow("too many records") << testing::makeLog(kMaxContacts + 1);
    // An empty entry means chosen.log is never written, so the chosen path does not exist.
    QTest::newRow("missing file") << QByteArray();
}

void TestLogMaintenance::restoreRefusesWhatIsNotALog()
{
    QFETCH(QByteArray, bytes);
    const QByteArray current = testing::makeLog(10);
    load(current);
    const QString chosen = fx->path("chosen.log");
    if (!bytes.isEmpty())
        fx->writeFile("chosen.log", bytes);
    fx->prompts.messageAnswers << platform::MsgResult::OK << platform::MsgResult::Yes;
    fx->prompts.fileAnswers << chosen;

    form->logMaintenance().mnuRestore_Click();

    // Four records: the notice, the question, the open dialog and the refusal naming the path.
    // Because no backup exists, the check must run before the current log is copied.
    QCOMPARE(fx->prompts.records.size(), 4);
    QCOMPARE(fx->prompts.records[3].title, QString("Not a Log File"));
    QVERIFY(fx->prompts.records[3].text.contains(chosen));
    QCOMPARE(fx->readFile("log.txt"), current);
    QCOMPARE(contactLog().QSOCount, 10);
    QVERIFY(backups().isEmpty());
    QCOMPARE(fx->endProgramCalls, 0);
}

void TestLogMaintenance::restoreAsksOnlyWithContacts()
{
    const QByteArray archive = testing::makeLog(5);
    fx->writeFile("old.log", archive);

    // No to the question: no dialog, nothing changes.
    const QByteArray current = testing::makeLog(10);
    load(current);
    // OK to the notice and No to the question. The queued file answer is never used, since no
    // dialog opens.
    fx->prompts.messageAnswers << platform::MsgResult::OK << platform::MsgResult::No;
    fx->prompts.fileAnswers << fx->path("old.log");
    trigger("mnuRestore");
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->readFile("log.txt"), current);

    // Cancel in the dialog: nothing changes either.
    fx->prompts.records.clear();
    // With no file answer queued, the open dialog is cancelled after the notice and the Yes.
    fx->prompts.fileAnswers.clear();
    fx->prompts.messageAnswers << platform::MsgResult::OK << platform::MsgResult::Yes;
    trigger("mnuRestore");
    QCOMPARE(fx->prompts.records.size(), 3);
    QCOMPARE(fx->readFile("log.txt"), current);
    QVERIFY(backups().isEmpty());

    // An empty log is replaced without a question, and needs no copy.
    load(QByteArray());
    fx->prompts.records.clear();
    fx->prompts.fileAnswers << fx->path("old.log");
    trigger("mnuRestore");
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->prompts.records[1].kind, PromptRecord::OpenFile);
    QCOMPARE(fx->readFile("log.txt"), archive);
    QCOMPARE(contactLog().QSOCount, 5);
    QVERIFY(backups().isEmpty());
}

// The first restore, in minute 2030, finds the plain name taken by the file being restored, so the
// 10-contact log goes to _2. The second restore, 12 s later in the same minute, puts the then open
// copy of the earlier log in _3.
void TestLogMaintenance::restoresInOneMinuteKeepEverySafetyCopy()
{
    // A restore, and another 12 s later: each keeps a copy of the log it
    // replaced, and neither copy lands on a file already there (not even on
    // the backup being restored).
    const QByteArray current = testing::makeLog(10);
    load(current);
    QVERIFY(QDir(fx->path("data")).mkdir("BACKUP"));
    const QByteArray earlier = testing::makeLog(6);
    const QByteArray other = testing::makeLog(4, {"MDC"});
    fx->writeFile("data/BACKUP/201211032030.log", earlier);
    fx->writeFile("other.log", other);

    fx->prompts.messageAnswers << platform::MsgResult::OK << platform::MsgResult::Yes;
    fx->prompts.fileAnswers << fx->path("data/BACKUP/201211032030.log");
    trigger("mnuRestore");
    QCOMPARE(fx->readFile("log.txt"), earlier);

    fx->clock.advance(12);
    fx->prompts.messageAnswers << platform::MsgResult::OK << platform::MsgResult::Yes;
    fx->prompts.fileAnswers << fx->path("other.log");
    trigger("mnuRestore");
    QCOMPARE(fx->readFile("log.txt"), other);

    QCOMPARE(backups(), (QStringList {"201211032030.log", "201211032030_2.log", "201211032030_3.log"}));
    QCOMPARE(fx->readFile("data/BACKUP/201211032030.log"), earlier);
    QCOMPARE(fx->readFile("data/BACKUP/201211032030_2.log"), current);
    QCOMPARE(fx->readFile("data/BACKUP/201211032030_3.log"), earlier);
    // No half-made copy is left behind.
    QCOMPARE(QDir(fx->path("data/BACKUP")).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Every maintenance command that writes must end with the same error box. The row restoring over
// an empty log has 0 contacts, so its failure is in writing log.txt itself, since no copy or
// question comes first.
void TestLogMaintenance::writeFailuresGetTheSharedReport_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failure"); // "full": a full disk; "nobackup": no BACKUP folder can be made
    QTest::addColumn<int>("contacts");
    QTest::newRow("delete: the rewrite") << "delete"
                                         << "full" << 10;
    QTest::newRow("new log: the copy first") << "new"
                                             << "nobackup" << 10;
    QTest::newRow("archive: the copy") << "archive"
                                       << "full" << 10;
    QTest::newRow("restore: the copy first") << "restore"
                                             << "nobackup" << 10;
    QTest::newRow("restore: log.txt") << "restore"
                                      << "full" << 0;
}

void TestLogMaintenance::writeFailuresGetTheSharedReport()
{
    QFETCH(QString, command);
    QFETCH(QString, failure);
    QFETCH(int, contacts);
    const QByteArray log = testing::makeLog(contacts);
    load(log);
    fx->writeFile("old.log", testing::makeLog(5));
    if (failure == "nobackup") {
        // Points DataDir at a regular file so that no BACKUP folder can be created.
        fx->writeFile("notafolder", "x");
        start::folders().DataDir = fx->path("notafolder");
    }
    if (command == "restore") // its notice first, then its question
        fx->prompts.messageAnswers << platform::MsgResult::OK;
    // Every kind of answer is queued so whichever prompts a command shows are answered. Yes
    // confirms a delete or a restore, and "YES" confirms a new log.
    fx->prompts.messageAnswers << platform::MsgResult::Yes;
    fx->prompts.inputAnswers << "YES";
    // The archive writes to copy.log. Restore opens old.log, and delete and new log ignore the
    // file answer.
    fx->prompts.fileAnswers << (command == "archive" ? fx->path("copy.log") : fx->path("old.log"));
    {
        // The limit is applied only for "full" and is lifted when the scope ends, before the
        // checks read the files.
        std::optional<FileSizeLimit> full;
        if (failure == "full")
            full.emplace(100);
        if (command == "delete")
            form->logMaintenance().deleteContact(3);
        else if (command == "new")
            form->logMaintenance().NewLog();
        else if (command == "archive")
            form->logMaintenance().mnuArchive_Click();
        else
            form->logMaintenance().mnuRestore_Click();
    }
    QVERIFY(!fx->prompts.records.isEmpty());
    const PromptRecord& report = fx->prompts.records.last();
    QCOMPARE(report.title, QString("Unable to write file."));
    // The shared report has an exclamation icon and only an OK button.
    QCOMPARE(report.icon, platform::MsgIcon::Exclamation);
    QCOMPARE(report.buttons, platform::MsgButtons::OK);
    // In every row the open log and its count are left as they were before the command.
    QCOMPARE(fx->readFile("log.txt"), log);
    QCOMPARE(contactLog().QSOCount, contacts);
    QCOMPARE(fx->endProgramCalls, 0);
}

// Creates the application and runs each private slot in turn, with init before and cleanup after
// each one.
QTEST_MAIN(TestLogMaintenance)
#include "tst_log_maintenance.moc"
