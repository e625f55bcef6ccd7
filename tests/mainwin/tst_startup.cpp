// The program's start-up and shutdown, scripted in a temporary working
// folder and HOME: the real start-up step and main window, the station
// dialog worked with real keys, the other questions answered by the fake
// prompts.

#include "keying/keying_state.h"
#include "keying/phone_frm.h"
#include "keying/voice_keyer_settings.h"
#include "log/preferences_file.h"
#include "log/records.h"
#include "log/station_dialog.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "mainwin/startup.h"
#include "platform/seqfile.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "start/folders.h"
#include "start/startup_step.h"
#include "support/call_log.h"
#include "support/fake_rig.h"
#include "support/key_typing.h"
#include "support/log_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using logbook::frmStationID;
using platform::MsgResult;

namespace {

// Compared word for word with the one Yes/No question in startsFromPreferencesAndLog.
const char* kOpenLogText
    = "Do you want to continue an existing contest? (Yes opens your existing log, No erases "
      "any existing log and starts a new log.)";

using Drive = std::function<void(frmStationID&)>;

// Sends one key click per character, converted with QChar::toLatin1. A character outside Latin-1
// converts to 0, so only Latin-1 text reaches the dialog as written.
void typeInto(QWindow* w, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(w, c.toLatin1());
}

// The operator types a call sign and presses Enter.
Drive typeCall(const QString& call)
{
    // The call is captured by value, so the returned function stays valid after typeCall returns;
    // with an empty call only Return is pressed.
    return [call](frmStationID& d) {
        typeInto(d.windowHandle(), call);
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    };
}

// Writes "nspref.txt" holding the given values and defaults for the rest.
void writePreferences(const testing::LogFixture& fx, const QString& band, int tabOrder, const QString& rig,
    float formSize = 100)
{
    // Defaults are set first, so every field not given here is written with its default value.
    logbook::setPreferenceDefaults();
    logbook::bandState().CurBand = band;
    logbook::entryState().TabOrder = uint8_t(tabOrder);
    logbook::preferences().RigType = rig;
    logbook::preferences().FormSize = formSize;
    // The in-memory values are turned into the file's bytes and written into the fixture folder.
    fx.writeFile("nspref.txt", logbook::preferencesFileBytes());
    // Called after the write, leaving the file as the way these values reach start-up.
    logbook::resetRecords();
}

// Item `n` (from 1) of a sequential file.
std::optional<QString> item(const QByteArray& file, int n)
{
    // Reads the first n items in order and returns the last one. For example, item(onOff, 3) reads
    // three items and returns the third; n of 0 returns an empty optional.
    platform::SeqReader r(file);
    std::optional<QString> v;
    for (int i = 0; i < n; ++i)
        v = r.readText();
    return v;
}

} // namespace

// Each test runs the whole start-up through startProgram in a new fixture folder. The counters
// below are increased by hooks that startProgram puts on the new main window's steps before its
// load runs.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsFromPreferencesAndLog_data();
    void startsFromPreferencesAndLog();
    void firstExchangeAfterStartUp_data();
    void firstExchangeAfterStartUp();
    void answeringNoStartsANewLogAndLoads();
    void firstStartMakesFoldersAndOpensReady();
    void secondCopyInTheFolderEndsUntouched();
    void lockLeftByAnEndedCopyIsTakenOver();
    void stepsRunInOrder();
    void failedLogStepIsReportedAndStartGoesOn();
    void activationRefreshesTheBandMap_data();
    void activationRefreshesTheBandMap();

    void closeAfterLogging_data();
    void closeAfterLogging();
    void closeRefusedWhileKeying();
    void unwrittenTimeIsReportedAndTheProgramEnds();
    void childWindowsUnloadInOrder_data();
    void childWindowsUnloadInOrder();
    void waveFileIsReadIntoTheVoiceKeyer_data();
    void waveFileIsReadIntoTheVoiceKeyer();
    void exitEndsAtOnce_data();
    void exitEndsAtOnce();
    void savedRigPollsFromStartUp();

private:
    // Runs the start-up step; `drive` works the station dialog, `configure`
    // adjusts the main window's steps before its load runs.
    bool startProgram(
        const Drive& drive = typeCall(QString()), const std::function<void(mainwin::Form1&)>& configure = {});
    void logOn(float seconds, const QString& shown);
    void logOneContact();
    QStringList backups() const;
    QLabel* label(const char* name) { return form->control<QLabel>(QLatin1String(name)); }
    QLineEdit* field(const char* name) { return form->control<QLineEdit>(QLatin1String(name)); }
    bool ticked(const char* name) { return form->menuItem(QLatin1String(name))->isChecked(); }

    testing::LogFixture* fx = nullptr;
    mainwin::Form1* form = nullptr;
    // LoadCWFile and ApplyFormSize, watched from the start of every load.
    testing::CallLog loadSteps;
    // Counts calls to the replaced rig start step; it stays 0 when realRig is set, because the
    // real step then runs unreplaced.
    int rigStarts = 0;
    int programEnds = 0;
    int backupCalls = 0;
    int logosShown = 0;
    // Set from showLogo: true when the program folder is already known and the data folder not yet
    // set, meaning the logo came before the data folders were set up.
    bool logoBeforeFolders = false;
    // Set only once driveDialog has found the station dialog active and worked it; startProgram
    // fails without it.
    bool dialogDriven = false;
    // When false, startProgram replaces the rig start step with a counter, so no serial port is
    // touched.
    bool realRig = false; // the start-up starts the real rig window
};

