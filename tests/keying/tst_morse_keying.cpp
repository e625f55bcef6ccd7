// Characters keyed as Morse on a line by the keying thread, as the program
// keys a message, timed by the fake clock handed to it: the table, the
// element timing of the three methods, the word space, and the key let go
// whatever ends the character.

#include "keying/cw_settings.h"
#include "keying/line_sender.h"
#include "keying/morse_code.h"
#include "keying/morse_keying.h"
#include "support/fakes.h"
#include "support/morse_reading.h"
#include "support/port_fakes.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <csignal>
#include <functional>

using keying::CWSettings;
using keying::TimingMode;
using testing::LineCall;

namespace {

using Stretches = QList<std::pair<bool, double>>;

// A recording line that lets a test act as each change is made.
class WatchedLine final : public platform::KeyingLine {
public:
    // Every change is first stored in the recording line, so by the time onChange runs, the call
    // it is told about is already in record.calls.
    testing::RecordingKeyingLine record;
    // Gets the index of the call just recorded, counted from 0 for the first change, and its
    // direction. A test can use it to move the clock, change the settings or raise a signal at one
    // exact point in the keying.
    std::function<void(int callIndex, bool down)> onChange;
    bool setKeyDown(bool down) override
    {
        record.setKeyDown(down);
        if (onChange)
            onChange(int(record.calls.size()) - 1, down);
        return true;
    }
};

// Written inside the signal handler, so they use the type the C standard lets a handler write.
// Resetting them to 0 and -1 before each use shows whether the handler has run.
volatile std::sig_atomic_t terminations = 0;
volatile std::sig_atomic_t lineCallsAtTermination = -1;
// Points the handler at the calls of the line being watched; the handler records -1 when it is
// null.
const QList<LineCall>* watchedCalls = nullptr;

// Counts each delivery and takes the number of line calls at that moment. That number shows how
// far the keying had got when the signal was handled.
extern "C" void countTermination(int)
{
    terminations = terminations + 1;
    // Delivered by raise() on this thread, between the keyer's steps.
    lineCallsAtTermination = watchedCalls ? int(watchedCalls->size()) : -1;
}

} // namespace

class TestMorseKeying : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void patterns_data();
    void patterns();
    void everyLetterAndDigitHasItsOwnWellFormedPattern();
    void timerKeysEachElementFromTheLastDeadline();
    void aStallIsMadeUpOnlyWhenItIsShort_data();
    void aStallIsMadeUpOnlyWhenItIsShort();
    void unitByTimingMethod_data();
    void unitByTimingMethod();
    void wordSpace_data();
    void wordSpace();
    void aSpeedWithNoUnitKeysNothing_data();
    void aSpeedWithNoUnitKeysNothing();
    void speedChangesWithinACharacter_data();
    void speedChangesWithinACharacter();
    void aRequestToEndLetsTheKeyGoFirst();
    void theLoopCountsUpToItsLimit_data();
    void theLoopCountsUpToItsLimit();

private:
    // Keys `text` on the keying thread and returns when it has ended.
    void keyOnThread(const QString& text, platform::KeyingLine* line);
    // The settings as they stand now, handed to the thread.
    void handSettings() { sender->setParams(keying::keyingParamsOf(*settings)); }

    // The fake clock the sender reads and sleeps on. It starts each test at 0, and tests set nowUs
    // and advancePerReadingUs on it directly.
    std::unique_ptr<testing::FakeClock> clock;
    std::unique_ptr<CWSettings> settings;
    std::unique_ptr<keying::LineSender> sender;
};

// Hands the text to a fresh sender and polls until the whole text has been taken and the sender is
// idle. Taking every character is not enough on its own, since the last character may still be
// keying.
void TestMorseKeying::keyOnThread(const QString& text, platform::KeyingLine* line)
{
    // The sender holds a reference to *clock, so the clock has to outlive it; cleanup resets them
    // in that order.
    sender = std::make_unique<keying::LineSender>(*clock, keying::LineSender::Priority::Ordinary);
    handSettings();
    sender->setLine(line);
    sender->setText(text);
    // Progress reports only the characters taken since the last collect, so they are summed here.
    for (int taken = 0;;) {
        const keying::LineSender::Progress p = sender->collect();
        taken += p.taken;
        if (taken >= text.size() && p.idle)
            break;
        // Waits for the sender's next progress, up to the limit, so the loop does not spin.
        sender->waitForProgress(1000);
    }
    // The line is a local in the caller, while the sender lives until cleanup; detaching it keeps
    // the sender from holding a dangling pointer.
    sender->setLine(nullptr);
}

