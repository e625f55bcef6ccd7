// The CW keyer of the real main window, keying messages as the program keys
// them, on the keying thread: each keying type on its line, "!" logging the
// contact in the entry row, the keying serial port opened on a real
// pseudo-terminal or reported when it cannot be, and a port that hangs up in
// the middle of a message.

#include "keying/cw_keyer.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "log/main_window.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"
#include "support/port_fakes.h"
#include "support/pseudo_terminal.h"
#include "support/stepped_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

using Stretches = QList<std::pair<bool, double>>;
using testing::LineCall;

namespace {

constexpr const char* kInvalidPortText
    = "The port you have selected for CW keying is invalid.  Please select another or enter 0 for none.";

// What the line keyed: nothing when it never went down; else its stretches
// without the moments it was only set again.
Stretches keyed(const QList<LineCall>& calls, qint64 endUs)
{
    Stretches out;
    if (std::none_of(calls.begin(), calls.end(), [](const LineCall& c) { return c.on; }))
        return out;
    for (const auto& s : testing::lineStretches(calls, endUs)) {
        if (s.second > 0)
            out << s;
    }
    return out;
}

// "EA" at 20 WPM.
const Stretches kEA {{true, 60}, {false, 180}, {true, 60}, {false, 60}, {true, 180}, {false, 180}};

} // namespace

class TestCWKeyer : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keysOnTheChosenLine_data();
    void keysOnTheChosenLine();
    void anAddressThatNamesNoPortKeysNothing_data();
    void anAddressThatNamesNoPortKeysNothing();
    void exclamationLogsTheContact_data();
    void exclamationLogsTheContact();
    void opensAPseudoTerminalAsTheKeyingPort();
    void aPortThatCannotBeOpenedIsReported_data();
    void aPortThatCannotBeOpenedIsReported();
    void aClosedPortIsTriedAgainForEveryMessage();
    void aPortLostInTheMiddleOfAMessageEndsIt_data();
    void aPortLostInTheMiddleOfAMessageEndsIt();

private:
    keying::CWFrm* cw() { return form->childWindows().cwFrm(); }
    // Sends `text` as a message and returns when it has ended.
    bool send(const QString& text)
    {
        keying::cwSendState().CWBuffer = text;
        cw()->LoopThroughCWBuffer();
        return testing::waitForMessageEnd();
    }
};

void TestCWKeyer::init()
{
    newFolder();
    keying::resetKeyingState();
    QVERIFY(showWindow());
}

void TestCWKeyer::cleanup()
{
    closeAll();
    keying::resetKeyingState();
    qunsetenv("QUENDA_COM9");
}

void TestCWKeyer::keysOnTheChosenLine_data()
{
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("line"); // "RTS", "DTR", "parallel" or none
    QTest::addColumn<int>("endMs");
    QTest::newRow("RTS") << 1 << "&H378"
                         << "RTS" << 720;
    QTest::newRow("DTR") << 2 << "&H378"
                         << "DTR" << 720;
    QTest::newRow("parallel port at &H378") << 3 << "&H378"
                                            << "parallel" << 720;
    QTest::newRow("parallel port at 888, the same") << 3 << "888"
                                                    << "parallel" << 720;
    QTest::newRow("a stored 4: no line, the time still passes") << 4 << "&H378" << QString() << 720;
    QTest::newRow("None: nothing, at once") << 0 << "&H378" << QString() << 0;
}

