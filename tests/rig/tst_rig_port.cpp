// The low layer of the rig link: the rig port opened on a real
// pseudo-terminal with the opening frames some rigs need, the waits that
// pace commands as steps on the event loop, and hexadecimal command texts to
// bytes and back.

#include "log/records.h"
#include "rig/hex_text.h"
#include "rig/rig_command_run.h"
#include "rig/rig_port.h"
#include "support/fakes.h"
#include "support/port_fakes.h"
#include "support/pseudo_terminal.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <termios.h>

using testing::PseudoTerminal;

namespace {

// The exact text OpenRigPort's refusal prompt must show; portThatCannotOpenIsReported compares it
// whole, so any change to the prompt's wording must be made here too.
const QString kInvalidText
    = "The comm port that you selected for rig interface is either in use, invalid or the "
      "settings that you have selected are invalid.  Please select another combination or "
      "choose None for your rig selection.";

// The session as Test leaves it before the port is opened.
rig::RigSession sessionFor(
    const QString& type, const QString& settings, const QString& power = "N", int port = 3)
{
    // The rig type goes into the shared preferences, not into the session, which is given no type
    // here. OpenRigPort must therefore find the type there when it chooses its opening frame and
    // handshake.
    logbook::preferences().RigType = type;
    rig::RigSession s;
    // The default port 3 matches the pseudo-terminal each test makes stand as port 3. The refusal
    // rows pass 7 or 0 to reach a port that cannot open.
    s.RigPort = uint8_t(port);
    s.RigCommSettings = settings;
    s.RigPower = power;
    return s;
}

// Keeps only the on/off value of each recorded call, in order, so that a data row can list a
// line's history. For example, {false, true} means the line was first cleared and then raised.
QList<bool> states(const QList<testing::LineCall>& calls)
{
    QList<bool> out;
    for (const testing::LineCall& c : calls)
        out << c.on;
    return out;
}

} // namespace

// Each behaviour is a QTest data-driven pair: the _data slot fills a table, and the slot of the
// same name runs once per row.
class TestRigPort : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and resets the logbook's records, so that no test starts from
    // what another left behind.
    void cleanup() { logbook::resetRecords(); }

    void openingFrames_data();
    void openingFrames();
    void handshakeFollowsTheType();
    void portThatCannotOpenIsReported_data();
    void portThatCannotOpenIsReported();
    void powerLine_data();
    void powerLine();
    void drainStep_data();
    void drainStep();
    void pauseStep_data();
    void pauseStep();
    void droppedRunSendsNothingMore();

    void hexTextToBytes_data();
    void hexTextToBytes();
    void bytesToHexText_data();
    void bytesToHexText();
    void nibbleToHexDigit_data();
    void nibbleToHexDigit();
};

// There are two readers. The spaced reader takes two digits, skips one character of any kind, and
// repeats; the pairs reader takes digits two at a time with nothing between them. "(bad)" marks a
// row whose text must be refused.
void TestRigPort::hexTextToBytes_data()
{
    QTest::addColumn<bool>("spaced");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // "(bad)": the conversion refuses the text

    // The sentinel is compared against the expected column only, so no real result is ever matched
    // against it.
    const QByteArray bad = "(bad)";
    QTest::newRow("CI-V poll") << true << "FE FE 64 E0 03 FD" << QByteArray::fromHex("FEFE64E003FD");
    QTest::newRow("yaesu poll") << true << "00 00 00 00 03" << QByteArray::fromHex("0000000003");
    QTest::newRow("as shown, trailing blank") << true << "FE 0A " << QByteArray::fromHex("FE0A");
    QTest::newRow("lower case") << true << "fe 0a" << QByteArray::fromHex("FE0A");
    QTest::newRow("whatever stands between the pairs") << true << "FE,FE;64" << QByteArray::fromHex("FEFE64");
    // Traced through the spaced reader: "FE" is the first pair, the third character 'F' is skipped
    // as a separator, and the lone 'E' left at the end becomes 0E.
    QTest::newRow("unspaced through the spaced reader") << true << "FEFE" << QByteArray::fromHex("FE0E");
    // A lone last digit is read as a whole byte with a high nibble of zero, so "7" gives 07.
    QTest::newRow("spaced: lone last digit") << true << "FE 0A 7" << QByteArray::fromHex("FE0A07");
    QTest::newRow("spaced: no hex digit") << true << "FE G4 03" << bad;
    // The third character, the first blank, is skipped; the next "pair" is then " F". Its blank is
    // no digit, so the whole text is refused.
    QTest::newRow("spaced: blank inside a pair") << true << "FE  FE" << bad;
    // Empty text is an empty result, not a refusal.
    QTest::newRow("spaced: empty") << true << "" << QByteArray();
    // 0x2A and 0x41 are the characters '*' and 'A', so the expected bytes can be written as text.
    QTest::newRow("pairs") << false << "2A41" << QByteArray("*A");
    // An odd length leaves a lone last digit, read as a low nibble: "2A4" gives 2A 04.
    QTest::newRow("pairs: odd length") << false << "2A4" << QByteArray::fromHex("2A04");
    QTest::newRow("pairs: frame") << false << "FEFE64E0050050021400FD"
                                  << QByteArray::fromHex("FEFE64E0050050021400FD");
    QTest::newRow("pairs: bad pair") << false << "2AZ1" << bad;
    // A leading sign is refused, unlike number parsers that would accept it before the digit.
    QTest::newRow("pairs: a sign is no digit") << false << "+1" << bad;
}

