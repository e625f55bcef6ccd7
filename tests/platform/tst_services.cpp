// The small platform services, each through its test double and through the
// real thing: clock, settings store, random source, timers, the input-free
// yield, keying lines, and the filter of boxes saved between quotes.

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keying_line.h"
#include "platform/quoted_text.h"
#include "platform/random_source.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "support/event_waits.h"
#include "support/fakes.h"
#include "support/port_fakes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using platform::kStoreApplication;
using platform::kStoreSection;

// The test slots run in the order declared, each after initTestCase, and all of them share the
// settings folder in config_, so a file or folder that one test leaves there is still present for
// the tests after it.
class TestServices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void realClockCountsMicroseconds();
    void spinWaitEndsUnderTheTestClock();
    void sleepUntilMovesTheTestClockToTheDeadline();

    void settingsStoreKeepsTextsBetweenRuns();
    void settingsStoreReportsAFailedWrite();
    void settingsStoreDouble();

    void randomNumbersStayBelowOne();
    void randomDouble();

    void realTimersFire();
    void fakeTimersFireWhenTheTestSays_data();
    void fakeTimersFireWhenTheTestSays();

    void yieldWithoutInputRunsTimersAndPostedEvents();
    void recordedYields();

    void keyingLinesDriveTheirPorts();
    void recordedKeyingReadsAsTimedStretches();

    void quotedBoxesKeepOutWhatTheFileCannotHold_data();
    void quotedBoxesKeepOutWhatTheFileCannotHold();

private:
    // This temporary folder stands in for the settings home for the whole run; QTemporaryDir
    // removes it and everything written under it when the test object is destroyed.
    QTemporaryDir config_;
};