void TestStartup::init()
{
    // Both variables are taken out of the environment, so folder lookup can only use what the
    // fixture sets.
    qunsetenv("USERPROFILE");
    qunsetenv("APPDATA");
    fx = new testing::LogFixture;
    loadSteps.calls.clear();
    keying::resetVoiceKeyerSettings();
    rigStarts = programEnds = backupCalls = logosShown = 0;
    logoBeforeFolders = false;
    dialogDriven = false;
    realRig = false;
    // startProgram sets the form only from showMainWindow; a test that never gets that far leaves
    // it null, and cleanup's delete of null does nothing.
    form = nullptr;
}

void TestStartup::cleanup()
{
    delete form;
    delete fx;
}

bool TestStartup::startProgram(const Drive& drive, const std::function<void(mainwin::Form1&)>& configure)
{
    // frmSplash_Load blocks in the station dialog's modal loop, so the dialog is worked from a
    // timer. Until it is the active modal widget, the function reschedules itself every 10 ms.
    std::function<void()> driveDialog = [this, drive, &driveDialog] {
        auto* d = qobject_cast<frmStationID*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(10, form, driveDialog);
            return;
        }
        // If the dialog never becomes the active window, the function returns without driving it;
        // dialogDriven stays false and startProgram reports failure.
        if (!QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }))
            return;
        dialogDriven = true;
        drive(*d);
        // If drive left the dialog open, it is closed so that start-up can carry on past it.
        if (d->isVisible())
            d->close();
    };
    start::SplashSteps steps = start::standardSplashSteps();
    // The logo keeps the screen for two seconds; here it only notes when it came.
    steps.showLogo = [this] {
        ++logosShown;
        // Reads the folder state at the moment the logo appears;
        // firstStartMakesFoldersAndOpensReady needs the program folder set and the data folder
        // still empty.
        logoBeforeFolders = !start::folders().ProgDir.isEmpty() && start::folders().DataDir.isEmpty();
    };
    steps.showMainWindow = [&] {
        form = new mainwin::Form1;
        // The steps are replaced on the new window before Form_Load runs, so every hook sees the
        // load from its first step.
        mainwin::StartupSteps& s = form->startup().steps();
        if (!realRig)
            s.RigControlfrm_Command1_Click = [this] { ++rigStarts; };
        // Counts the step run at the end of unloading instead of ending the process, so the close
        // tests can go on and count it.
        s.endAfterUnload = [this] { ++programEnds; };
        loadSteps.watch(s.LoadCWFile);
        loadSteps.watch(s.ApplyFormSize);
        // A copy of the original hook is taken before the member is replaced, so the wrapper
        // counts the call and then runs the real backup.
        const logbook::Hook<void()> backup = s.Backup;
        s.Backup = [this, backup] {
            ++backupCalls;
            backup();
        };
        // The test's own configure runs after the standard hooks, so its watches wrap hooks
        // already set above.
        if (configure)
            configure(*form);
        // Queued before Form_Load, it first fires once Form_Load enters the station dialog's modal
        // loop during the load.
        QTimer::singleShot(0, form, driveDialog);
        form->Form_Load();
        form->show();
    };
    // The fixture's folder is passed as the program folder; the call returns after showMainWindow
    // has run, or without it when start-up stops early.
    start::frmSplash_Load(fx->dir.path(), steps);
    // Success needs the window built, the dialog driven and the main window active, both to the
    // window system and to QApplication.
    return form && dialogDriven && QTest::qWaitForWindowActive(form)
        && QTest::qWaitFor([this] { return QApplication::activeWindow() == form; });
}

void TestStartup::logOn(float seconds, const QString& shown)
{
    // As the Time On button leaves it after `seconds` of operating.
    logbook::OpTimeState& t = logbook::opTimeState();
    // These fields leave the time state as the Time On button would after the given seconds;
    // TimeOnStart takes the fixture clock's local time.
    t.TimeOn = 1;
    t.TimeOnStart = fx->clock.local;
    t.OpTimeSaved = seconds;
    t.OpTimeTotal = seconds;
    // The label holds the hh:mm:ss text that the close is expected to write as the fourth item of
    // the time-off record.
    label("lblttrack")->setText(shown);
}

