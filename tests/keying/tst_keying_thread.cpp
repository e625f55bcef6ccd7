// A message keyed on one running schedule: the schedule across characters
// and words with a fake clock; the keying thread on the real clock with a
// recording line; the real sender of the real main window handing a message
// to the thread, and the operator's Esc and a failed port on that path; and
// how long an element of the Loop method lasts.

#include "keying/cw_keyer.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "keying/line_sender.h"
#include "keying/morse_keying.h"
#include "keying/morse_runner.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/clock.h"
#include "support/fakes.h"
#include "support/main_window_test.h"
#include "support/morse_reading.h"
#include "support/port_fakes.h"
#include "support/stepped_clock.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <memory>
#include <thread>

using keying::CWSettings;
using keying::LineSender;

namespace {

// The time this thread has spent on a processor: a busy loop's length,
// whatever else the machine does meanwhile.
class ThreadCpuClock final : public platform::Clock {
public:
    ThreadCpuClock() { platform::setClock(this); }
    ~ThreadCpuClock() override { platform::setClock(nullptr); }
    QDateTime localNow() const override { return {}; }
    QDateTime utcNow() const override { return {}; }
    qint64 tickMs() const override { return tickUs() / 1000; }
    qint64 tickUs() const override
    {
        timespec ts {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
    void sleepMs(int) override { }
    void sleepUntilUs(qint64) override { }
};

// Everything the thread has taken, once it has keyed it all.
int waitUntilKeyed(LineSender& sender, int characters)
{
    int taken = 0;
    QElapsedTimer bound;
    bound.start();
    for (;;) {
        const LineSender::Progress p = sender.collect();
        taken += p.taken;
        if ((taken >= characters && p.idle) || bound.elapsed() > 60000)
            return taken;
        sender.waitForProgress(50);
    }
}

constexpr double kUnitMs = 60; // 20 words per minute

// The sender keying `line` at 5 WPM: a stretch is read right while it is
// within 120 ms of its length. The thread runs at real-time priority, yet a
// busy host still wakes it up to about 90 ms late now and then; its schedule
// takes the next edge back on time, and a unit of 240 ms reads through that.
// The real clock must be in use before the line is made, as the line stamps
// its calls from it.
constexpr double kSlowUnitMs = 240;

void keyAtFiveWpm(LineSender& sender, testing::RecordingKeyingLine& line)
{
    CWSettings settings;
    settings.setCWSpeed("5");
    sender.setParams(keying::keyingParamsOf(settings));
    sender.setLine(&line);
}

// What a line keyed at 5 WPM sent.
QString keyedAtFiveWpm(const testing::RecordingKeyingLine& line)
{
    return testing::readMorse(line.calls, line.calls.last().us + qint64(3 * kSlowUnitMs * 1000), kSlowUnitMs);
}

} // namespace

class TestKeyingThread : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void theScheduleRunsAcrossCharacters_data();
    void theScheduleRunsAcrossCharacters();
    void theThreadKeysTheMessage();
    void aNewTextTakesOverAtTheCharacterBoundary();
    void theSenderHandsTheMessageToTheThread();
    void escStopsAfterTheCharacterBeingKeyed();
    void theKeyGoesUpWhereverTheMessageEnds_data();
    void theKeyGoesUpWhereverTheMessageEnds();
    void aLineThatRefusesAKeyUpIsLetUpOnTheFailurePath_data();
    void aLineThatRefusesAKeyUpIsLetUpOnTheFailurePath();
    void aLineThatFailsMidMessageEndsItOnTheSender();
    void aKeyUpRefusedAsTheLineGoesIsTriedAgainAndTold_data();
    void aKeyUpRefusedAsTheLineGoesIsTriedAgainAndTold();
    void aThreadThatCannotStartIsReportedAndKeysNothing();
    void aPortThatCannotBeOpenedIsReportedOnceOnTheThread();
    void aLoopElementLastsItsCountedPasses_data();
    void aLoopElementLastsItsCountedPasses();

private:
    keying::CWFrm* cw() { return form->childWindows().cwFrm(); }
    // The main window with time as the system keeps it, keying on the DTR
    // line of port 3 at 20 WPM.
    [[nodiscard]] bool showWindowOnRealTime()
    {
        platform::setClock(nullptr);
        if (!showWindow())
            return false;
        logbook::stationInfo().ContestMode = 0;
        cw()->settings().setCWSpeed("20");
        cw()->settings().setCWPort("3");
        cw()->settings().selectKeyingOption(keying::kKeyingDtr);
        return true;
    }
    // The window shown on the real clock, keying on `keyingType` (DTR or
    // the parallel port at &H378), F1 "0000" (long dahs to end in the
    // middle of) and F2 "E".
    [[nodiscard]] bool showWindowKeyingOn(int keyingType)
    {
        if (!showWindowOnRealTime())
            return false;
        cw()->settings().setLPTAddress("&H378");
        cw()->settings().selectKeyingOption(uint8_t(keyingType));
        cw()->settings().setMessageText(0, "0000");
        cw()->settings().setMessageText(1, "E");
        return true;
    }
    QString keyedOnDtr() const
    {
        const testing::FakeSerialPort* comm = ports->made.value(0);
        if (!comm || comm->dtr.isEmpty())
            return {};
        return testing::readMorse(comm->dtr, comm->dtr.last().us + 180000, kUnitMs);
    }
    void press(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }

