// Contact rates, clocks and operating time with a settable clock: the rate
// scan over the log, the clock labels, Time On / Time Off with their records
// in "nsonoff.txt", and operating time kept across log-offs.

#include "log/log_file.h"
#include "log/op_time.h"
#include "log/preferences_file.h"
#include "log/rates.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "mainwin/startup.h"
#include "support/key_typing.h"
#include "support/log_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// A log whose contacts are the given ages in seconds before `utcNow`, in
// the order given.
logbook::ContactLog logOfAges(const QDateTime& utcNow, const QList<int>& ages, bool withSeconds = true)
{
    // Ages are subtracted from utcNow, so a negative age gives a stamp in the future.
    logbook::ContactLog log;
    for (int age : ages) {
        const QDateTime t = utcNow.addSecs(-age);
        logbook::LogRecord r;
        r.LogDate = t.toString("yyyy/MM/dd");
        // Without seconds the time is cut to the minute, and an age that is not a whole number of
        // minutes would change.
        r.LogTime = t.toString(withSeconds ? "HH:mm:ss" : "HH:mm");
        log.rows.push_back(r);
    }
    // QSOCount is kept equal to the number of rows, as the rate code reads both.
    log.QSOCount = int(ages.size());
    return log;
}

QByteArray logFileOf(const logbook::ContactLog& log)
{
    QByteArray out;
    // row() counts from 1 to QSOCount.
    for (int i = 1; i <= log.QSOCount; ++i) {
        logbook::LogRecord r = log.row(i);
        r.LogNumSent = QString::number(i);
        r.LogNumRec = "1";
        r.LogPre = "A";
        // Each row gets its own call, K1ZZ, K2ZZ and so on, while the other fields are fixed.
        r.LogCall = QString("K%1ZZ").arg(i);
        r.LogCk = "85";
        r.LogSec = "CT";
        r.LogBand = "40";
        // The records are joined in order, each in the form formatLogRecord gives, into the bytes
        // of "log.txt".
        out += logbook::formatLogRecord(r);
    }
    return out;
}

} // namespace

class TestRates : public QObject {
    Q_OBJECT

private slots:
    // The default QLocale is set once for the whole run, before any test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();

    void rateScan_data();
    void rateScan();
    void ratesWhateverTheRowOrder_data();
    void ratesWhateverTheRowOrder();
    void rateScanFollowsTheLog();
    void rateLabelsFollowTheLog_data();
    void rateLabelsFollowTheLog();

    void formatHms_data();
    void formatHms();
    void clocks_data();
    void clocks();
    void timersDriveClocksAndRates();

    void timeOnThenOffWritesTwoRecords();
    void aHeldAccessKeyLogsOnOrOffOnce_data();
    void aHeldAccessKeyLogsOnOrOffOnce();
    void totalContinuesFromSavedTime();
    void offBeforeFirstTickKeepsSavedTime();
    void logOffWrapsPastMidnight();
    void loggedOffClocksStandStill();
    void loggingAContactLogsOn();
    void unwritableFilesAreReportedAtTimeOnAndOff_data();
    void unwritableFilesAreReportedAtTimeOnAndOff();
    void endOfProgramWhileOn();

private:
    QLabel* label(const char* name) { return form->control<QLabel>(name); }
    // Now in UTC by the window's clock, with no offset set.
    QDateTime clockUtc() const { return QDateTime(fx->clock.local.date(), fx->clock.local.time(), Qt::UTC); }
    // Calls the one-second timer's slot directly, so each test decides when the clocks and totals
    // update.
    void tick() { form->operatingTime().Timer2_Timer(); }
    QByteArray onOff() const { return fx->readFile("nsonoff.txt"); }
    // The operating time that "nspref.txt" holds now.
    float savedOpTime()
    {
        // Reloads every preference from "nspref.txt", so the value returned is what was written to
        // disk, and memory is overwritten with it.
        logbook::LoadPref();
        return logbook::opTimeState().OpTimeSaved;
    }

    std::unique_ptr<testing::LogFixture> fx;
    std::unique_ptr<mainwin::Form1> form;
};