void TestStartup::logOneContact()
{
    field("txtNum")->setText("12");
    field("txtPre")->setText("A");
    field("txtCall")->setText("K9XYZ");
    field("txtCK")->setText("72");
    field("txtSec")->setText("IL");
    field("txtSec")->setFocus();
    // Enter in the Sec field logs the exchange typed above; closeAfterLogging checks that the
    // count went from 3 to 4.
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
}

QStringList TestStartup::backups() const
{
    // Only file names are returned, so close tests compare them directly and read one back through
    // the data folder path.
    return QDir(start::folders().DataDir + "/BACKUP").entryList(QDir::Files);
}

void TestStartup::startsFromPreferencesAndLog_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("tabOrder");
    QTest::addColumn<QString>("rig");
    QTest::addColumn<QString>("bandShown");
    QTest::addColumn<QString>("bandTicked"); // empty: none of the six
    QTest::addColumn<QString>("orderTicked"); // empty: none of the three
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("rigStarted");

    // A row gives the saved band, begin-field option and rig, then what the window should show and
    // tick, where focus should land, and how many times the rig start step should run.
    QTest::newRow("20 m, begin in call, no rig") << "20" << 2 << "None"
                                                 << "20"
                                                 << "mnu20"
                                                 << "callopt"
                                                 << "txtCall" << 0;
    QTest::newRow("any rig starts polling") << "20" << 2 << "Icom IC-756PRO"
                                            << "20"
                                            << "mnu20"
                                            << "callopt"
                                            << "txtCall" << 1;
    // The rig type is compared with its case, so "none" is not treated as no rig and the rig start
    // step runs once.
    QTest::newRow("rig type compared with its case") << "80" << 1 << "none"
                                                     << "80"
                                                     << "mnu80"
                                                     << "numopt"
                                                     << "txtNum" << 1;
    // Saved as "020", the band is shown, ticked and kept in the band state as "20".
    QTest::newRow("band saved as 020 is 20 everywhere") << "020" << 3 << "None"
                                                        << "20"
                                                        << "mnu20"
                                                        << "mnuCallTwice"
                                                        << "txtCall" << 0;
    // Logging stamps the band on every contact: one that is none of the six
    // would stand in the log for good.
    QTest::newRow("no contest band: the default band") << "17" << 1 << "None"
                                                       << "40"
                                                       << "mnu40"
                                                       << "numopt"
                                                       << "txtNum" << 0;
    // Text that is no band at all falls back to the default band, 40, the same as an unlisted band
    // does.
    QTest::newRow("no band at all: the default band") << "abc" << 1 << "None"
                                                      << "40"
                                                      << "mnu40"
                                                      << "numopt"
                                                      << "txtNum" << 0;
    // Option 9 ticks none of the three begin-field items, and focus goes to the number field.
    QTest::newRow("odd begin-field option: none ticked") << "160" << 9 << "None"
                                                         << "160"
                                                         << "mnu160"
                                                         << ""
                                                         << "txtNum" << 0;
}

void TestStartup::startsFromPreferencesAndLog()
{
    QFETCH(QString, band);
    QFETCH(int, tabOrder);
    QFETCH(QString, rig);
    QFETCH(QString, bandShown);
    QFETCH(QString, bandTicked);
    QFETCH(QString, orderTicked);
    QFETCH(QString, focus);
    QFETCH(int, rigStarted);

    writePreferences(*fx, band, tabOrder, rig);
    fx->writeFile("log.txt", testing::makeLog(3));
    // The Yes answers the one open-log question, which keeps the three-contact log.
    fx->prompts.messageAnswers << MsgResult::Yes;
    QVERIFY(startProgram(typeCall("w1aw")));

    // The call typed in lower case is shown in upper case and written into the XML file in that
    // form.
    QCOMPARE(label("Label2")->text(), "W1AW");
    const QByteArray xml = fx->readFile(QDir(fx->dir.path()).relativeFilePath(start::folders().XMLFile));
    QVERIFY(xml.contains("<OWN_CALL>W1AW</OWN_CALL>"));

    QCOMPARE(fx->prompts.records.size(), 1);
    const testing::PromptRecord& ask = fx->prompts.records[0];
    QCOMPARE(ask.title, "Open existing log?");
    QCOMPARE(ask.text, kOpenLogText);
    QCOMPARE(ask.icon, platform::MsgIcon::Question);
    QCOMPARE(ask.buttons, platform::MsgButtons::YesNo);

    // The count is padded to three characters, so three contacts show as two spaces and a 3.
    QCOMPARE(label("lblTotCon")->text(), "  3");
    QCOMPARE(label("Label30")->text(), bandShown);
    QCOMPARE(logbook::bandState().CurBand, bandShown);
    // Exactly the expected item is ticked; an empty expected name matches none, so all six must be
    // unticked.
    for (const char* item : {"mnu160", "mnu80", "mnu40", "mnu20", "mnu15", "mnu10"})
        QCOMPARE(ticked(item), bandTicked == item);
    for (const char* item : {"numopt", "callopt", "mnuCallTwice"})
        QCOMPARE(ticked(item), orderTicked == item);
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(rigStarts, rigStarted);

    // Only rows that begin in the call field check the Tab order after it.
    if (tabOrder == 2) {
        // The window opens in the Call field, and Tab goes on to #, Pr, Ck, Sec.
        for (const char* next : {"txtNum", "txtPre", "txtCK", "txtSec"}) {
            QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }
}

void TestStartup::firstExchangeAfterStartUp_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<QString>("chosen"); // a begin-field option chosen at once
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");

    // The keys follow each row's begin field: call first for options 3 and 2, number first for
    // option 1. {Enter} logs the contact.
    QTest::newRow("call twice saved") << 3 << ""
                                      << "w3xyz 45 q  99 mdc{Enter}"
                                      << "txtCall";
    QTest::newRow("call first saved, call twice chosen before any contact") << 2 << "mnuCallTwice"
                                                                            << "w3xyz 45 q  99 mdc{Enter}"
                                                                            << "txtCall";
    QTest::newRow("# first saved") << 1 << ""
                                   << "45 q w3xyz 99 mdc{Enter}"
                                   << "txtNum";
}