void TestRigPort::hexTextToBytes()
{
    QFETCH(bool, spaced);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    // Comparing the toHex(' ') forms makes a failure message show readable bytes instead of raw
    // characters.
    const std::optional<QByteArray> got = spaced ? rig::SpacedHexToBytes(text) : rig::HexPairsToBytes(text);
    if (bytes == "(bad)") {
        QVERIFY(!got);
    } else {
        QVERIFY(got);
        QCOMPARE(got->toHex(' '), bytes.toHex(' '));
    }
}

// The spaced writer puts a blank after every byte, the last one included. Empty input gives empty
// text in both forms.
void TestRigPort::bytesToHexText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("spaced");
    QTest::addColumn<QString>("unspaced");

    QTest::newRow("leading zero and trailing blank") << QByteArray::fromHex("FE0A") << "FE 0A "
                                                     << "FE0A";
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    QTest::newRow("every nibble") << QByteArray::fromHex("0123456789ABCDEF") << "01 23 45 67 89 AB CD EF "
                                  << "0123456789ABCDEF";
}

void TestRigPort::bytesToHexText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, spaced);
    QFETCH(QString, unspaced);
    QCOMPARE(rig::BytesToSpacedHex(bytes), spaced);
    QCOMPARE(rig::BytesToHex(bytes), unspaced);
    // Feeding the writer's output back to the spaced reader must give the same bytes, so the
    // reader must accept the trailing blank. The dereference relies on the read succeeding.
    QCOMPARE(*rig::SpacedHexToBytes(spaced), bytes);
}

// Only 0 to 15 have a digit, written in upper case; values outside that range give empty text.
void TestRigPort::nibbleToHexDigit_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("digit");
    QTest::newRow("9") << 9 << "9";
    QTest::newRow("12") << 12 << "C";
    QTest::newRow("15") << 15 << "F";
    QTest::newRow("16 is no digit") << 16 << "";
    QTest::newRow("-1 is no digit") << -1 << "";
}

void TestRigPort::nibbleToHexDigit()
{
    QFETCH(int, value);
    QFETCH(QString, digit);
    QCOMPARE(rig::NibbleToHexDigit(value), digit);
}

// Each row names the bytes sent as the port opens, plus the speed and the stop-bit flag the
// terminal must report afterwards.
void TestRigPort::openingFrames_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<unsigned>("speed");
    QTest::addColumn<bool>("twoStopBits");

    // The 890 and the plain Yaesu both get five zero bytes at 4800 baud with two stop bits.
    QTest::newRow("yaesu 890: computer control on")
        << "Yaesu 890"
        << "4800,N,8,2" << QByteArray(5, '\0') << unsigned(B4800) << true;
    QTest::newRow("yaesu five-byte") << "Yaesu"
                                     << "4800,N,8,2" << QByteArray(5, '\0') << unsigned(B4800) << true;
    // 56000 has no standard speed constant: the device takes it as a rate
    // of its own (BOTHER).
    QTest::newRow("orion at 56000: X CR") << "Ten Tec Orion"
                                          << "56000,N,8,1" << QByteArray("X\r") << 0010000u << false;
    // The FTdx9000 is a Yaesu that gets no opening frame, and it uses one stop bit.
    QTest::newRow("ftdx9000: nothing") << "Yaesu FTdx9000"
                                       << "4800,N,8,1" << QByteArray() << unsigned(B4800) << false;
    // A Kenwood gets no frame either; this row also checks a lower speed and two stop bits.
    QTest::newRow("kenwood: nothing") << "Kenwood"
                                      << "1200,N,8,2" << QByteArray() << unsigned(B1200) << true;
}