void TestRates::init()
{
    fx = std::make_unique<testing::LogFixture>();
    // The fixture is made first and the form after it. cleanup() destroys them in the reverse
    // order.
    form = std::make_unique<mainwin::Form1>();
}

void TestRates::cleanup()
{
    // The form goes first, while the fixture it was made with still exists.
    form.reset();
    fx.reset();
}

// ---- rates --------------------------------------------------------------

void TestRates::rateScan_data()
{
    QTest::addColumn<QList<int>>("ages"); // seconds, oldest first
    QTest::addColumn<int>("last60");
    QTest::addColumn<int>("last20");
    QTest::newRow("empty log") << QList<int> {} << 0 << 0;
    // Counting only ages under 3600 s gives 1500, 1140 and 300, which is 3. Counting only ages
    // under 1200 s gives 1140 and 300, which is 2. Both bounds are strict.
    QTest::newRow("5, 19, 25 min and 2 h old") << QList<int> {7200, 1500, 1140, 300} << 3 << 2;
    QTest::newRow("exactly 1200 s: the hour only") << QList<int> {1200} << 1 << 0;
    QTest::newRow("1199 s: both") << QList<int> {1199} << 1 << 1;
    // The 3600 s row is left out, but the rows either side of it still count.
    QTest::newRow("exactly 3600 s: not counted; the rows before it are")
        << QList<int> {60, 3600, 30} << 2 << 2;
    QTest::newRow("3599 s counts") << QList<int> {3599} << 1 << 0;
    // A stamp 300 s in the future counts in both windows.
    QTest::newRow("stamped in the future: both") << QList<int> {100, -300} << 2 << 2;
    QTest::newRow("all old") << QList<int> {9000, 8000} << 0 << 0;
}

void TestRates::rateScan()
{
    QFETCH(QList<int>, ages);
    QFETCH(int, last60);
    QFETCH(int, last20);
    const QDateTime now(QDate(2012, 11, 4), QTime(0, 10, 0), Qt::UTC); // the hour reaches back a day
    for (bool withSeconds : {true, false}) {
        // Minute-only stamps are tried only when every age is a whole number of minutes, because
        // cutting the seconds would otherwise change the ages.
        if (!withSeconds && std::any_of(ages.begin(), ages.end(), [](int a) { return a % 60; }))
            continue;
        // countRates gives raw counts. The 20-minute label elsewhere shows three times last20.
        const logbook::RateCounts counts = logbook::countRates(logOfAges(now, ages, withSeconds), now);
        QCOMPARE(counts.last60, last60);
        QCOMPARE(counts.last20, last20);
    }
}

void TestRates::ratesWhateverTheRowOrder_data()
{
    QTest::addColumn<QList<int>>("ages"); // seconds, in log order
    QTest::addColumn<QList<int>>("unreadable"); // rows whose time cannot be read
    QTest::addColumn<QString>("last60");
    QTest::addColumn<QString>("last20");
    // Contacts entered after the event come last in the log, whatever their
    // times; the rows before them still count.
    QTest::newRow("rows days old after the newest")
        << QList<int> {3000, 1000, 300, 3 * 86400, 2 * 86400} << QList<int> {} << "3"
        << "6";
    QTest::newRow("a row of the last hour after old ones")
        << QList<int> {9000, 500, 7000, 4000} << QList<int> {} << "1"
        << "3";
    // -300, 100, 1199, 1200 and 3599 s fall within the hour, which is 5. -300, 100 and 1199 s fall
    // within 20 minutes, which is 3 × 3 = 9.
    QTest::newRow("newest first") << QList<int> {-300, 100, 1199, 1200, 3599, 3600, 9000} << QList<int> {}
                                  << "5"
                                  << "9";
    // Rows 1 and 3 cannot be read, so only the 1500 s row counts: 1 in the hour and 0 in 20
    // minutes.
    QTest::newRow("unreadable rows are left out") << QList<int> {100, 1500, 50} << QList<int> {1, 3} << "1"
                                                  << "0";
    QTest::newRow("an unreadable row beyond the hour")
        << QList<int> {9000, 4000, 100} << QList<int> {1} << "1"
        << "3";
}