    std::unique_ptr<testing::FakeSerialPorts> ports;
};

void TestKeyingThread::init()
{
    newFolder();
    keying::resetKeyingState();
    ports = std::make_unique<testing::FakeSerialPorts>();
}

void TestKeyingThread::cleanup()
{
    closeAll();
    platform::setClock(nullptr);
    ports.reset();
    keying::resetKeyingState();
}

void TestKeyingThread::theScheduleRunsAcrossCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lateMs"); // the keyer wakes that late before the last character
    QTest::addColumn<bool>("restart"); // the message ended before the last character
    QTest::addColumn<QList<double>>("changes");
    QTest::addColumn<double>("endMs");
    // "E" at 20 WPM: 60 down, 180 up.
    QTest::newRow("on time: one character after the other")
        << "EE" << 0 << false << QList<double> {0, 60, 240, 300} << 480.0;
    QTest::newRow("woken late: the dit keeps its length, the gap after it is shorter")
        << "EE" << 10 << false << QList<double> {0, 60, 250, 310} << 480.0;
    QTest::newRow("a word continues the schedule")
        << "E E" << 0 << false << QList<double> {0, 60, 480, 540} << 720.0;
    QTest::newRow("a word: the late start is taken from the gap after the dit")
        << "E E" << 30 << false << QList<double> {0, 60, 510, 570} << 720.0;
    QTest::newRow("a new message starts when its character comes")
        << "EE" << 10 << true << QList<double> {0, 60, 250, 310} << 490.0;
}

void TestKeyingThread::theScheduleRunsAcrossCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, lateMs);
    QFETCH(bool, restart);
    QFETCH(QList<double>, changes);
    QFETCH(double, endMs);
    testing::FakeClock clock;
    CWSettings settings;
    settings.setCWSpeed("20");
    settings.setWordSpace("-4");
    testing::RecordingKeyingLine line;
    keying::MorseRunner runner(clock);
    const auto params = [&] { return keying::keyingParamsOf(settings); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == text.size() - 1) {
            clock.nowUs += lateMs * 1000;
            if (restart)
                runner.restart();
        }
        QCOMPARE(runner.key(text.at(i), params, &line), keying::MorseRunner::Result::Keyed);
    }
    QCOMPARE(testing::changeTimes(line.calls), changes);
    QCOMPARE(double(clock.nowUs) / 1000, endMs);
    QVERIFY(!line.isDown());
}

void TestKeyingThread::theThreadKeysTheMessage()
{
    platform::setClock(nullptr);
    testing::RecordingKeyingLine line;
    {
        LineSender sender(platform::clock());
        keyAtFiveWpm(sender, line);
        sender.setText("PARIS");
        QCOMPARE(waitUntilKeyed(sender, 5), 5);
        sender.setLine(nullptr);
    }
    QVERIFY(!line.isDown());
    QCOMPARE(keyedAtFiveWpm(line), QString("PARIS"));
}