void TestMorseKeying::init()
{
    clock = std::make_unique<testing::FakeClock>();
    settings = std::make_unique<CWSettings>();
    // At 20 WPM the unit is 60 ms, which gives the numbers the timing tests expect when they set
    // no speed of their own.
    settings->setCWSpeed("20");
}

void TestMorseKeying::cleanup()
{
    sender.reset();
    settings.reset();
    clock.reset();
}

void TestMorseKeying::patterns_data()
{
    QTest::addColumn<QString>("ch");
    QTest::addColumn<QByteArray>("pattern");
    // Each byte is one unit, 1 with the key down and 0 with it up. Every pattern ends in the
    // three-unit gap after the character, so E is one dit plus three units up.
    QTest::newRow("E, one dit") << "E" << QByteArray("1000");
    QTest::newRow("A, dit dah") << "A" << QByteArray("10111000");
    QTest::newRow("a lower-case letter keys its capital") << "a" << QByteArray("10111000");
    QTest::newRow("0, five dahs, 22 units") << "0" << QByteArray("1110111011101110111000");
    QTest::newRow("full stop") << "." << QByteArray("10111010111010111000");
    QTest::newRow("slash") << "/" << QByteArray("1110101011101000");
    QTest::newRow("[ is AR") << "[" << QByteArray("1011101011101000");
    QTest::newRow("] is SK") << "]" << QByteArray("101010111010111000");
    QTest::newRow("; is KN") << ";" << QByteArray("111010111011101000");
    QTest::newRow("backslash is CL") << "\\" << QByteArray("111010111010101110101000");
    QTest::newRow("= is BT") << "=" << QByteArray("1110101010111000");
    QTest::newRow("- is BT as well") << "-" << QByteArray("1110101010111000");
    // A character with no code gives an empty pattern, so it keys nothing and takes no time.
    QTest::newRow("( keys nothing") << "(" << QByteArray();
    QTest::newRow("+ keys nothing") << "+" << QByteArray();
    QTest::newRow("a line break keys nothing") << "\r" << QByteArray();
    QTest::newRow("! keys nothing of its own") << "!" << QByteArray();
    QTest::newRow("an accented letter keys nothing") << QString(QChar(0xE9)) << QByteArray();
    QTest::newRow("dotless i is not I") << QString(QChar(0x131)) << QByteArray();
}

void TestMorseKeying::patterns()
{
    QFETCH(QString, ch);
    QFETCH(QByteArray, pattern);
    QCOMPARE(keying::morsePattern(ch.at(0)), pattern);
}

void TestMorseKeying::everyLetterAndDigitHasItsOwnWellFormedPattern()
{
    // A slip in the table (a code given twice, a stray symbol) shows here:
    // every pattern is dits and dahs one unit apart, ending with three units
    // up, and no two characters share one.
    const QRegularExpression wellFormed("^(1|111)(0(1|111))*000$");
    // Each pattern is added only after it is checked against those already seen, so a shared code
    // fails at its second character.
    QSet<QByteArray> seen;
    for (char c : QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/")) {
        const QByteArray p = keying::morsePattern(QLatin1Char(c));
        const QByteArray name(1, c);
        QVERIFY2(wellFormed.match(QString::fromLatin1(p)).hasMatch(), name.constData());
        QVERIFY2(!seen.contains(p), name.constData());
        seen.insert(p);
    }
    // 26 letters, 10 digits and 4 signs make 40 patterns, all of them distinct.
    QCOMPARE(seen.size(), 40);
}