void TestRates::ratesWhateverTheRowOrder()
{
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, unreadable);
    QFETCH(QString, last60);
    QFETCH(QString, last20);
    logbook::ContactLog log = logOfAges(clockUtc(), ages);
    for (int row : unreadable)
        log.row(row).LogTime = "1:3O:00"; // letter O
    logbook::contactLog() = log;
    // The labels are given other values first, so the test sees TimeStats write them.
    label("lblAQSO60")->setText("7");
    label("lblAQSO20")->setText("9");
    logbook::TimeStats(form->view());
    QCOMPARE(label("lblAQSO60")->text(), last60);
    QCOMPARE(label("lblAQSO20")->text(), last20);
}

void TestRates::rateScanFollowsTheLog()
{
    // The times read once are kept with the log: contacts logged since (in
    // time order or not), last rows taken off and others logged, and edited
    // rows all count as a fresh count over the rows would count them.
    const QDateTime now = clockUtc();
    logbook::ContactLog& log = logbook::contactLog();
    log = logOfAges(now, {7200, 1500});
    auto rates = [this] {
        logbook::TimeStats(form->view());
        return label("lblAQSO60")->text() + ' ' + label("lblAQSO20")->text();
    };
    auto append = [&log, &now](int age) {
        log.rows.push_back(logOfAges(now, {age}).row(1));
        ++log.QSOCount;
    };
    auto takeOffLast = [&log] {
        --log.QSOCount;
        log.rows.pop_back();
    };
    // Of 7200 and 1500 s, only 1500 is within the hour, and neither is within 20 minutes.
    QCOMPARE(rates(), QString("1 0"));

    append(300);
    // The 300 s row adds 1 to the hour, and 1 × 3 = 3 to the 20-minute label.
    QCOMPARE(rates(), QString("2 3"));
    takeOffLast();
    QCOMPARE(rates(), QString("1 0"));
    // The newest contact is over an hour old; the rows before it count.
    append(4000);
    QCOMPARE(rates(), QString("1 0"));
    append(1000);
    append(1000); // the same time twice
    append(86400);
    // 1500, 1000 and 1000 s make 3 in the hour. The two 1000 s rows make 2 × 3 = 6. The day-old
    // row counts in neither.
    QCOMPARE(rates(), QString("3 6"));
    takeOffLast();
    takeOffLast();
    // Removing 86400 and one 1000 s row leaves 1500 and 1000 s, which gives 2 and 1 × 3.
    QCOMPARE(rates(), QString("2 3"));
    append(-60);
    QCOMPARE(rates(), QString("3 6"));

    // Rows 1 to 5 are now 7200, 1500, 4000, 1000 and -60 s old.
    log.row(3) = logOfAges(now, {300}).row(1);
    log.row(2).LogTime = "1:3O:00"; // letter O: left out
    // The rows were changed in place, so rowsChanged() is called before counting again. Appends
    // and removals above change only rows and QSOCount.
    log.rowsChanged();
    // 300, 1000 and -60 s give 3 and 3 × 3. Row 2 is left out.
    QCOMPARE(rates(), QString("3 9"));
    log.row(2) = logOfAges(now, {9000}).row(1);
    log.row(5) = logOfAges(now, {3000}).row(1);
    log.rowsChanged();
    // Now 300, 1000 and 3000 s give 3 in the hour, and 300 and 1000 s give 2 × 3 = 6.
    QCOMPARE(rates(), QString("3 6"));
    takeOffLast();
    // Removing the 3000 s row leaves 2 in the hour and the same 6.
    QCOMPARE(rates(), QString("2 6"));
}

void TestRates::rateLabelsFollowTheLog_data()
{
    QTest::addColumn<float>("utcOffset");
    QTest::newRow("UTC") << 0.0f;
    QTest::newRow("offset 5.5 h") << 5.5f;
    QTest::newRow("offset -3.5 h") << -3.5f;
}