void TestServices::initTestCase()
{
    // QSettings reads the folder once per process: before its first use.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void TestServices::realClockCountsMicroseconds()
{
    platform::Clock& c = platform::clock();
    // The microsecond reading is bracketed by two millisecond readings. With ms0 = 1000, us =
    // 1000400 and ms1 = 1000, the check 1000 <= 1000 <= 1000 holds only if both units count from
    // the same origin.
    const qint64 ms0 = c.tickMs();
    const qint64 us = c.tickUs();
    const qint64 ms1 = c.tickMs();
    QVERIFY(ms0 <= us / 1000 && us / 1000 <= ms1);

    // The wait ends at the deadline, not before it; a deadline already past
    // returns at once.
    const qint64 deadline = c.tickUs() + 3000;
    c.sleepUntilUs(deadline);
    QVERIFY(c.tickUs() >= deadline);
    const qint64 before = c.tickUs();
    // The deadline lies a second in the past, so the call must return at once; 100 ms leaves room
    // for the scheduler without allowing a real one-second wait.
    c.sleepUntilUs(before - 1000000);
    QVERIFY(c.tickUs() - before < 100000);
}

void TestServices::spinWaitEndsUnderTheTestClock()
{
    // While this object lives, platform::clock() answers from it, and each reading moves it on by
    // advancePerReadingUs.
    testing::FakeClock clock;
    clock.nowUs = 5000;
    clock.advancePerReadingUs = 250;
    // A wait that reads the clock until a time has come, as the keying's
    // timing loop does.
    const qint64 end = platform::clock().tickUs() + 60000;
    int readings = 0;
    while (platform::clock().tickUs() < end)
        ++readings;
    // The end is 60000 µs past the first reading. At 250 µs a step, the 240th reading in the loop
    // equals the end, so the loop counts 239 readings. The reading after that lies 250 µs past the
    // end, and tickMs truncates it to whole milliseconds.
    QCOMPARE(readings, 60000 / 250 - 1);
    QCOMPARE(platform::clock().tickMs(), (end + 250) / 1000);
}

void TestServices::sleepUntilMovesTheTestClockToTheDeadline()
{
    testing::FakeClock clock;
    // Under the fake, sleeping moves nowUs straight to the deadline and records it in
    // sleptUntilUs, so 92307 µs reads back as 92 ms after truncation.
    platform::clock().sleepUntilUs(92307);
    QCOMPARE(clock.nowUs, 92307);
    QCOMPARE(platform::clock().tickMs(), 92);
    // An earlier deadline leaves both nowUs and sleptUntilUs at 92307, so a past deadline neither
    // moves the clock back nor counts as a sleep.
    platform::clock().sleepUntilUs(1000); // already past
    QCOMPARE(clock.nowUs, 92307);
    QCOMPARE(clock.sleptUntilUs, 92307);
    // sleepMs advances in milliseconds: 92307 + 8 × 1000 gives 100307, and the count is kept in
    // sleptMs.
    platform::clock().sleepMs(8);
    QCOMPARE(clock.nowUs, 100307);
    QCOMPARE(clock.sleptMs, 8);
}

void TestServices::settingsStoreKeepsTextsBetweenRuns()
{
    platform::SettingsStore& store = platform::settingsStore();
    // The text mixes non-ASCII Latin-1 letters with an apostrophe and double quotes, which must
    // come back from the file unchanged.
    const QString address = QString::fromLatin1("12 Rue de l'\xc9glise, \"Le Ch\xe2teau\"");
    QVERIFY(store.setValue(kStoreApplication, kStoreSection, "UserAddressLine1", address));
    QVERIFY(store.setValue(kStoreApplication, kStoreSection, "UserCWLoopOffset", "0"));
    // An empty value is a real stored value: reading it back gives "" rather than the default
    // "none".
    QVERIFY(store.setValue(kStoreApplication, kStoreSection, "UserEMail", ""));

    // Read back through a store that starts from the file, as the next run.
    QCOMPARE(store.value(kStoreApplication, kStoreSection, "UserAddressLine1"), address);
    QCOMPARE(store.value(kStoreApplication, kStoreSection, "UserCWLoopOffset", "5"), QString("0"));
    QCOMPARE(store.value(kStoreApplication, kStoreSection, "UserEMail", "none"), QString(""));
    // A key that was never written gives the default passed in, and a section that was never
    // written gives an empty QString when no default is passed.
    QCOMPARE(store.value(kStoreApplication, kStoreSection, "UserClubName", "none"), QString("none"));
    QCOMPARE(store.value(kStoreApplication, "Other", "UserAddressLine1"), QString());
    QVERIFY(QFile::exists(config_.filePath("Quenda/Tesmar_Software.ini")));
}

void TestServices::settingsStoreReportsAFailedWrite()
{
    // A folder where the file should be: nothing can be written there.
    QVERIFY(QDir(config_.path()).mkpath("Quenda/Blocked.ini"));
    // The application name leads to a path where a folder now stands, so the store cannot create
    // its file and setValue returns false instead of failing silently.
    QVERIFY(!platform::settingsStore().setValue("Blocked", kStoreSection, "UserEMail", "x"));
}

void TestServices::settingsStoreDouble()
{
    // While it lives, this fake stands behind platform::settingsStore(), and setting() reads its
    // stored value directly.
    testing::FakeSettingsStore store;
    platform::SettingsStore& s = platform::settingsStore();
    QVERIFY(s.setValue(kStoreApplication, kStoreSection, "UserCWSelection", "2"));
    QCOMPARE(store.setting("UserCWSelection"), QString("2"));
    QCOMPARE(s.value(kStoreApplication, kStoreSection, "UserCWSelection", "0"), QString("2"));
    QCOMPARE(s.value(kStoreApplication, kStoreSection, "UserEMail", "none"), QString("none"));
    // With writes refused, setValue reports false and the earlier value "2" is left in place.
    store.refuseWrites = true;
    QVERIFY(!s.setValue(kStoreApplication, kStoreSection, "UserCWSelection", "3"));
    QCOMPARE(store.setting("UserCWSelection"), QString("2"));
}

void TestServices::randomNumbersStayBelowOne()
{
    platform::RandomSource& r = platform::randomSource();
    r.reseed();
    double sum = 0, low = 1, high = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double v = r.next();
        QVERIFY(v >= 0 && v < 1);
        sum += v;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The mean of 20000 uniform draws has a standard error near 0.29 / √20000 ≈ 0.002, so a margin
    // of 0.02 is about ten standard errors.
    QVERIFY(qAbs(sum / n - 0.5) < 0.02);
    // The chance that none of 20000 draws falls below 0.001 is 0.999^20000 ≈ e^-20, so a working
    // source passes both ends.
    QVERIFY(low < 0.001 && high > 0.999);

    // Seeds taken at different times give different sequences.
    testing::FakeClock clock;
    clock.nowUs = 1000;
    r.reseed();
    const double first = r.next();
    clock.nowUs = 2000;
    r.reseed();
    QVERIFY(r.next() != first);
}

void TestServices::randomDouble()
{
    // The fake hands out its queued values in order, counts reseeds, and gives 0.0 once the queue
    // is empty.
    testing::FakeRandom fake;
    fake.values << 0.25 << 0.999;
    platform::randomSource().reseed();
    QCOMPARE(fake.reseeds, 1);
    QCOMPARE(platform::randomSource().next(), 0.25);
    QCOMPARE(platform::randomSource().next(), 0.999);
    QCOMPARE(platform::randomSource().next(), 0.0);
}

void TestServices::realTimersFire()
{
    QObject owner;
    platform::Timer* t = platform::makeTimer(&owner, "Timer1");
    QCOMPARE(t->objectName(), QString("Timer1"));
    QCOMPARE(t->parent(), &owner);
    QSignalSpy fired(t, &platform::Timer::timeout);

    // Enabled with no interval: never fires, until an interval comes. (A
    // timer of 0 ms would fire at every turn of the event loop.)
    t->setEnabled(true);
    // An enabled timer with no interval has not fired after this wait, unlike a real 0 ms QTimer.
    QVERIFY(testing::letTimersDueWithin(30));
    QCOMPARE(fired.count(), 0);
    t->setInterval(5);
    // QTRY_VERIFY polls while the event loop runs, so at least three 5 ms periods must pass within
    // its timeout.
    QTRY_VERIFY(fired.count() >= 3);
    t->setEnabled(false);
    QVERIFY(!t->isEnabled());
    const int stopped = fired.count();
    QVERIFY(testing::letTimersDueWithin(30));
    QCOMPARE(fired.count(), stopped);

    platform::Timer* once = platform::makeTimer(&owner, "tmrEnd");
    QSignalSpy onceFired(once, &platform::Timer::timeout);
    // A single-shot timer disables itself after it fires, which the isEnabled check after the
    // first timeout confirms.
    once->setSingleShot(true);
    once->setInterval(5);
    once->setEnabled(true);
    QTRY_COMPARE(onceFired.count(), 1);
    QVERIFY(!once->isEnabled());
    QVERIFY(testing::letTimersDueWithin(30));
    QCOMPARE(onceFired.count(), 1);
}

void TestServices::fakeTimersFireWhenTheTestSays_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("singleShot");
    // The fires column is how many of three forced fire() calls reach the slot. A periodic timer
    // fires every time, a one-shot fires once and is then disabled, and a disabled timer or one
    // with a 0 interval never fires.
    QTest::addColumn<int>("fires"); // of three tries
    QTest::newRow("periodic") << 333 << true << false << 3;
    QTest::newRow("one-shot") << 40 << true << true << 1;
    QTest::newRow("disabled") << 333 << false << false << 0;
    QTest::newRow("interval 0 never fires") << 0 << true << false << 0;
}