void TestRigPort::openingFrames()
{
    QFETCH(QString, type);
    QFETCH(QString, settings);
    QFETCH(QByteArray, frame);
    QFETCH(unsigned, speed);
    QFETCH(bool, twoStopBits);

    testing::FakePrompts prompts;
    // The far end of a real pseudo-terminal, made to stand as port 3, which is sessionFor's
    // default. Reading it shows what actually left the port.
    PseudoTerminal far;
    QVERIFY(far.isOpen());
    far.becomePort(3);
    auto port = platform::makeSerialPort();
    QVERIFY(rig::OpenRigPort(*port, sessionFor(type, settings)));
    QVERIFY(port->isOpen());
    QCOMPARE(port->portNumber(), 3);
    // With no frame expected, the test listens for 200 ms and must get nothing. Otherwise it reads
    // exactly the frame's length; the next line then checks that nothing followed it.
    QCOMPARE(frame.isEmpty() ? far.readFor(200) : far.read(frame.size()), frame);
    QCOMPARE(far.readFor(50), QByteArray());
    // The speed and flags are read back from the terminal's own modes, so the test checks what the
    // device took, not what was asked.
    QCOMPARE(far.modes().speed, speed);
    QCOMPARE(bool(far.modes().controlFlags & CSTOPB), twoStopBits);
    QVERIFY(prompts.records.isEmpty());

    // Opening again closes the port first, and sends the frame again.
    QVERIFY(rig::OpenRigPort(*port, sessionFor(type, settings)));
    // For a row with no frame, read(0) returns empty, so the check still holds.
    QCOMPARE(far.read(frame.size()), frame);
}

// The front panel turns on RTS/CTS flow control; reopening the same port for a Kenwood must clear
// it again.
void TestRigPort::handshakeFollowsTheType()
{
    testing::FakePrompts prompts;
    PseudoTerminal far;
    far.becomePort(3);
    auto port = platform::makeSerialPort();
    QVERIFY(rig::OpenRigPort(*port, sessionFor("Ten Tec Fnt Pnl", "9600,N,8,1")));
    QVERIFY(far.modes().controlFlags & CRTSCTS);
    // The next type does not inherit the front panel's flow control.
    QVERIFY(rig::OpenRigPort(*port, sessionFor("Kenwood", "4800,N,8,2")));
    QVERIFY(!(far.modes().controlFlags & CRTSCTS));
}

void TestRigPort::portThatCannotOpenIsReported_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("settings");
    // Port 7 is pointed at a path that does not exist, port 3 is given settings with an unknown
    // parity letter, and port 0 is the row for a file saved before any Test.
    QTest::newRow("no such device") << 7 << "4800,N,8,2";
    QTest::newRow("settings the port refuses") << 3 << "4800,X,8,2";
    QTest::newRow("port 0 of a file saved before any Test") << 0 << "4800,N,8,2";
}

void TestRigPort::portThatCannotOpenIsReported()
{
    QFETCH(int, number);
    QFETCH(QString, settings);

    testing::FakePrompts prompts;
    PseudoTerminal far;
    far.becomePort(3);
    // The variable maps port 7 to the path given. It is removed straight after the open, before
    // any check can fail, so no later test sees it.
    qputenv("QUENDA_COM7", "/nonexistent/quenda-rig");
    auto port = platform::makeSerialPort();
    const bool opened = rig::OpenRigPort(*port, sessionFor("Yaesu 890", settings, "N", number));
    qunsetenv("QUENDA_COM7");

    QVERIFY(!opened);
    QVERIFY(!port->isOpen());
    // Each refused open gives exactly one beep and one prompt, and leaves the port closed.
    QCOMPARE(prompts.beeps, 1);
    QCOMPARE(prompts.records.size(), 1);
    QCOMPARE(prompts.records[0].title, QString("Invalid Comm Settings."));
    QCOMPARE(prompts.records[0].text, kInvalidText);
    QCOMPARE(prompts.records[0].icon, platform::MsgIcon::Information);
    // Nothing may reach port 3, even in rows that asked for another port: no other port is opened
    // in place of the one refused.
    QCOMPARE(far.readFor(50), QByteArray());
}