void TestRates::rateLabelsFollowTheLog()
{
    QFETCH(float, utcOffset);
    logbook::stationInfo().UTCOffset = utcOffset;
    // The log is stamped in UTC; the window's clock is local.
    const QDateTime utcNow = QDateTime(fx->clock.local.date(), fx->clock.local.time(), Qt::UTC)
                                 .addSecs(qint64(utcOffset * 3600));
    fx->writeFile("log.txt", logFileOf(logOfAges(utcNow, {7200, 1500, 1140, 300})));
    form->mnuopen2();
    // 1500, 1140 and 300 s give 3 in the hour, and 1140 and 300 s give 2 × 3 = 6, whatever the
    // offset. The stamps are therefore read as UTC.
    QCOMPARE(label("lblAQSO60")->text(), QString("3"));
    QCOMPARE(label("lblAQSO20")->text(), QString("6"));

    // Reopening an empty log sets both labels back to 0.
    fx->writeFile("log.txt", {});
    form->mnuopen2();
    QCOMPARE(label("lblAQSO60")->text(), QString("0"));
    QCOMPARE(label("lblAQSO20")->text(), QString("0"));
}

// ---- clocks -------------------------------------------------------------

void TestRates::formatHms_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "00:00:00";
    // 3825 s is 1 h, 3 min and 45 s.
    QTest::newRow("3725 + 100") << 3825.0 << "01:03:45";
    QTest::newRow("99:59:59") << 359999.0 << "99:59:59";
    // Hours are shown modulo 100, so 100 h shows as 00.
    QTest::newRow("100 hours show as 00") << 360000.0 << "00:00:00";
    // Fractions of a second are cut off, not rounded: 61.9 s shows 00:01:01.
    QTest::newRow("part of a second dropped") << 61.9 << "00:01:01";
    QTest::newRow("negative") << -5.0 << "00:00:00";
}

void TestRates::formatHms()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(logbook::formatHms(seconds), text);
}

void TestRates::clocks_data()
{
    QTest::addColumn<QTime>("local");
    QTest::addColumn<float>("utcOffset");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("ampm");
    QTest::addColumn<QString>("utc");
    QTest::newRow("evening") << QTime(21, 5, 7) << 0.0f << "9:05:07"
                             << "PM"
                             << "21:05:07";
    QTest::newRow("just after midnight") << QTime(0, 5, 7) << 0.0f << "12:05:07"
                                         << "AM"
                                         << "00:05:07";
    QTest::newRow("noon") << QTime(12, 0, 0) << 0.0f << "12:00:00"
                          << "PM"
                          << "12:00:00";
    QTest::newRow("morning") << QTime(11, 59, 59) << 0.0f << "11:59:59"
                             << "AM"
                             << "11:59:59";
    QTest::newRow("offset 5.5 h") << QTime(20, 30, 15) << 5.5f << "8:30:15"
                                  << "PM"
                                  << "02:00:15";
    QTest::newRow("offset -3.5 h") << QTime(1, 10, 0) << -3.5f << "1:10:00"
                                   << "AM"
                                   << "21:40:00";
}

void TestRates::clocks()
{
    QFETCH(QTime, local);
    QFETCH(float, utcOffset);
    QFETCH(QString, clock);
    QFETCH(QString, ampm);
    QFETCH(QString, utc);
    fx->clock.local.setTime(local);
    logbook::stationInfo().UTCOffset = utcOffset;
    tick();
    QCOMPARE(label("lblCurTime")->text(), clock);
    QCOMPARE(label("Label16")->text(), ampm);
    QCOMPARE(label("lblutctime")->text(), utc);
}

void TestRates::timersDriveClocksAndRates()
{
    auto timer
        = [this](const char* name) { return qobject_cast<QTimer*>(form->design().find(name)->object()); };
    QCOMPARE(timer("Timer1")->interval(), 60000);
    QCOMPARE(timer("Timer2")->interval(), 1000);
    // Timer1 is not started until startTimers() is called.
    QVERIFY(!timer("Timer1")->isActive());
    form->operatingTime().startTimers();
    QVERIFY(timer("Timer1")->isActive());
    QVERIFY(timer("Timer2")->isActive());

    // Quicker ticks, so that the test sees both timers at work.
    timer("Timer1")->setInterval(1);
    timer("Timer2")->setInterval(1);
    // One contact 60 s old, so only Timer1's rate update can turn the 60-minute label to 1.
    logbook::contactLog()
        = logOfAges(QDateTime(fx->clock.local.date(), fx->clock.local.time(), Qt::UTC), {60});
    // QTRY_COMPARE runs the event loop until the value matches or its timeout passes.
    QTRY_COMPARE(label("lblAQSO60")->text(), QString("1"));
    QTRY_COMPARE(label("lblutctime")->text(), QString("20:30:15"));
}