void TestCWKeyer::keysOnTheChosenLine()
{
    QFETCH(int, keyingType);
    QFETCH(QString, address);
    QFETCH(QString, line);
    QFETCH(int, endMs);
    testing::FakeSerialPorts serialPorts;
    testing::FakeParallelPorts parallelPorts;
    keying::CWSettings& s = cw()->settings();
    s.setCWSpeed("20");
    s.setCWPort("3");
    s.setLPTAddress(address);
    keying::cwSendState().KeyingType = uint8_t(keyingType);

    QVERIFY(send("Ea"));
    const qint64 end = fx->clock.nowUs;
    QCOMPARE(end, qint64(endMs) * 1000);

    testing::FakeSerialPort* comm = serialPorts.made.value(0);
    QVERIFY(comm);
    testing::FakeParallelPort* lpt = parallelPorts.made.value(0);
    QVERIFY(lpt);
    const bool serial = line == "RTS" || line == "DTR";
    QCOMPARE(comm->isOpen(), serial);
    if (serial) {
        QCOMPARE(comm->opens.size(), 1);
        QCOMPARE(comm->opens.first().number, 3);
    }
    QCOMPARE(keyed(comm->rts, end), line == "RTS" ? kEA : Stretches {});
    QCOMPARE(keyed(comm->dtr, end), line == "DTR" ? kEA : Stretches {});
    QCOMPARE(keyed(testing::parallelKeyCalls(lpt->writes), end), line == "parallel" ? kEA : Stretches {});
    if (line == "parallel") {
        // The port is held for the message only.
        QCOMPARE(lpt->opens, (QList<int> {888}));
        QCOMPARE(lpt->closes, 1);
        QVERIFY(!lpt->isOpen());
        for (const auto& w : lpt->writes)
            QVERIFY(w.second == 2 || w.second == 3);
    } else {
        QCOMPARE(lpt->opens, QList<int>());
    }
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestCWKeyer::anAddressThatNamesNoPortKeysNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QList<int>>("opens");
    QTest::newRow("no port at that address") << "378"
                                             << "no such port" << QList<int> {378};
    QTest::newRow("letters") << "LPT1" << QString() << QList<int> {};
    QTest::newRow("register beyond 32767") << "&H7FFE" << QString() << QList<int> {};
    QTest::newRow("the highest base address") << "32765" << QString() << QList<int> {32765};
    QTest::newRow("below 0") << "-1" << QString() << QList<int> {};
}