void TestRigPort::powerLine_data()
{
    QTest::addColumn<QString>("power");
    QTest::addColumn<QList<bool>>("dtr");
    QTest::addColumn<QList<bool>>("rts");
    // Both lines are always cleared first; only "R" or "D" then raises RTS or DTR. Any other
    // letter leaves both off.
    QTest::newRow("none") << "N" << QList<bool> {false} << QList<bool> {false};
    QTest::newRow("RTS") << "R" << QList<bool> {false} << QList<bool> {false, true};
    QTest::newRow("DTR") << "D" << QList<bool> {false, true} << QList<bool> {false};
    QTest::newRow("another letter: both off") << "X" << QList<bool> {false} << QList<bool> {false};
}

void TestRigPort::powerLine()
{
    QFETCH(QString, power);
    QFETCH(QList<bool>, dtr);
    QFETCH(QList<bool>, rts);

    testing::FakePrompts prompts;
    // A fake port that records each open and each line call, with no device behind it.
    testing::FakeSerialPort port;
    QVERIFY(rig::OpenRigPort(port, sessionFor("Kenwood", "4800,N,8,2", power)));
    QCOMPARE(port.opens.size(), 1);
    QCOMPARE(port.opens[0].settings, QString("4800,N,8,2"));
    // A Kenwood is opened with the session's settings unchanged and no handshake.
    QCOMPARE(port.opens[0].handshake, platform::Handshake::None);
    QCOMPARE(states(port.dtr), dtr);
    QCOMPARE(states(port.rts), rts);
}

// ---- the waits that pace a command ------------------------------------------------

void TestRigPort::drainStep_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("sentAfterMs"); // -1: never
    QTest::addColumn<QStringList>("steps");

    // sentAfterMs of -1 means pending output is never cleared. "stuck" in the steps column means
    // the drain limit ran out.
    QTest::newRow("nothing waiting") << true << 0 << -1 << QStringList {"frame"};
    QTest::newRow("sent after a while") << true << 3 << 50 << QStringList {"frame"};
    // A closed port reports no pending output whatever its count, so the steps run inside start().
    QTest::newRow("a closed port has nothing waiting") << false << 5 << -1 << QStringList {"frame"};
    // Only the first drain's report runs: the frame step and the second drain are both skipped.
    QTest::newRow("never sent: one report, nothing after it") << true << 1 << -1 << QStringList {"stuck"};
}

void TestRigPort::drainStep()
{
    QFETCH(bool, open);
    QFETCH(int, pending);
    QFETCH(int, sentAfterMs);
    QFETCH(QStringList, steps);

    testing::FakeSerialPort port;
    if (open)
        QVERIFY(port.open(3, "4800,N,8,2", platform::Handshake::None));
    // Sets the fake's count of bytes still to be sent; a nonzero count makes a drain wait.
    port.pending = pending;
    if (sentAfterMs >= 0)
        QTimer::singleShot(sentAfterMs, &port, [&port] { port.pending = 0; });

    // The run is drain, frame, drain. A drain's callback runs only when its limit passes with
    // output still pending.
    rig::RigCommandRun run(port);
    QStringList done;
    run.drain([&] { done << "stuck"; });
    run.then([&] {
        done << "frame";
        return true;
    });
    run.drain([&] { done << "stuck"; });
    QSignalSpy finished(&run, &rig::RigCommandRun::finished);
    QElapsedTimer clock;
    clock.start();
    run.start();
    // A port with nothing to send lets the steps run at once; one still
    // sending is waited for on the event loop, not inside start().
    const bool waits = port.pendingOutput() > 0;
    QCOMPARE(run.running(), waits);
    QCOMPARE(finished.size(), waits ? 0 : 1);
    if (waits)
        QVERIFY(finished.wait(rig::RigCommandRun::kDrainLimitMs + 10000));
    QCOMPARE(done, steps);
    QCOMPARE(finished.size(), 1);
    // A port that never sends is given the limit once, not once per wait:
    // a second limit would end the run no sooner than twice the first.
    if (done.contains("stuck")) {
        // Measured from just before start(), so the time includes the whole first drain.
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= 2000, qPrintable(QString::number(took)));
        QVERIFY2(took < 2 * 2000, qPrintable(QString::number(took)));
    }
}