// ---- operating time -----------------------------------------------------

void TestRates::timeOnThenOffWritesTwoRecords()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* button = form->control<QPushButton>("cmdLogOn");
    QCOMPARE(button->text(), QString("&Log \"Time On\""));
    // The label is set beforehand, so the test sees logging on replace it with a blank.
    label("lblDialog")->setText("something");

    QTest::mouseClick(button, Qt::LeftButton); // local 2012/11/03 20:30:15, UTC the same
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(1));
    QCOMPARE(button->text(), QString("&Log \"Time Off\""));
    QCOMPARE(label("lblDialog")->text(), QString(" "));
    // After logging on, the focus goes to txtNum.
    QCOMPARE(QApplication::focusWidget(), form->control<QWidget>("txtNum"));

    fx->clock.advance(100);
    tick();
    // 100 s after logging on, both the total and the time on show 00:01:40.
    QCOMPARE(label("lblttrack")->text(), QString("00:01:40"));
    QCOMPARE(label("lbltimeon")->text(), QString("00:01:40"));

    // With TabOrder 3, the focus goes to txtCall after logging off.
    logbook::entryState().TabOrder = 3;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(0));
    QCOMPARE(button->text(), QString("&Log \"Time On\""));
    QCOMPARE(logbook::opTimeState().OpTimeSaved, 100.0f);
    // "Log On after" is the time off plus 30 min: 20:31:55 becomes 21:01:55. The date is written
    // M/d/yyyy.
    QCOMPARE(label("lblDialog")->text(), QString("Logged Off at 11/3/2012 20:31:55 Log On after 21:01:55"));
    QCOMPARE(QApplication::focusWidget(), form->control<QWidget>("txtCall"));
    // Each record is the on flag (1 or 0), the date, the time and an elapsed time. The time-on
    // record shows 00:00:00, and the time-off record shows 100 s.
    QCOMPARE(onOff(),
        QByteArray("1,\"11/3/2012\",\"20:30:15\",\"00:00:00\"\r\n"
                   "0,\"11/3/2012\",\"20:31:55\",\"00:01:40\"\r\n"));
    QCOMPARE(savedOpTime(), 100.0f);
}

void TestRates::aHeldAccessKeyLogsOnOrOffOnce_data()
{
    QTest::addColumn<testing::Repeats>("repeats");
    // Both ways of delivering key repeats are tried, and each must still give only one toggle per
    // hold.
    QTest::newRow("repeats marked") << testing::Repeats::Marked;
    QTest::newRow("repeats Qt did not mark") << testing::Repeats::UnmarkedPairs;
}

void TestRates::aHeldAccessKeyLogsOnOrOffOnce()
{
    QFETCH(testing::Repeats, repeats);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* button = form->control<QPushButton>("cmdLogOn");
    // Alt+L held for as long as the keyboard repeats it forty times, twice.
    testing::holdKey(form->windowHandle(), Qt::Key_L, Qt::AltModifier, 40, repeats);
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(1));
    QCOMPARE(button->text(), QString("&Log \"Time Off\""));
    QCOMPARE(onOff(), QByteArray("1,\"11/3/2012\",\"20:30:15\",\"00:00:00\"\r\n"));

    fx->clock.advance(100);
    tick();
    testing::holdKey(form->windowHandle(), Qt::Key_L, Qt::AltModifier, 40, repeats);
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(0));
    QCOMPARE(button->text(), QString("&Log \"Time On\""));
    QCOMPARE(onOff(),
        QByteArray("1,\"11/3/2012\",\"20:30:15\",\"00:00:00\"\r\n"
                   "0,\"11/3/2012\",\"20:31:55\",\"00:01:40\"\r\n"));
}