void TestStartup::firstExchangeAfterStartUp()
{
    QFETCH(int, saved);
    QFETCH(QString, chosen);
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    writePreferences(*fx, "40", saved, "None");
    fx->prompts.messageAnswers << MsgResult::Yes;
    QVERIFY(startProgram(typeCall("w1aw")));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    if (!chosen.isEmpty())
        form->menuItem(chosen)->trigger();

    // The number typed after the call stays in the number field: the first
    // focus of the run is behind it.
    testing::typeKeys(form->windowHandle(), keys);

    // Whatever the typing order, the logged record begins with the fields in the same order.
    QVERIFY(fx->readFile("log.txt").startsWith(R"("1","45","Q","W3XYZ","99","MDC",)"));
    // After logging, focus goes back to the field the run began in.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestStartup::answeringNoStartsANewLogAndLoads()
{
    fx->writeFile("log.txt", testing::makeLog(3));
    fx->prompts.messageAnswers << MsgResult::No;
    int newLogs = 0;
    // NewLog is wrapped to count its calls and then run the original, so the real new log is still
    // made.
    QVERIFY(startProgram(typeCall("k1abc"), [&](mainwin::Form1& f) {
        mainwin::StartupSteps& s = f.startup().steps();
        std::function<void()> newLog = s.NewLog;
        s.NewLog = [&, newLog] {
            ++newLogs;
            newLog();
        };
    }));
    QCOMPARE(newLogs, 1);
    // The new log asks for its confirmation and ends with a load whatever the
    // operator answered; no answer keeps the log.
    const auto asked = std::count_if(fx->prompts.records.begin(), fx->prompts.records.end(),
        [](const testing::PromptRecord& r) { return r.kind == testing::PromptRecord::Input; });
    // Exactly one input prompt is counted among the recorded prompts.
    QCOMPARE(asked, 1);
    // The log keeps its three contacts, and the window loaded from it shows the same count.
    QCOMPARE(logbook::contactLog().QSOCount, 3);
    QCOMPARE(label("lblTotCon")->text(), "  3");
}

void TestStartup::firstStartMakesFoldersAndOpensReady()
{
    // No preferences file or log is written first, so this is the start with nothing saved in the
    // folder.
    QVERIFY(startProgram());
    QCOMPARE(logosShown, 1);
    QVERIFY(logoBeforeFolders);
    const start::Folders& f = start::folders();
    QCOMPARE(f.ProgDir, fx->dir.path());
    QVERIFY(f.DataDir.startsWith(fx->dir.path() + "/"));
    // The data folder lies inside the fixture's folder and ends in a fixed two-level path.
    QVERIFY(f.DataDir.endsWith("/Tesmar Software/Deruvivu Vuvirizuziv"));
    QVERIFY(QFileInfo(f.DataDir + "/BACKUP").isDir());
    QVERIFY(QFileInfo(f.SharedDir).isDir());
    // An empty log, ready for the first contact in the number field.
    QVERIFY(QFile::exists(fx->path("log.txt")));
    QCOMPARE(label("lblTotCon")->text(), "  0");
    QCOMPARE(label("Label30")->text(), "40");
    QVERIFY(ticked("mnu40"));
    QVERIFY(ticked("numopt"));
    QCOMPARE(QApplication::focusWidget(), field("txtNum"));
    QCOMPARE(logbook::entryState().ShowPartials, 1);
    // No "wave2.txt": the voice keyer's window stays unloaded with its design values.
    QVERIFY(!keying::voiceKeyerSettings().loaded);
    QCOMPARE(keying::voiceKeyerSettings().Text11, "&H378");
    QCOMPARE(rigStarts, 0);
    // With no preferences file, ApplyFormSize never runs here; stepsRunInOrder, with a saved size
    // of 80, lists it.
    QCOMPARE(loadSteps.count("ApplyFormSize"), 0);
}

namespace {

// Every file and folder under `root` with its size and time of change.
QStringList snapshot(const QString& root)
{
    QStringList out;
    // Hidden entries are included, so the lock file in the folder is part of the comparison.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << QString("%1 %2 %3").arg(f.filePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    }
    // Sorted, so the comparison does not depend on the order the iterator visits entries in.
    out.sort();
    return out;
}

} // namespace

void TestStartup::secondCopyInTheFolderEndsUntouched()
{
    writePreferences(*fx, "20", 2, "None");
    fx->writeFile("log.txt", testing::makeLog(3));
    fx->prompts.messageAnswers << MsgResult::Yes;
    QVERIFY(startProgram(typeCall("w1aw"))); // the first copy, running

    const QStringList before = snapshot(fx->dir.path());
    // Cleared so that the prompt count below covers only the second start.
    fx->prompts.records.clear();
    int stepsRun = 0;
    start::SplashSteps second;
    second.showLogo = [&] { ++stepsRun; };
    second.setUpDataFolders = [&] { ++stepsRun; };
    second.showMainWindow = [&] { ++stepsRun; };
    // The second start is refused while the first copy is still running: it returns false without
    // running any of its steps.
    QVERIFY(!start::frmSplash_Load(fx->dir.path(), second));

    QCOMPARE(stepsRun, 0);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Already Running"));
    // The message names the folder with the platform's native separators.
    QVERIFY(fx->prompts.records[0].text.contains(QDir::toNativeSeparators(fx->dir.path())));
    // Same paths, sizes and change times, so the refused start changed nothing on disk.
    QCOMPARE(snapshot(fx->dir.path()), before);
    // The first copy goes on as it was.
    QCOMPARE(start::folders().ProgDir, fx->dir.path());
    QVERIFY(QFileInfo::exists(start::folders().DataDir));
}

void TestStartup::lockLeftByAnEndedCopyIsTakenOver()
{
    // A copy that ended without letting go (killed, or the power failed)
    // leaves its lock behind: the next start takes the folder over.
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(fx->path(".quenda.lock"));
        // The child exits 0 only if it got the lock, and _exit skips destructors, so the lock file
        // stays behind with a process that has ended.
        _exit(lock.tryLock(0) ? 0 : 1); // no clean-up runs
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The lock file outlived the process that made it; the start below has to find it there.
    QVERIFY(QFileInfo::exists(fx->path(".quenda.lock")));

    QVERIFY(startProgram());
    // The filter is case-sensitive, so this looks for the lower-case phrase in any message text.
    QVERIFY(fx->prompts.messageTexts().filter("already running").isEmpty());
}

void TestStartup::stepsRunInOrder()
{
    // A rig and a saved form size of 80 make the rig start and form-size steps run, so they appear
    // in the order list.
    writePreferences(*fx, "15", 1, "Kenwood", 80);
    testing::CallLog order;
    QVERIFY(startProgram(typeCall({}), [&](mainwin::Form1& f) {
        mainwin::StartupSteps& s = f.startup().steps();
        order.watch(s.ScaleMainWindowToScreen);
        order.watch(s.CreateListColumns);
        order.watch(s.buildSectionTable);
        order.watch(s.setPreferenceDefaults);
        order.watch(s.LoadPref);
        order.watch(s.CheckUTCOffset);
        order.watch(s.ApplyFormSize);
        order.watch(s.showCurrentBand);
        order.watch(s.mnuopen2);
        order.watch(s.NewLog);
        order.watch(s.LoadCWFile);
        order.watch(s.FitMainWindow);
        order.watch(s.RigControlfrm_Command1_Click);
        order.watch(s.giveFirstFocus);
        // The station dialog has no watched hook of its own, so its preferences save is wrapped to
        // mark where the dialog falls in the order.
        s.station.SavePref = [&order] {
            order.calls << "station dialog";
            return logbook::SavePref();
        };
    }));
    const QStringList expected {"ScaleMainWindowToScreen", "CreateListColumns", "buildSectionTable",
        "setPreferenceDefaults", "LoadPref", "CheckUTCOffset", "ApplyFormSize", "showCurrentBand",
        "station dialog", "NewLog", "LoadCWFile", "FitMainWindow", "RigControlfrm_Command1_Click",
        "giveFirstFocus"};
    // With no log.txt in the folder, NewLog appears in the order and mnuopen2 does not.
    QCOMPARE(order.calls, expected);
}

void TestStartup::failedLogStepIsReportedAndStartGoesOn()
{
    fx->prompts.messageAnswers << MsgResult::Yes;
    QVERIFY(startProgram(typeCall({}), [](mainwin::Form1& f) {
        // mnuopen2 throws, standing for a failure while the log is opened.
        f.startup().steps().mnuopen2 = [] { throw std::runtime_error("Device not ready"); };
    }));
    // The exception's text is reported as the second prompt, titled "Error.", and loading goes on:
    // LoadCWFile still runs once and the window is shown.
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->prompts.records[1].text, "Device not ready");
    QCOMPARE(fx->prompts.records[1].title, "Error.");
    QCOMPARE(loadSteps.count("LoadCWFile"), 1);
    QVERIFY(form->isVisible());
}