// A heldMs of 0 means the step runs inside start(). Otherwise it is the least time the run must
// hold before the step.
void TestRigPort::pauseStep_data()
{
    QTest::addColumn<float>("ms");
    QTest::addColumn<int>("heldMs"); // at least; 0: not held at all
    QTest::newRow("205 ms") << 205.0f << 205;
    // A fraction is rounded up, so 10.5 ms holds for at least 11.
    QTest::newRow("a fraction is held to the next whole one") << 10.5f << 11;
    QTest::newRow("0") << 0.0f << 0;
    // Negative values, NaN and very large values are all not held: the step runs at once.
    QTest::newRow("negative") << -5.0f << 0;
    QTest::newRow("no number") << float(NAN) << 0;
    QTest::newRow("beyond any rig's need") << 1e10f << 0;
}

void TestRigPort::pauseStep()
{
    QFETCH(float, ms);
    QFETCH(int, heldMs);

    testing::FakeSerialPort port;
    rig::RigCommandRun run(port);
    bool sent = false;
    run.pause(ms);
    // The assignment yields true, so the step succeeds and the run goes on.
    run.then([&] { return sent = true; });
    // The program goes on during the pause: another timer of the thread
    // runs in it.
    int ticks = 0;
    QTimer other;
    // Counts only while the step has not run; a positive count shows that other timers fired
    // during the pause, so it did not block the thread.
    QObject::connect(&other, &QTimer::timeout, [&] { ticks += sent ? 0 : 1; });
    other.start(1);
    QSignalSpy finished(&run, &rig::RigCommandRun::finished);
    QElapsedTimer clock;
    clock.start();
    run.start();
    // Rows with nothing to hold must have sent the step already inside start().
    QCOMPARE(sent, heldMs == 0);
    if (heldMs == 0)
        return;
    QVERIFY(finished.wait(heldMs + 10000));
    QVERIFY(sent);
    // The step must not come early: the time since start() is at least heldMs.
    QVERIFY(clock.elapsed() >= heldMs);
    QVERIFY(ticks > 0);
}

void TestRigPort::droppedRunSendsNothingMore()
{
    testing::FakeSerialPort port;
    QStringList done;
    const auto step = [&](const char* name) {
        return [&done, name] {
            done << name;
            return true;
        };
    };

    // Dropped in a pause: nothing after it, not even its end.
    {
        rig::RigCommandRun run(port);
        run.pause(20);
        run.then(step("frame"));
        QSignalSpy finished(&run, &rig::RigCommandRun::finished);
        run.start();
        // Cancelled while the pause is still running, straight after start().
        run.cancel();
        QVERIFY(!run.running());
        // Every child timer of the run must be stopped, so no pause timer can fire later.
        for (const QTimer* t : run.findChildren<QTimer*>())
            QVERIFY(!t->isActive());
        // Lets any queued event run, to show that nothing left behind sends the step or signals
        // the end.
        QCoreApplication::processEvents();
        QCOMPARE(done, QStringList());
        QCOMPARE(finished.size(), 0);
    }

    // Dropped by a step of its own (a box whose event loop let another
    // command in), or deleted there with the window: the step after it
    // never runs.
    {
        rig::RigCommandRun run(port);
        // The step cancels its own run and still returns true; the step after it must not run.
        run.then([&] {
            run.cancel();
            return true;
        });
        run.then(step("after a cancel"));
        run.start();
        QCOMPARE(done, QStringList());
    }
    {
        // Made on the heap so that the step can delete it; the QPointer turns null once the object
        // is gone.
        auto* run = new rig::RigCommandRun(port);
        QPointer<rig::RigCommandRun> watch(run);
        run->then([run] {
            delete run;
            return true;
        });
        run->then(step("after a delete"));
        run->start();
        QVERIFY(watch.isNull());
        QCOMPARE(done, QStringList());
    }

    // A step that fails ends the run: finished, nothing after it.
    rig::RigCommandRun run(port);
    // A step returning false ends the run at once.
    run.then([] { return false; });
    run.then(step("after a failure"));
    QSignalSpy finished(&run, &rig::RigCommandRun::finished);
    run.start();
    // With nothing to wait for, finished comes once, inside start().
    QCOMPARE(finished.size(), 1);
    QCOMPARE(done, QStringList());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestRigPort)
#include "tst_rig_port.moc"