void TestCWKeyer::anAddressThatNamesNoPortKeysNothing()
{
    QFETCH(QString, address);
    QFETCH(QString, refused);
    QFETCH(QList<int>, opens);
    testing::FakeParallelPorts parallelPorts;
    keying::CWSettings& s = cw()->settings();
    s.setCWSpeed("20");
    s.setLPTAddress(address);
    keying::cwSendState().KeyingType = 3;
    testing::FakeParallelPort* lpt = parallelPorts.made.value(0);
    QVERIFY(lpt);
    lpt->refuseOpen = refused;

    QVERIFY(send("E"));
    QCOMPARE(lpt->opens, opens);
    const bool keys = !opens.isEmpty() && refused.isEmpty();
    QCOMPARE(fx->clock.nowUs, keys ? 240000 : 0);
    QCOMPARE(lpt->writes.isEmpty(), !keys);
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestCWKeyer::exclamationLogsTheContact_data()
{
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("logged");
    QTest::newRow("a call in the field: logged") << 1 << "W1AW" << 1;
    QTest::newRow("on the parallel port too") << 3 << "W1AW" << 1;
    QTest::newRow("no call: nothing") << 1 << "" << 0;
    QTest::newRow("no keying: nothing") << 0 << "W1AW" << 0;
}

void TestCWKeyer::exclamationLogsTheContact()
{
    QFETCH(int, keyingType);
    QFETCH(QString, call);
    QFETCH(int, logged);
    testing::FakeSerialPorts serialPorts;
    testing::FakeParallelPorts parallelPorts;
    cw()->settings().setCWSpeed("20");
    cw()->settings().setCWPort("3");
    cw()->settings().setShowRemaining(false);
    keying::cwSendState().KeyingType = uint8_t(keyingType);
    fillRow("1", "A", call, "85", "CT");
    label("lblDialog")->setText("before");

    QVERIFY(send("!"));
    QCOMPARE(logbook::contactLog().QSOCount, logged);
    if (logged) {
        QCOMPARE(logbook::contactLog().row(1).LogCall, call);
        QCOMPARE(fx->readFile("log.txt").count('\n'), 1);
    } else {
        // Mains was not asked: it would have said what was missing.
        QCOMPARE(label("lblDialog")->text(), QString("before"));
    }
    // Nothing keyed, no time on the air.
    QCOMPARE(fx->clock.nowUs, 0);
    for (const LineCall& c : serialPorts.made.value(0)->rts)
        QVERIFY(!c.on);
    QVERIFY(parallelPorts.made.value(0)->writes.isEmpty());
}

void TestCWKeyer::opensAPseudoTerminalAsTheKeyingPort()
{
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    pty.becomePort(4);
    logbook::MainWindow& main = cw()->mainWindow();
    int phoneCloses = 0;
    main.keyerPorts().setCloser(logbook::KeyerPort::CommPhone, [&] { ++phoneCloses; });

    // A port that fails to open brings up the settings window modally: the
    // closer turns that into a failed check instead of a wait without end.
    testing::ModalCloser closer;
    closer.arm();
    keying::CWSettings& s = cw()->settings();
    s.setCWPort("4");
    s.setCWSpeed("20");
    cw()->CWSetup();
    platform::SerialPort& comm = cw()->keyer().Comm();
    QVERIFY2(comm.isOpen(), qPrintable(comm.errorString()));
    QCOMPARE(closer.seen, 0);
    QCOMPARE(comm.portNumber(), 4);
    // The voice keyer let go of its port first.
    QCOMPARE(phoneCloses, 1);
    QCOMPARE(fx->prompts.records.size(), 0);

    // Keyed on RTS; the terminal has no modem lines, and the character
    // takes its time all the same. Nothing is ever written to the port.
    keying::cwSendState().KeyingType = 1;
    QVERIFY(send("E"));
    QCOMPARE(fx->clock.nowUs, 240000);
    QVERIFY(comm.isOpen());
    QCOMPARE(pty.readFor(50), QByteArray());

    // The voice keyer takes the port through the registry.
    main.keyerPorts().close(logbook::KeyerPort::Comm);
    QVERIFY(!comm.isOpen());
    // Port 0: closed, and nothing is opened or reported.
    cw()->CWSetup();
    s.setCWPort("0");
    cw()->CWSetup();
    QVERIFY(!comm.isOpen());
    QCOMPARE(fx->prompts.records.size(), 0);

    // Unloaded with its window, the keyer withdraws its closer.
    main.unloadWindow("CWFrm");
    main.keyerPorts().close(logbook::KeyerPort::Comm);
    main.keyerPorts().clearCloser(logbook::KeyerPort::CommPhone);
}

void TestCWKeyer::aPortThatCannotBeOpenedIsReported_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<QString>("reason"); // how the box ends
    QTest::newRow("no such device")
        << "9" << false
        << "Serial port 9 (/nonexistent/ttyQuenda) cannot be opened: No such file or "
           "directory";
    QTest::newRow("not a number") << "x" << false << "\"x\" is not a port number.";
    QTest::newRow("held by another holder") << "5" << false << "is in use.";
    QTest::newRow("settings window already shown: not shown again")
        << "9" << true
        << "Serial port 9 (/nonexistent/ttyQuenda) cannot be opened: No such file or directory";
}

void TestCWKeyer::aPortThatCannotBeOpenedIsReported()
{
    QFETCH(QString, port);
    QFETCH(bool, windowShown);
    QFETCH(QString, reason);
    qputenv("QUENDA_COM9", "/nonexistent/ttyQuenda");
    testing::PseudoTerminal pty;
    pty.becomePort(5);
    const std::unique_ptr<platform::SerialPort> other = platform::makeSerialPort();
    QVERIFY(other->open(5, "9600,N,8,1"));

    if (windowShown)
        cw()->show();
    cw()->settings().setCWPort(port);
    testing::ModalCloser closer;
    // Done keeps the window while its port cannot work: the operator mends
    // it first.
    if (port == "x")
        closer.beforeDone = [this](QDialog*) { cw()->Text10->setText("0"); };
    closer.arm();
    cw()->CWSetup();

    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(fx->prompts.records.size(), 1);
    const testing::PromptRecord& box = fx->prompts.records.first();
    // The port and the system's reason after the message.
    QVERIFY2(box.text.startsWith(QString(kInvalidPortText) + "\n\n"), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(reason), qPrintable(box.text));
    QCOMPARE(box.title, QString("Invalid port."));
    QCOMPARE(box.buttons, platform::MsgButtons::OK);
    QVERIFY(!cw()->keyer().Comm().isOpen());
    // Shown modally so that the port can be put right.
    QCOMPARE(closer.seen, windowShown ? 0 : 1);
    if (!windowShown) {
        QCOMPARE(closer.name, QString("CWFrm"));
        QVERIFY(closer.modal);
    }
}