void TestKeyingThread::aNewTextTakesOverAtTheCharacterBoundary()
{
    platform::setClock(nullptr);
    testing::RecordingKeyingLine line;
    LineSender sender(platform::clock());
    keyAtFiveWpm(sender, line);
    // "0" is five dahs, 4.6 s at 5 WPM: time enough to hand over another
    // text while it is being keyed.
    sender.setText("000");
    int taken = 0;
    while (taken == 0) {
        sender.waitForProgress(50);
        taken += sender.collect().taken;
    }
    sender.setText("E");
    waitUntilKeyed(sender, 1);
    sender.setLine(nullptr);
    QCOMPARE(keyedAtFiveWpm(line), QString("0E"));
}

void TestKeyingThread::theSenderHandsTheMessageToTheThread()
{
    QVERIFY(showWindowOnRealTime());
    // Stepped, so that a late wake-up of a loaded machine cannot stretch an
    // element into another character.
    testing::SteppedClock& clock = holdKeying();
    cw()->settings().setMessageText(0, "TU $");
    field("txtCall")->setText("W1AW");
    label("lblDialog")->setText("before");

    press(Qt::Key_F1);
    // Handed over: the key handler has returned while the thread keys.
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(1));
    QVERIFY(clock.stepThroughMessage());
    QVERIFY(testing::waitForMessageEnd(60000));

    QCOMPARE(keyedOnDtr(), QString("TU W1AW"));
    const keying::CWSendState& state = keying::cwSendState();
    QCOMPARE(state.CWBuffer, QString());
    QCOMPARE(state.CWSending, uint8_t(0));
    // The message line showed the rest as it went, and is emptied at the end.
    QCOMPARE(label("lblDialog")->text(), QString());
    QVERIFY(!ports->made.value(0)->dtr.last().on);
}

void TestKeyingThread::escStopsAfterTheCharacterBeingKeyed()
{
    QVERIFY(showWindowOnRealTime());
    // The thread holds in the first "0" while the operator presses Esc.
    testing::SteppedClock& clock = holdKeying();
    cw()->settings().setMessageText(1, "0000");

    press(Qt::Key_F2);
    QVERIFY(clock.waitForSleeper() > 0);
    press(Qt::Key_Escape);
    QVERIFY(clock.stepThroughMessage());

    QCOMPARE(testing::readMorse(ports->made.value(0)->dtr, clock.nowUs(), kUnitMs), QString("0"));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(0));
}

void TestKeyingThread::theKeyGoesUpWhereverTheMessageEnds_data()
{
    QTest::addColumn<int>("keyingType"); // the line keyed: DTR or the parallel port
    QTest::addColumn<QString>("ending");
    for (const int type : {int(keying::kKeyingDtr), int(keying::kKeyingParallel)}) {
        const char* line = type == keying::kKeyingDtr ? "DTR" : "parallel port";
        for (const char* ending : {"type RTS", "type WinKey", "type None", "type parallel or DTR",
                 "window unloaded", "Esc", "F2", "port taken by another keyer"}) {
            QTest::addRow("%s: %s", line, ending) << type << QString(ending);
        }
    }
}