void TestMorseKeying::timerKeysEachElementFromTheLastDeadline()
{
    testing::RecordingKeyingLine line;
    keyOnThread("EA", &line);
    // Traced at 60 ms a unit: E goes down at 0 and up at 60, and its gap ends at 240. A goes down
    // at 240, up at 300, down at 360 and up at 540, and its gap ends at 720.
    QCOMPARE(testing::changeTimes(line.calls), (QList<double> {0, 60, 240, 300, 360, 540}));
    QCOMPARE(clock->nowUs, 720000);
    QVERIFY(!line.isDown());

    // Every reading of the clock costs time: no element is off by more than
    // that, and the time does not pile up over the character.
    line.calls.clear();
    clock->nowUs = 0;
    // Each reading of the clock adds 0.7 ms. Because every element is scheduled from the last
    // deadline, each stretch stays within 0.7 ms of its nominal length and the character still
    // ends at 480 ms.
    clock->advancePerReadingUs = 700;
    keyOnThread("A", &line);
    clock->advancePerReadingUs = 0;
    QCOMPARE(clock->nowUs, 480000);
    const Stretches s = testing::lineStretches(line.calls, clock->nowUs);
    const QList<double> nominal {60, 60, 180, 180};
    QCOMPARE(s.size(), nominal.size());
    for (qsizetype i = 0; i < s.size(); ++i)
        QVERIFY2(qAbs(s[i].second - nominal[i]) <= 0.7 + 1e-9, qPrintable(QString::number(s[i].second)));
}

void TestMorseKeying::aStallIsMadeUpOnlyWhenItIsShort_data()
{
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<Stretches>("stretches");
    QTest::addColumn<double>("endMs");
    // "A" at 20 WPM; the machine holds the keyer as it lets the key up after
    // the dit. The dah keeps its length whenever it starts; the gap after it
    // ends on the schedule, but keeps at least half its 180 ms.
    QTest::newRow("within its element: absorbed")
        << 20 << Stretches {{true, 60}, {false, 60}, {true, 180}, {false, 180}} << 480.0;
    // The dit's gap is 70 ms instead of 60. The dah keeps its 180 ms, and the last gap shrinks to
    // 170 so that the character ends at 60+70+180+170 = 480.
    QTest::newRow("past its element: the gap after the dah makes it up")
        << 70 << Stretches {{true, 60}, {false, 70}, {true, 180}, {false, 170}} << 480.0;
    QTest::newRow("by more than a unit: still made up, the message on time")
        << 100 << Stretches {{true, 60}, {false, 100}, {true, 180}, {false, 140}} << 480.0;
    // Making up 140 ms would leave the last gap only 40 ms. It stops at half of 180, which is 90,
    // so the end is 60+200+180+90 = 530.
    QTest::newRow("more than half the gap can give: the rest is given up")
        << 200 << Stretches {{true, 60}, {false, 200}, {true, 180}, {false, 90}} << 530.0;
}

void TestMorseKeying::aStallIsMadeUpOnlyWhenItIsShort()
{
    QFETCH(int, stallMs);
    QFETCH(Stretches, stretches);
    QFETCH(double, endMs);
    WatchedLine line;
    // Call 1 is the key going up after A's dit, so the stall falls in the first gap.
    line.onChange = [&](int index, bool) {
        if (index == 1)
            clock->nowUs += stallMs * 1000;
    };
    keyOnThread("A", &line);
    QCOMPARE(testing::lineStretches(line.record.calls, clock->nowUs), stretches);
    QCOMPARE(double(clock->nowUs) / 1000, endMs);
}

void TestMorseKeying::unitByTimingMethod_data()
{
    QTest::addColumn<TimingMode>("mode");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<double>("ditMs");
    QTest::addColumn<double>("characterMs");
    // 1200/13 = 92.3077 ms; Timer mode keeps the microseconds, and E's four units come to 369.231
    // ms.
    QTest::newRow("Timer, 13 WPM: the unit to the microsecond")
        << TimingMode::Timer << "13" << 92.308 << 369.231;
    QTest::newRow("Timer, 20 WPM") << TimingMode::Timer << "20" << 60.0 << 240.0;
    QTest::newRow("Timer, a speed of 12.5") << TimingMode::Timer << "12.5" << 96.0 << 384.0;
    QTest::newRow("Sleep, 13 WPM: whole milliseconds") << TimingMode::Sleep << "13" << 92.0 << 368.0;
    // 1200/32 is 37.5. Sleep mode rounds to whole milliseconds with ties going to the even
    // neighbour, so it gives 38, and 96 WPM gives 12 for 12.5.
    QTest::newRow("Sleep, 32 WPM: 37.5 to the even 38") << TimingMode::Sleep << "32" << 38.0 << 152.0;
    QTest::newRow("Sleep, 96 WPM: 12.5 to the even 12") << TimingMode::Sleep << "96" << 12.0 << 48.0;
}