void TestRates::totalContinuesFromSavedTime()
{
    logbook::opTimeState().OpTimeSaved = 3725;
    logbook::stationInfo().UTCOffset = 5.5;
    form->operatingTime().cmdLogOn_Click();
    fx->clock.advance(100);
    tick();
    // The 3725 s saved before plus 100 s gives 3825 s, which shows as 01:03:45. The time on counts
    // only the 100 s.
    QCOMPARE(label("lblttrack")->text(), QString("01:03:45"));
    QCOMPARE(label("lbltimeon")->text(), QString("00:01:40"));
    // The record's date and time are UTC: local 20:30:15 plus 5 h 30 min.
    QCOMPARE(onOff(), QByteArray("1,\"11/4/2012\",\"02:00:15\",\"00:00:00\"\r\n"));
}

void TestRates::offBeforeFirstTickKeepsSavedTime()
{
    logbook::opTimeState().OpTimeSaved = 500;
    form->operatingTime().cmdLogOn_Click();
    // A second click straight after the first logs off again before any tick.
    form->operatingTime().cmdLogOn_Click();
    QCOMPARE(logbook::opTimeState().OpTimeSaved, 500.0f);
    // "nspref.txt" also holds 500, so logging off wrote the unchanged total.
    QCOMPARE(savedOpTime(), 500.0f);

    // A second period, again ended before any tick, and then a counted one.
    form->operatingTime().cmdLogOn_Click();
    form->operatingTime().cmdLogOn_Click();
    QCOMPARE(logbook::opTimeState().OpTimeSaved, 500.0f);
    form->operatingTime().cmdLogOn_Click();
    fx->clock.advance(20);
    tick();
    // With 20 s counted at a tick, logging off brings the total to 520.
    form->operatingTime().cmdLogOn_Click();
    QCOMPARE(logbook::opTimeState().OpTimeSaved, 520.0f);
}

void TestRates::logOffWrapsPastMidnight()
{
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(23, 40, 0));
    form->operatingTime().cmdLogOn_Click();
    fx->clock.advance(310); // 23:45:10
    tick();
    form->operatingTime().cmdLogOn_Click();
    // "Log On after" goes past midnight: 23:45:10 plus 30 min is 00:15:10, without a date change
    // in the text.
    QCOMPARE(label("lblDialog")->text(), QString("Logged Off at 11/3/2012 23:45:10 Log On after 00:15:10"));
}

void TestRates::loggedOffClocksStandStill()
{
    form->operatingTime().cmdLogOn_Click();
    fx->clock.advance(70);
    tick();
    form->operatingTime().cmdLogOn_Click();
    fx->clock.advance(1000);
    tick();
    // The 1000 s spent logged off add nothing to either clock.
    QCOMPARE(label("lblttrack")->text(), QString("00:01:10"));
    QCOMPARE(label("lbltimeon")->text(), QString("00:01:10"));

    form->operatingTime().cmdLogOn_Click();
    tick();
    // Logging on again restarts the time on from zero, while the total keeps its 70 s.
    QCOMPARE(label("lbltimeon")->text(), QString("00:00:00"));
    QCOMPARE(label("lblttrack")->text(), QString("00:01:10"));
    fx->clock.advance(5);
    tick();
    // Five more seconds give a total of 75 s and a time on of 5 s.
    QCOMPARE(label("lblttrack")->text(), QString("00:01:15"));
    QCOMPARE(label("lbltimeon")->text(), QString("00:00:05"));

    // A band chosen meanwhile restarts the time on band.
    logbook::bandState().BandTimeStart = fx->clock.local;
    fx->clock.advance(2);
    tick();
    // The time on is measured from BandTimeStart, so 2 s after it the label shows 00:00:02.
    QCOMPARE(label("lbltimeon")->text(), QString("00:00:02"));
}