void TestKeyingThread::theKeyGoesUpWhereverTheMessageEnds()
{
    QFETCH(int, keyingType);
    QFETCH(QString, ending);
    testing::FakeParallelPorts lpts;
    QVERIFY(showWindowKeyingOn(keyingType));
    // The thread holds in the middle of the first dah, the key down.
    testing::SteppedClock& clock = holdKeying();
    press(Qt::Key_F1);
    QVERIFY(clock.waitForSleeper() > 0);

    // The keyed line's changes: DTR of the CW port, or the control register
    // of the parallel port the keyer claimed; read from the ports' makers
    // once the ports are gone.
    bool unloaded = false;
    const auto keyed = [&]() -> QList<testing::LineCall> {
        if (keyingType == keying::kKeyingDtr) {
            if (!unloaded && ports->made.value(0))
                return ports->made.value(0)->dtr;
            return ports->retired.value(0).dtr;
        }
        QList<std::pair<qint64, quint8>> writes;
        for (const auto& retired : lpts.retired)
            writes = writes.isEmpty() ? retired.first : writes;
        if (!unloaded) {
            for (const testing::FakeParallelPort* port : lpts.made)
                writes = writes.isEmpty() ? port->writes : writes;
        }
        // Read from the value the port sees, not the keyer's own name for it.
        return testing::parallelKeyCalls(writes);
    };
    QVERIFY(!keyed().isEmpty());
    QVERIFY(keyed().last().on);

    if (ending.startsWith("type ")) {
        const uint8_t other = ending == "type RTS" ? keying::kKeyingRts
            : ending == "type WinKey"              ? keying::kKeyingWinKey
            : ending == "type None"                ? keying::kKeyingNone
            : keyingType == keying::kKeyingDtr     ? keying::kKeyingParallel
                                                   : keying::kKeyingDtr;
        cw()->settings().selectKeyingOption(other);
    } else if (ending == "Esc") {
        press(Qt::Key_Escape);
    } else if (ending == "F2") {
        press(Qt::Key_F2);
    } else if (ending == "port taken by another keyer") {
        form->keyerPorts().close(logbook::KeyerPort::Comm);
    } else if (ending == "window unloaded") {
        // The keyer's thread is joined as the window goes: let it run on
        // once the window has begun to go (a fault shows whenever it does).
        std::atomic<bool> unloading = false;
        std::thread release([&] {
            while (!unloading)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            clock.allow(testing::SteppedClock::kForever);
        });
        unloading = true;
        form->childWindows().unload(QStringLiteral("CWFrm"));
        release.join();
        unloaded = true;
        QVERIFY(!keyed().last().on);
        return;
    }
    // The rest of the message, whatever line it goes to.
    QVERIFY(clock.stepThroughMessage());
    clock.allow(testing::SteppedClock::kForever);
    QVERIFY(testing::waitForMessageEnd());
    const QList<testing::LineCall> calls = keyed();
    QVERIFY2(!calls.last().on, "the keyed line was left down");
}

void TestKeyingThread::aLineThatRefusesAKeyUpIsLetUpOnTheFailurePath_data()
{
    QTest::addColumn<int>("refused"); // the call refused, from 0
    // "EE": down, up, down, up.
    QTest::newRow("the first key-up") << 1;
    QTest::newRow("a key-up in the second character") << 3;
}

void TestKeyingThread::aLineThatRefusesAKeyUpIsLetUpOnTheFailurePath()
{
    QFETCH(int, refused);
    // A line that refuses one change and takes the next (a device that
    // stumbles once): the failure path tries the key-up once more.
    testing::FakeClock clock;
    CWSettings settings;
    settings.setCWSpeed("20");
    testing::RecordingKeyingLine line;
    line.refuseCall = refused;
    keying::MorseRunner runner(clock);
    const auto params = [&] { return keying::keyingParamsOf(settings); };
    keying::MorseRunner::Result result = keying::MorseRunner::Result::Keyed;
    for (const QChar ch : QString("EE")) {
        result = runner.key(ch, params, &line);
        if (result != keying::MorseRunner::Result::Keyed)
            break;
    }
    QCOMPARE(result, keying::MorseRunner::Result::Failed);
    QCOMPARE(line.calls.size(), refused + 2);
    QVERIFY2(!line.isDown(), "the key stayed down after the refusal");
}

void TestKeyingThread::aLineThatFailsMidMessageEndsItOnTheSender()
{
    platform::setClock(nullptr);
    testing::RecordingKeyingLine line;
    // The fourth change, the second character's key-up, is refused.
    line.refuseCall = 3;
    LineSender sender(platform::clock());
    CWSettings settings;
    settings.setCWSpeed("60");
    sender.setParams(keying::keyingParamsOf(settings));
    sender.setLine(&line);
    sender.setText("EEEEEEEE");
    QElapsedTimer bound;
    bound.start();
    LineSender::Progress p;
    int taken = 0;
    while (p.failure.isEmpty() && bound.elapsed() < 60000) {
        sender.waitForProgress(50);
        p = sender.collect();
        taken += p.taken;
    }
    QCOMPARE(p.failure, QString("The keying line failed."));
    waitUntilKeyed(sender, 0);
    sender.setLine(nullptr);
    // The rest was dropped, and the key let up.
    QCOMPARE(taken, 2);
    QCOMPARE(line.calls.size(), 5);
    QVERIFY(!line.isDown());
}