void TestMorseKeying::unitByTimingMethod()
{
    QFETCH(TimingMode, mode);
    QFETCH(QString, speed);
    QFETCH(double, ditMs);
    QFETCH(double, characterMs);
    settings->selectTimingMode(mode);
    settings->setCWSpeed(speed);
    testing::RecordingKeyingLine line;
    keyOnThread("E", &line);
    const Stretches s = testing::lineStretches(line.calls, clock->nowUs);
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0].first, true);
    QCOMPARE(qRound(s[0].second * 1000), qRound(ditMs * 1000));
    QCOMPARE(clock->nowUs, qRound64(characterMs * 1000));
    // Only Sleep mode is expected to sleep on the clock; the other modes are expected not to.
    QCOMPARE(clock->sleptMs > 0, mode == TimingMode::Sleep);
}

void TestMorseKeying::wordSpace_data()
{
    QTest::addColumn<QString>("wordSpace");
    QTest::addColumn<double>("upMs");
    // At 60 ms a unit, eight units come to 480 ms. The setting adds or takes away whole units, and
    // below -8 it is held at no time at all.
    QTest::newRow("0: eight units") << "0" << 480.0;
    QTest::newRow("2: two more") << "2" << 600.0;
    QTest::newRow("-4: four less") << "-4" << 240.0;
    QTest::newRow("-8: no time at all") << "-8" << 0.0;
    QTest::newRow("below -8 acts as -8") << "-20" << 0.0;
    QTest::newRow("2.5 to the even 2") << "2.5" << 600.0;
    QTest::newRow("3.5 to the even 4") << "3.5" << 720.0;
    QTest::newRow("not a number: the blank keys nothing") << "-" << 0.0;
}

void TestMorseKeying::wordSpace()
{
    QFETCH(QString, wordSpace);
    QFETCH(double, upMs);
    settings->setWordSpace(wordSpace);
    testing::RecordingKeyingLine line;
    keyOnThread(" ", &line);
    QCOMPARE(double(clock->nowUs) / 1000, upMs);
    for (const LineCall& c : line.calls)
        QVERIFY(!c.on);
    // A word space only holds the key up, and a space of no length makes no call at all.
    QCOMPARE(line.calls.isEmpty(), upMs == 0);
}

void TestMorseKeying::aSpeedWithNoUnitKeysNothing_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<TimingMode>("mode");
    QTest::newRow("0, Timer") << "0" << TimingMode::Timer;
    QTest::newRow("0, Sleep") << "0" << TimingMode::Sleep;
    QTest::newRow("below 0, as the speed steps can go") << "-3" << TimingMode::Timer;
    QTest::newRow("below 0, Loop") << "-3" << TimingMode::Loop;
    QTest::newRow("not a number") << "fast" << TimingMode::Sleep;
    QTest::newRow("empty") << "" << TimingMode::Timer;
}

void TestMorseKeying::aSpeedWithNoUnitKeysNothing()
{
    QFETCH(QString, speed);
    QFETCH(TimingMode, mode);
    // Gives the Loop mode a calibration, so the Loop row fails only because of its speed.
    settings->setLoopsPer60ms(1000);
    settings->selectTimingMode(mode);
    settings->setCWSpeed(speed);
    testing::RecordingKeyingLine line;
    keyOnThread("EA0 T", &line);
    // No call and no time at all: no character of the text is keyed, and the space takes no time
    // either.
    QCOMPARE(line.calls.size(), 0);
    QCOMPARE(clock->nowUs, 0);
    QCOMPARE(clock->sleptMs, 0);
}