void TestRates::loggingAContactLogsOn()
{
    form->mnuopen2();
    form->control<QLineEdit>("txtNum")->setText("12");
    form->control<QLineEdit>("txtPre")->setText("A");
    form->control<QLineEdit>("txtCall")->setText("W1AW");
    form->control<QLineEdit>("txtCK")->setText("36");
    form->control<QLineEdit>("txtSec")->setText("CT");
    // Mains() logs the filled row while logged off, and that also logs on and writes a time-on
    // record.
    form->Mains();
    QCOMPARE(logbook::contactLog().QSOCount, 1);
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(1));
    QCOMPARE(onOff(), QByteArray("1,\"11/3/2012\",\"20:30:15\",\"00:00:00\"\r\n"));
    // The contact just logged counts in both rates.
    QCOMPARE(label("lblAQSO60")->text(), QString("1"));
    // A contact stamped now counts in both windows: 1 in the hour, and 1 × 3 in the 20-minute
    // label.
    QCOMPARE(label("lblAQSO20")->text(), QString("3"));
}

void TestRates::unwritableFilesAreReportedAtTimeOnAndOff_data()
{
    QTest::addColumn<QString>("folder"); // a folder where this file should be
    QTest::addColumn<QStringList>("atTimeOn");
    QTest::addColumn<QStringList>("atTimeOff");
    QTest::newRow("nsonoff.txt") << "nsonoff.txt"
                                 << QStringList {"The time on could not be recorded in \"nsonoff.txt\"."}
                                 << QStringList {"The time off could not be recorded in \"nsonoff.txt\"."};
    // "nspref.txt" is written only at time off, so nothing is reported at time on.
    QTest::newRow("nspref.txt") << "nspref.txt" << QStringList {}
                                << QStringList {"The operating time could not be saved in \"nspref.txt\"."};
}

void TestRates::unwritableFilesAreReportedAtTimeOnAndOff()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, atTimeOn);
    QFETCH(QStringList, atTimeOff);
    // A folder with the file's name takes the file's place, so the file cannot be opened for
    // writing.
    QVERIFY(QDir(fx->dir.path()).mkdir(folder));
    logbook::opTimeState().OpTimeSaved = 60;

    form->operatingTime().cmdLogOn_Click();
    QCOMPARE(fx->prompts.messageTexts(), atTimeOn);
    for (const testing::PromptRecord& r : fx->prompts.records) {
        QCOMPARE(r.title, QString("Unable to write file."));
        QCOMPARE(r.icon, platform::MsgIcon::Exclamation);
    }
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(1));

    fx->prompts.records.clear();
    fx->clock.advance(30);
    tick();
    form->operatingTime().cmdLogOn_Click();
    QCOMPARE(fx->prompts.messageTexts(), atTimeOff);
    for (const testing::PromptRecord& r : fx->prompts.records) {
        QCOMPARE(r.title, QString("Unable to write file."));
        QCOMPARE(r.icon, platform::MsgIcon::Exclamation);
    }
    // The operator is told, not held up: the state and the screen go on.
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(0));
    // 60 s saved plus 30 s counted at the tick gives 90, kept in memory even though the file could
    // not be written.
    QCOMPARE(logbook::opTimeState().OpTimeSaved, 90.0f);
    QVERIFY(label("lblDialog")->text().startsWith("Logged Off at "));
}

void TestRates::endOfProgramWhileOn()
{
    // File > Exit while logged off: nothing is written.
    form->startup().mnuExit_Click();
    // Exiting while logged off leaves both files unwritten.
    QVERIFY(!QFile::exists(fx->path("nspref.txt")));
    QVERIFY(!QFile::exists(fx->path("nsonoff.txt")));

    logbook::opTimeState().OpTimeSaved = 40;
    form->operatingTime().cmdLogOn_Click();
    fx->clock.advance(50);
    tick();
    // Exiting while logged on logs off first, which writes the time-off record and saves the
    // total.
    form->startup().mnuExit_Click();
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(0));
    QCOMPARE(logbook::opTimeState().OpTimeSaved, 90.0f);
    QCOMPARE(onOff(),
        QByteArray("1,\"11/3/2012\",\"20:30:15\",\"00:00:00\"\r\n"
                   "0,\"11/3/2012\",\"20:31:05\",\"00:01:30\"\r\n"));
    QCOMPARE(savedOpTime(), 90.0f);
}

QTEST_MAIN(TestRates)
#include "tst_rates.moc"