void TestStartup::activationRefreshesTheBandMap_data()
{
    QTest::addColumn<bool>("mapShown");
    QTest::newRow("band map hidden: nothing redrawn") << false;
    QTest::newRow("band map shown: labels placed again") << true;
}

// Only activation of the main window counts: taking activation to another window redraws nothing,
// and coming back redraws the band map labels once, and only while lblDX is visible.
void TestStartup::activationRefreshesTheBandMap()
{
    QFETCH(bool, mapShown);
    QVERIFY(startProgram());
    label("lblDX")->setVisible(mapShown);
    testing::CallLog bandMap;
    bandMap.watch(form->subsystemCalls().DisplayBandMapLabels);
    // A plain widget on the stack, used only to take activation away from the main window.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
    QCOMPARE(bandMap.count("DisplayBandMapLabels"), 0);
    form->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == form; }));
    QCOMPARE(bandMap.count("DisplayBandMapLabels"), mapShown ? 1 : 0);
}

void TestStartup::closeAfterLogging_data()
{
    QTest::addColumn<bool>("loggedOn");
    QTest::addColumn<bool>("newContact");
    QTest::newRow("logged on, one contact") << true << true;
    QTest::newRow("logged off, one contact") << false << true;
    QTest::newRow("logged on, no new contact") << true << false;
}