void TestCWKeyer::aClosedPortIsTriedAgainForEveryMessage()
{
    qputenv("QUENDA_COM9", "/nonexistent/ttyQuenda");
    cw()->show();
    cw()->settings().setCWPort("9");
    cw()->settings().setCWSpeed("20");
    keying::cwSendState().KeyingType = 2;
    // One box for the message, which goes nowhere and takes no time.
    QVERIFY(send("E(E"));
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->clock.nowUs, 0);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    // The next message asks for the port again.
    QVERIFY(send("E"));
    QCOMPARE(fx->prompts.records.size(), 2);
    QVERIFY(!cw()->keyer().Comm().isOpen());
}

void TestCWKeyer::aPortLostInTheMiddleOfAMessageEndsIt_data()
{
    QTest::addColumn<int>("keyingType");
    QTest::newRow("RTS") << 1;
    QTest::newRow("DTR") << 2;
}

void TestCWKeyer::aPortLostInTheMiddleOfAMessageEndsIt()
{
    QFETCH(int, keyingType);
    auto pty = std::make_unique<testing::PseudoTerminal>();
    QVERIFY(pty->isOpen());
    pty->becomePort(4);
    const QString device = pty->devicePath();
    keying::CWSettings& s = cw()->settings();
    s.setCWPort("4");
    s.setCWSpeed("20");
    s.setShowRemaining(false);
    keying::cwSendState().KeyingType = uint8_t(keyingType);
    label("lblDialog")->setText("before");
    testing::SteppedClock& clock = holdKeying();

    keying::cwSendState().CWBuffer = "TEST TEST";
    cw()->LoopThroughCWBuffer();
    QVERIFY(clock.waitForSleeper() > 0);
    QVERIFY(cw()->keyer().Comm().isOpen());
    // The device goes away while the "T" is keyed; the keying goes on
    // meanwhile, until the line or the port tells.
    pty->hangUp();
    clock.allow(testing::SteppedClock::kForever);
    QVERIFY(testing::waitForMessageEnd());
    // Let whatever the port and the line still have to tell come in.
    QTest::qWait(50);

    // Ended, the rest dropped, told once on the message line with the port
    // and the cause; no box.
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    const QString told = label("lblDialog")->text();
    QVERIFY2(told.startsWith("CW stopped: Serial port 4 (" + device + ")"), qPrintable(told));
    QCOMPARE(fx->prompts.records.size(), 0);
    QVERIFY(!cw()->keyer().Comm().isOpen());

    // The device comes back: the next message opens the port again and is
    // keyed to its end.
    pty = std::make_unique<testing::PseudoTerminal>();
    pty->becomePort(4);
    label("lblDialog")->setText("before");
    keying::cwSendState().CWBuffer = "EE";
    cw()->LoopThroughCWBuffer();
    QVERIFY(clock.stepThroughMessage());
    QVERIFY(cw()->keyer().Comm().isOpen());
    QCOMPARE(label("lblDialog")->text(), QString("before"));
    QCOMPARE(fx->prompts.records.size(), 0);
    QCOMPARE(clock.nowUs() > 0, true);
}

QTEST_MAIN(TestCWKeyer)
#include "tst_cw_keyer.moc"