void TestKeyingThread::aKeyUpRefusedAsTheLineGoesIsTriedAgainAndTold_data()
{
    QTest::addColumn<int>("keyingType"); // the line keyed: DTR or the parallel port
    QTest::addColumn<QString>("ending"); // how the line goes in the middle of a dah
    QTest::addColumn<int>("refusals"); // of the changes after the first key-down
    const int dtr = keying::kKeyingDtr, parallel = keying::kKeyingParallel;
    QTest::newRow("DTR, the parallel port chosen: refused from then on") << dtr << "type parallel" << 1000;
    QTest::newRow("DTR, the port taken by another keyer: refused from then on")
        << dtr << "port taken by another keyer" << 1000;
    QTest::newRow("DTR, the port taken by another keyer: refused once")
        << dtr << "port taken by another keyer" << 1;
    QTest::newRow("parallel port, DTR chosen: refused once") << parallel << "type DTR" << 1;
    QTest::newRow("parallel port, RTS chosen: refused from then on") << parallel << "type RTS" << 1000;
}

void TestKeyingThread::aKeyUpRefusedAsTheLineGoesIsTriedAgainAndTold()
{
    QFETCH(int, keyingType);
    QFETCH(QString, ending);
    QFETCH(int, refusals);
    testing::FakeParallelPorts lpts;
    QVERIFY(showWindowKeyingOn(keyingType));
    // The ports of the keyed line refuse the keying thread's changes after
    // its first key-down: every later one, or only the one after it.
    testing::KeyRefusals refusing;
    refusing.taken = 1;
    refusing.refused = refusals;
    const bool onDtr = keyingType == keying::kKeyingDtr;
    if (onDtr) {
        for (testing::FakeSerialPort* port : std::as_const(ports->made))
            port->lineRefusals = refusing;
    } else {
        for (testing::FakeParallelPort* port : std::as_const(lpts.made))
            port->writeRefusals = refusing;
    }
    const auto refused = [&] {
        int n = 0;
        for (const testing::FakeSerialPort* port : std::as_const(ports->made))
            n += port ? port->lineRefusals.count : 0;
        for (const testing::FakeParallelPort* port : std::as_const(lpts.made))
            n += port->writeRefusals.count;
        return n;
    };
    // The key as the keyed line last took it.
    const auto keyDown = [&] {
        if (onDtr) {
            const testing::FakeSerialPort* comm = ports->made.value(0);
            return comm && !comm->dtr.isEmpty() && comm->dtr.last().on;
        }
        for (const testing::FakeParallelPort* port : std::as_const(lpts.made)) {
            if (!port->writes.isEmpty())
                return testing::parallelKeyCalls(port->writes).last().on;
        }
        return false;
    };
    // The thread holds in the middle of the first dah, the key down.
    testing::SteppedClock& clock = holdKeying();
    press(Qt::Key_F1);
    QVERIFY(clock.waitForSleeper() > 0);
    QVERIFY(keyDown());

    if (ending == "port taken by another keyer") {
        form->keyerPorts().close(logbook::KeyerPort::Comm);
    } else {
        cw()->settings().selectKeyingOption(ending == "type parallel" ? keying::kKeyingParallel
                : ending == "type DTR"                                ? keying::kKeyingDtr
                                                                      : keying::kKeyingRts);
        // The next message takes the line chosen at once.
        press(Qt::Key_F2);
    }
    // The key-up was tried again where it was refused.
    QCOMPARE(refused(), std::min(refusals, 2));
    QCOMPARE(keyDown(), refusals > 1);
    // The message ends with the refusal, while the thread still holds in
    // the dah: the rest of the character goes to no line, and the operator
    // is not kept waiting for it.
    QVERIFY(testing::waitForMessageEnd());
    QVERIFY(clock.sleeper() > 0);

    // The refusal is told on the message line, as one of the keying
    // thread's own is.
    QCOMPARE(form->view().lblDialog->text(),
        onDtr ? QString("CW stopped: The device refused the change.")
              : QString("CW stopped: The parallel port refused a write."));
    QVERIFY(fx->prompts.records.isEmpty());
}