void TestStartup::closeAfterLogging()
{
    QFETCH(bool, loggedOn);
    QFETCH(bool, newContact);
    fx->writeFile("log.txt", testing::makeLog(3));
    fx->prompts.messageAnswers << MsgResult::Yes;
    QVERIFY(startProgram(typeCall("w1aw")));
    if (loggedOn)
        logOn(3725, "01:02:05");
    if (newContact) {
        logOneContact();
        QCOMPARE(logbook::contactLog().QSOCount, 4);
    }
    if (!loggedOn)
        logbook::opTimeState().TimeOn = 0; // also when logging the contact logged the operator on
    // The files are read before close, so the checks below can look only at what close added or
    // changed.
    const QByteArray prefsBefore = fx->readFile("nspref.txt");
    const QByteArray onOffBefore = fx->readFile("nsonoff.txt");

    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    // Close runs the backup once and the end-of-unload step once.
    QCOMPARE(programEnds, 1);
    QCOMPARE(backupCalls, 1);

    // A copy only when the count changed since the log was opened.
    const QStringList copies = backups();
    if (newContact) {
        // Exactly one copy is made, equal byte for byte to log.txt.
        QCOMPARE(copies, QStringList {"201211032030.log"});
        QCOMPARE(
            fx->readFile(
                QDir(fx->dir.path()).relativeFilePath(start::folders().DataDir + "/BACKUP/" + copies[0])),
            fx->readFile("log.txt"));
    } else {
        QVERIFY(copies.isEmpty());
    }

    // Only the bytes appended by close are kept.
    const QByteArray onOff = fx->readFile("nsonoff.txt").mid(onOffBefore.size());
    if (loggedOn) {
        // Logged on, close appends one CRLF-ended record starting with 0. Its fourth item is the
        // shown time, and item 11 of the preferences file holds the seconds, 3725 = 3600 + 120 +
        // 5, matching 01:02:05.
        QCOMPARE(onOff.count("\r\n"), 1);
        QVERIFY(onOff.startsWith("0,"));
        QCOMPARE(item(onOff, 3), "20:30:15"); // the UTC time, offset 0
        QCOMPARE(item(onOff, 4), "01:02:05");
        QCOMPARE(item(fx->readFile("nspref.txt"), 11), "3725");
        QCOMPARE(logbook::opTimeState().TimeOn, 0);
    } else {
        QVERIFY(onOff.isEmpty());
        // Logged off, close leaves the preferences file byte for byte as it was.
        QCOMPARE(fx->readFile("nspref.txt"), prefsBefore);
    }

    // The window is gone: a second close runs nothing again.
    form->close();
    // Neither count moved, so the second close ran no shutdown step again.
    QCOMPARE(programEnds, 1);
    QCOMPARE(backupCalls, 1);
}