void TestServices::fakeTimersFireWhenTheTestSays()
{
    QFETCH(int, interval);
    QFETCH(bool, enabled);
    QFETCH(bool, singleShot);
    QFETCH(int, fires);
    // Each timer made while this object lives is registered under its object name, and find
    // returns nullptr for a name that was never made.
    testing::FakeTimers timers;
    QObject owner;
    platform::Timer* t = platform::makeTimer(&owner, "Timer1");
    QCOMPARE(timers.find("Timer1"), t);
    QCOMPARE(timers.find("Timer2"), nullptr);
    int ticks = 0;
    connect(t, &platform::Timer::timeout, &owner, [&] { ++ticks; });
    t->setSingleShot(singleShot);
    t->setInterval(interval);
    t->setEnabled(enabled);
    for (int i = 0; i < 3; ++i)
        timers.find("Timer1")->fire();
    QCOMPARE(ticks, fires);
}

void TestServices::yieldWithoutInputRunsTimersAndPostedEvents()
{
    bool posted = false, timed = false;
    // One event is posted as a queued call and one comes from a 0 ms timer; a single yield must
    // deliver both.
    QMetaObject::invokeMethod(
        this, [&] { posted = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, this, [&] { timed = true; });
    platform::doEventsWithoutInput();
    QVERIFY(posted);
    QVERIFY(timed);
}

void TestServices::recordedYields()
{
    // Each yield kind is counted separately, and meanwhile runs inside each yield after the count
    // has gone up, so the third call already sees withoutInput == 3.
    testing::RecordedYields yields;
    testing::FakeWavePlayers players;
    auto player = platform::makeWavePlayer();
    QVERIFY(player->play("Dupe.wav"));
    // A bounded wait on a sound, as the prompts wait: the sound ends while
    // the third yield runs.
    yields.meanwhile = [&] {
        if (yields.withoutInput == 3)
            players.last()->playing = false;
    };
    int waited = 0;
    // The limit of 100 keeps the wait bounded if the sound never stops. Here the loop runs three
    // times: the third yield clears playing, so the next check ends the loop.
    while (player->isPlaying() && waited < 100) {
        platform::doEventsWithoutInput();
        ++waited;
    }
    QCOMPARE(waited, 3);
    QCOMPARE(yields.withoutInput, 3);
    QCOMPARE(yields.doEvents, 0);
    platform::doEvents();
    QCOMPARE(yields.doEvents, 1);
    QCOMPARE(players.last()->played, QStringList {"Dupe.wav"});
}

void TestServices::keyingLinesDriveTheirPorts()
{
    testing::FakeSerialPorts serial;
    testing::FakeParallelPorts parallel;
    auto comm = platform::makeSerialPort();
    auto lpt = platform::makeParallelPort();
    QVERIFY(comm->open(2, "9600,N,8,1"));
    QVERIFY(lpt->open(0x378));

    // Both lines share one serial port, each driving its own control signal, so each signal's
    // record must hold exactly its own down and up.
    platform::SerialKeyingLine rts(*comm, platform::SerialKeyingLine::Rts);
    platform::SerialKeyingLine dtr(*comm, platform::SerialKeyingLine::Dtr);
    platform::ParallelKeyingLine printer(*lpt);
    // Every line is keyed down and then up, and both calls must report success.
    for (platform::KeyingLine* line : std::initializer_list<platform::KeyingLine*> {&rts, &dtr, &printer}) {
        QVERIFY(line->setKeyDown(true));
        QVERIFY(line->setKeyDown(false));
    }
    auto* port = serial.made.last().data();
    QCOMPARE(port->rts.size(), 2);
    QVERIFY(port->rts[0].on && !port->rts[1].on);
    QCOMPARE(port->dtr.size(), 2);
    QVERIFY(port->dtr[0].on && !port->dtr[1].on);
    const auto* p = parallel.made.last();
    QCOMPARE(p->writes.size(), 2);
    QCOMPARE(p->writes[0].second, quint8(3));
    QCOMPARE(p->writes[1].second, quint8(2));

    // A closed parallel port refuses; the line says so.
    lpt->close();
    // Once the port is closed, the write is refused and setKeyDown passes that refusal on as
    // false.
    QVERIFY(!printer.setKeyDown(true));
}

void TestServices::recordedKeyingReadsAsTimedStretches()
{
    testing::FakeClock clock;
    // The line records each setKeyDown with its time, and lineStretches turns those records,
    // together with an end time, into runs of down or up in milliseconds.
    testing::RecordingKeyingLine line;
    // "A" at 20 words per minute: 60 ms down, 60 up, 180 down, 180 up.
    const QString pattern = "10111000";
    qint64 end = platform::clock().tickUs();
    for (QChar digit : pattern) {
        line.setKeyDown(digit == '1');
        end += 60000;
        // Sleeping to an absolute deadline, rather than for 60 ms each time, keeps the steps from
        // drifting as they add up.
        platform::clock().sleepUntilUs(end);
    }
    const QList<std::pair<bool, double>> expected {{true, 60}, {false, 60}, {true, 180}, {false, 180}};
    QCOMPARE(testing::lineStretches(line.calls, platform::clock().tickUs()), expected);
    QVERIFY(!line.isDown());
}

void TestServices::quotedBoxesKeepOutWhatTheFileCannotHold_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // Every case is tried twice, typed key by key and pasted from the clipboard, so the filter has
    // to cover both ways text enters the box.
    for (const QString how : {"typed", "pasted"}) {
        QTest::addRow("%s quote", qPrintable(how)) << how << "Club \"A\""
                                                   << "Club A";
        QTest::addRow("%s line breaks", qPrintable(how)) << how << "a\r\nb\nc"
                                                         << "abc";
        QTest::addRow("%s Latin-1 letters", qPrintable(how))
            << how << QString::fromLatin1("Z\xfcrich \xe9t\xe9")
            << QString::fromLatin1("Z\xfcrich \xe9t\xe9");
        QTest::addRow("%s beyond Latin-1", qPrintable(how))
            << how << QString::fromUtf8("5\u20ac \u0142") << "5 ";
    }
}

void TestServices::quotedBoxesKeepOutWhatTheFileCannotHold()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QLineEdit box;
    platform::keepQuotable(&box);
    box.show();
    // Key events sent before the window is exposed may not reach the box, so the test waits for
    // exposure first.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (how == "typed") {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, c, Qt::NoModifier);
    } else {
        QApplication::clipboard()->setText(text);
        box.paste();
    }
    QCOMPARE(box.text(), kept);
    // Whatever the box kept must also pass fitsQuotedItem, so the filter and the check of a single
    // character agree.
    for (QChar c : box.text())
        QVERIFY(platform::fitsQuotedItem(c));
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