void TestKeyingThread::aThreadThatCannotStartIsReportedAndKeysNothing()
{
    QVERIFY(showWindowOnRealTime());
    cw()->settings().setMessageText(0, "CQ TEST");
    LineSender::setThreadStarter(
        [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; });
    press(Qt::Key_F1);
    LineSender::setThreadStarter(nullptr);

    // Told once, as a port that cannot be opened; the program goes on.
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records.first().title, QString("CW not keyed."));
    QVERIFY2(fx->prompts.records.first().text.contains("could not be started"),
        qPrintable(fx->prompts.records.first().text));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(0));
    const testing::FakeSerialPort* comm = ports->made.value(0);
    QVERIFY(!comm || (comm->dtr.isEmpty() || !comm->dtr.last().on));

    // Once the system can start it again, the next F1 keys.
    testing::SteppedClock& clock = holdKeying();
    press(Qt::Key_F1);
    QVERIFY(clock.stepThroughMessage());
    QVERIFY(testing::waitForMessageEnd(60000));
    QCOMPARE(keyedOnDtr(), QString("CQ TEST"));
}

void TestKeyingThread::aPortThatCannotBeOpenedIsReportedOnceOnTheThread()
{
    QVERIFY(showWindowOnRealTime());
    cw()->settings().setMessageText(0, "CQ TEST");
    ports->made.value(0)->refuseOpen = "No such device.";
    // The settings window is up already: the port is reported, not shown.
    cw()->show();

    press(Qt::Key_F1);
    QVERIFY(testing::waitForMessageEnd());

    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records.first().title, QString("Invalid port."));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(0));
}

void TestKeyingThread::aLoopElementLastsItsCountedPasses_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<double>("loops"); // the counted loops one unit takes
    QTest::newRow("20 WPM: the count for 60 ms") << "20" << 1.0;
    QTest::newRow("10 WPM: twice the count") << "10" << 2.0;
    QTest::newRow("40 WPM: half the count") << "40" << 0.5;
}

void TestKeyingThread::aLoopElementLastsItsCountedPasses()
{
    QFETCH(QString, speed);
    QFETCH(double, loops);
    // Lengths in processor time, which a busy machine does not stretch: the
    // dit of "E" against the counting loop measured just before and after.
    ThreadCpuClock clock;
    constexpr double kCount = 4000000;
    const auto timeLoop = [&] {
        const qint64 t0 = clock.tickUs();
        keying::countLoop(kCount);
        return double(clock.tickUs() - t0);
    };
    CWSettings settings;
    settings.setLoopsPer60ms(kCount);
    settings.selectTimingMode(keying::TimingMode::Loop);
    settings.setCWSpeed(speed);
    testing::RecordingKeyingLine line;
    const double before = timeLoop();
    {
        // The keying thread's own processor time stamps its line: the
        // second "E" going down ends the first one's gap.
        LineSender sender(clock, LineSender::Priority::Ordinary);
        sender.setParams(keying::keyingParamsOf(settings));
        sender.setLine(&line);
        sender.setText("EE");
        QCOMPARE(waitUntilKeyed(sender, 2), 2);
        sender.setLine(nullptr);
    }
    const double after = timeLoop();

    QCOMPARE(line.calls.size(), 4);
    const QList<std::pair<bool, double>> s
        = testing::lineStretches(line.calls.mid(0, 3), line.calls.at(2).us);
    const double loopUs = (before + after) / 2;
    const double ditLoops = s[0].second * 1000 / loopUs;
    const double charLoops = (s[0].second + s[1].second) * 1000 / loopUs;
    // Wide enough for processor time that caches and a shared core still
    // vary under load, narrow enough to tell the count from twice or half it.
    constexpr double kSlack = 1.8;
    QVERIFY2(ditLoops > loops / kSlack && ditLoops < loops * kSlack, qPrintable(QString::number(ditLoops)));
    QVERIFY2(charLoops > 4 * loops / kSlack && charLoops < 4 * loops * kSlack,
        qPrintable(QString::number(charLoops)));
}

QTEST_MAIN(TestKeyingThread)
#include "tst_keying_thread.moc"