void TestStartup::closeRefusedWhileKeying()
{
    QVERIFY(startProgram());
    keying::CWSendState& cw = keying::cwSendState();
    cw.CWBuffer = "CQ SS DE W1AW";
    // While CWSending is set, close is refused; the buffer is emptied, and neither backup nor the
    // end step runs.
    cw.CWSending = 1;
    const auto promptsBefore = fx->prompts.records.size();
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QVERIFY(cw.CWBuffer.isEmpty()); // the sender stops after the character in progress
    QCOMPARE(backupCalls, 0);
    QCOMPARE(programEnds, 0);
    QCOMPARE(fx->prompts.records.size(), promptsBefore); // a refusal says nothing

    cw.CWSending = 0; // the character has been sent
    // Once sending has ended, the same close goes through and runs backup and the end step once
    // each.
    QVERIFY(form->close());
    QCOMPARE(backupCalls, 1);
    QCOMPARE(programEnds, 1);
}

void TestStartup::unwrittenTimeIsReportedAndTheProgramEnds()
{
    // SavePref is made to fail, so the close must report that the operating time was not saved.
    QVERIFY(startProgram(
        typeCall({}), [](mainwin::Form1& f) { f.startup().steps().SavePref = [] { return false; }; }));
    // A folder where the file should be, so the time-off record cannot be appended.
    QVERIFY(QDir(fx->dir.path()).mkdir("nsonoff.txt")); // cannot be appended to
    logOn(60, "00:01:00");
    fx->prompts.records.clear();
    QVERIFY(form->close());
    // Both failures are reported, in this order, and shutdown still finishes: TimeOn is reset and
    // the end step runs.
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->prompts.records[0].text, "The operating time could not be saved in \"nspref.txt\".");
    QCOMPARE(fx->prompts.records[1].text, "The time off could not be recorded in \"nsonoff.txt\".");
    QCOMPARE(fx->prompts.records[1].title, "Unable to write file.");
    QCOMPARE(logbook::opTimeState().TimeOn, 0);
    QCOMPARE(programEnds, 1);
}

void TestStartup::childWindowsUnloadInOrder_data()
{
    QTest::addColumn<bool>("waveFile");
    QTest::newRow("voice keyer loaded by wave2.txt") << true;
    QTest::newRow("no wave2.txt") << false;
}

void TestStartup::childWindowsUnloadInOrder()
{
    QFETCH(bool, waveFile);
    if (waveFile)
        fx->writeFile("wave2.txt", "\"/tmp/cq.wav\"\r\n");
    QStringList unloaded;
    QVERIFY(startProgram(typeCall({}), [&](mainwin::Form1& f) {
        std::vector<mainwin::ChildWindow>& windows = f.startup().steps().childWindows;
        // Eight child windows are expected; entry 0 is left as it is and the other seven get
        // replaced hooks.
        QCOMPARE(windows.size(), size_t(8));
        // The voice keyer keeps its own stand-in; of the others, the spectrum
        // map and the voice navigation window were never opened.
        for (size_t i = 1; i < windows.size(); ++i) {
            const QString name = windows[i].name;
            // SpectrumMap and BlindFrm report not loaded, so the unload list leaves them out and
            // keeps the order of the list.
            windows[i].loaded = [name] { return name != "BlindFrm" && name != "SpectrumMap"; };
            windows[i].unload = [&unloaded, name] { unloaded << name; };
        }
    }));
    QCOMPARE(keying::voiceKeyerSettings().loaded, waveFile);
    QVERIFY(form->close());
    QCOMPARE(unloaded, QStringList({"CWFrm", "RigControlfrm", "PacketSpotfrm", "frmCWStrings", "frmWinKey"}));
    // The voice keyer ends unloaded whether or not wave2.txt loaded it.
    QVERIFY(!keying::voiceKeyerSettings().loaded); // the voice keyer was unloaded
    // PhoneFrm stays first in the child-window list, the entry the loop above left untouched.
    QCOMPARE(mainwin::childWindowNames().front(), "PhoneFrm");
    QCOMPARE(backupCalls, 1);
}

void TestStartup::waveFileIsReadIntoTheVoiceKeyer_data()
{
    QTest::addColumn<QByteArray>("lineOption");
    QTest::addColumn<QString>("selected");
    // Line option 1 selects Option2 and 2 selects Option3; any other value, such as 5, leaves
    // Option1 from the design.
    QTest::newRow("1 selects DTR") << QByteArray("1") << "Option2";
    QTest::newRow("2 selects Parallel") << QByteArray("2") << "Option3";
    QTest::newRow("5 leaves the design's RTS") << QByteArray("5") << "Option1";
}