void TestMorseKeying::speedChangesWithinACharacter_data()
{
    QTest::addColumn<int>("atCall");
    QTest::addColumn<QString>("newSpeed");
    QTest::addColumn<Stretches>("stretches");
    QTest::addColumn<double>("endMs");
    // "A" at 20 WPM: 1 0 111 000.
    QTest::newRow("slower from the next element on")
        << 1 << "10" << Stretches {{true, 60}, {false, 60}, {true, 360}, {false, 360}} << 840.0;
    // Call 2 is the dah's key-down. The speed falls to 0 there, and the row expects the key up
    // after 60 ms with no gap following it.
    QTest::newRow("no unit while the key is down: let go at once")
        << 2 << "0" << Stretches {{true, 60}, {false, 60}, {true, 60}, {false, 0}} << 180.0;
    QTest::newRow("not a number while the key is up: nothing more")
        << 1 << "x" << Stretches {{true, 60}, {false, 60}} << 120.0;
}

void TestMorseKeying::speedChangesWithinACharacter()
{
    QFETCH(int, atCall);
    QFETCH(QString, newSpeed);
    QFETCH(Stretches, stretches);
    QFETCH(double, endMs);
    // The operator steps the speed while the character is being keyed: the
    // change is seen at the next element.
    WatchedLine line;
    // Runs on the call the row names, so the new settings reach the sender partway through A. The
    // expected stretches show the change taking effect from the next element.
    line.onChange = [&](int index, bool) {
        if (index == atCall) {
            settings->setCWSpeed(newSpeed);
            handSettings();
        }
    };
    keyOnThread("A", &line);
    QCOMPARE(testing::lineStretches(line.record.calls, clock->nowUs), stretches);
    QCOMPARE(double(clock->nowUs) / 1000, endMs);
    QVERIFY(!line.record.isDown());
}

void TestMorseKeying::aRequestToEndLetsTheKeyGoFirst()
{
    // Installs the counting handler for SIGTERM and keeps the earlier one in before, so it can be
    // put back at the end.
    struct sigaction counting { };
    counting.sa_handler = countTermination;
    sigemptyset(&counting.sa_mask);
    struct sigaction before { };
    QCOMPARE(sigaction(SIGTERM, &counting, &before), 0);
    terminations = 0;
    lineCallsAtTermination = -1;

    // The request comes as the key goes down for the dah of "T".
    WatchedLine line;
    // Set before keying starts, so the handler can see how many line calls had been made.
    watchedCalls = &line.record.calls;
    // Raises SIGTERM as T's dah goes down, which is call 0 with the key down.
    line.onChange = [](int index, bool down) {
        if (index == 0 && down)
            std::raise(SIGTERM);
    };
    keyOnThread("T", &line);
    const QList<double> times = testing::changeTimes(line.record.calls);
    const int termsAfter = terminations;
    const int callsThen = lineCallsAtTermination;

    // Held, then delivered once the key was up; the handler that was there
    // before is back for the next one.
    std::raise(SIGTERM);
    const int termsLater = terminations;
    watchedCalls = nullptr;
    sigaction(SIGTERM, &before, nullptr);

    // The dah is cut short: the key goes up at 60 ms instead of 180, and the clock stops there.
    QCOMPARE(times, (QList<double> {0, 60}));
    QVERIFY(!line.record.isDown());
    QCOMPARE(clock->nowUs, 60000);
    QCOMPARE(termsAfter, 1);
    // The handler saw two calls, so it ran only after the key-up had been made. The later count of
    // 2 shows that the handler was still installed for the second raise.
    QCOMPARE(callsThen, 2);
    QCOMPARE(termsLater, 2);
}

void TestMorseKeying::theLoopCountsUpToItsLimit_data()
{
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("count");
    QTest::newRow("a whole limit") << 1000.0 << 1000.0;
    // A fraction counts as a whole extra pass, so 1000.5 gives 1001, while 0 or less gives no
    // pass.
    QTest::newRow("a fraction counts one pass more") << 1000.5 << 1001.0;
    QTest::newRow("0: no pass") << 0.0 << 0.0;
    QTest::newRow("below 0: no pass") << -5.0 << 0.0;
    QTest::newRow("the calibration's count") << 5000000.0 << 5000000.0;
}

void TestMorseKeying::theLoopCountsUpToItsLimit()
{
    QFETCH(double, limit);
    QFETCH(double, count);
    QCOMPARE(keying::countLoop(limit), count);
}

QTEST_MAIN(TestMorseKeying)
#include "tst_morse_keying.moc"