void TestStartup::waveFileIsReadIntoTheVoiceKeyer()
{
    QFETCH(QByteArray, lineOption);
    QFETCH(QString, selected);
    // Items 1 and 9 hold wave file paths and items 2 to 8 are empty. After them come the port, the
    // unquoted line option, the repeat time in seconds and the last text field.
    fx->writeFile("wave2.txt",
        "\"/home/op/cq.wav\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
        "\"/home/op/tu.wav\"\r\n\"3\"\r\n"
            + lineOption + "\r\n\"2.5\"\r\n\"&H278\"\r\n");
    QVERIFY(startProgram());

    // Loaded by the reading, hidden, its controls holding the file.
    auto* phone = form->findChild<keying::PhoneFrm*>("PhoneFrm");
    QVERIFY(phone);
    QVERIFY(phone->isHidden());
    QCOMPARE(phone->Text[0]->text(), "/home/op/cq.wav");
    QCOMPARE(phone->Text[8]->text(), "/home/op/tu.wav");
    QCOMPARE(phone->Text10->text(), "3");
    QVERIFY(phone->findChild<QRadioButton*>(selected)->isChecked());
    QCOMPARE(phone->txtPHLoop->text(), "2.5");
    // A repeat of 2.5 seconds becomes a timer interval of 2500 ms.
    QCOMPARE(phone->tmrRepeat->interval(), 2500);
    QCOMPARE(phone->Text11->text(), "&H278");
    // The port opens at the first message, not at start-up.
    QVERIFY(!phone->CommPhone().isOpen());
}

void TestStartup::exitEndsAtOnce_data()
{
    QTest::addColumn<bool>("loggedOn");
    QTest::newRow("logged on") << true;
    QTest::newRow("logged off") << false;
}

void TestStartup::exitEndsAtOnce()
{
    QFETCH(bool, loggedOn);
    fx->writeFile("wave2.txt", "\"/tmp/cq.wav\"\r\n");
    fx->writeFile("log.txt", testing::makeLog(3));
    fx->prompts.messageAnswers << MsgResult::Yes;
    QVERIFY(startProgram());
    if (loggedOn)
        logOn(90, "00:01:30");
    logOneContact();
    if (!loggedOn)
        logbook::opTimeState().TimeOn = 0; // also when logging the contact logged the operator on
    const QByteArray prefsBefore = fx->readFile("nspref.txt");
    const QByteArray onOffBefore = fx->readFile("nsonoff.txt");

    form->menuItem("mnuExit")->trigger();
    // Exit calls the fixture's endProgram once and runs neither the backup nor the end-of-unload
    // step, so no copy is made and the voice keyer stays loaded.
    QCOMPARE(fx->endProgramCalls, 1);
    QCOMPARE(backupCalls, 0);
    QCOMPARE(programEnds, 0);
    QVERIFY2(keying::voiceKeyerSettings().loaded, "the voice keyer is not unloaded");
    QVERIFY(backups().isEmpty());
    const QByteArray onOff = fx->readFile("nsonoff.txt").mid(onOffBefore.size());
    if (loggedOn) {
        // Logged on, Exit still appends the time-off record and saves the seconds: 90 s is written
        // as 90 and shown as 00:01:30.
        QVERIFY(onOff.startsWith("0,"));
        QCOMPARE(item(onOff, 4), "00:01:30");
        QCOMPARE(item(fx->readFile("nspref.txt"), 11), "90");
    } else {
        QVERIFY(onOff.isEmpty());
        QCOMPARE(fx->readFile("nspref.txt"), prefsBefore);
    }

    // The process would be gone here; destroying the window runs no shutdown
    // step either.
    const QByteArray onOffAtEnd = fx->readFile("nsonoff.txt");
    // Destroying the window after Exit makes no backup and appends nothing to the time-off file.
    delete form;
    form = nullptr;
    QCOMPARE(backupCalls, 0);
    QVERIFY(backups().isEmpty());
    QCOMPARE(fx->readFile("nsonoff.txt"), onOffAtEnd);
}

void TestStartup::savedRigPollsFromStartUp()
{
    // A Kenwood saved on port 5, and a fake one behind that port.
    testing::FakeTimers timers;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 5);
    writePreferences(*fx, "40", 1, "Kenwood");
    fx->writeFile("RigCntrl.txt",
        "\"9600 \"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"9600,N,8,1\"\r\n5\r\n"
        "\"N\"\r\n\"M\"\r\n\"Kenwood\"\r\n0\r\n1\r\n1\r\n");
    fx->prompts.messageAnswers << MsgResult::No;
    // With realRig set, the real rig start step runs instead of the counter.
    realRig = true;
    QVERIFY(startProgram(typeCall("w1aw")));

    // The rig window is loaded, not shown, and polls: the first poll went
    // out during the start-up.
    QDialog* rigWindow = form->childWindows().loaded("RigControlfrm");
    QVERIFY(rigWindow);
    QVERIFY(!rigWindow->isVisible());
    // The two queries from the first poll were sent during start-up, before any timer fired.
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    testing::FakeTimer* poll = timers.find("tmrGetData");
    QVERIFY(poll && poll->isEnabled());
    QCOMPARE(poll->interval(), 250);
    // Firing the poll once carries the rig's answer into the window: the band becomes 20 and the
    // frequency 14.025.
    QVERIFY(poll->fire());
    QCOMPARE(label("Label30")->text(), QString("20"));
    QCOMPARE(logbook::bandState().RigFreq, QString("14.025"));
    // The hidden rig window did not take activation from the main window.
    QCOMPARE(QApplication::activeWindow(), form);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
