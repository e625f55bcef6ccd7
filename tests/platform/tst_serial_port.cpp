// Serial ports over a real pseudo-terminal named by QUENDA_COM<N>: what the
// rig, the TNC and the keyer device links rely on.

#include "platform/serial_port.h"
#include "support/event_waits.h"
#include "support/pseudo_terminal.h"

#include <QSignalSpy>
#include <QTest>
#include <termios.h>

using platform::Handshake;
using platform::SerialSettings;
using testing::PseudoTerminal;

// Registers both types so that they can serve as test data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Handshake)
Q_DECLARE_METATYPE(SerialSettings)

class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    void deviceByNumber();
    void settingsTexts_data();
    void settingsTexts();
    void opensWithSettingsAndCarriesBytesBothWays();
    void handshakes_data();
    void handshakes();
    void controlLinesCountAsSetOnAPseudoTerminal();
    void farEndHangingUpClosesAndReportsOnce();
    void refusalsNameTheDevice_data();
    void refusalsNameTheDevice();
    void onePortOneHolder();
};

void TestSerialPort::deviceByNumber()
{
    qunsetenv("QUENDA_COM3");
    // With no override, port number N names /dev/ttyS(N-1): 3 gives ttyS2 and 1 gives ttyS0.
    QCOMPARE(platform::serialDevicePath(3), QString("/dev/ttyS2"));
    QCOMPARE(platform::serialDevicePath(1), QString("/dev/ttyS0"));
    qputenv("QUENDA_COM3", "/dev/pts/77");
    // QUENDA_COM3 overrides port 3 only; port 4 keeps its default /dev/ttyS3.
    QCOMPARE(platform::serialDevicePath(3), QString("/dev/pts/77"));
    QCOMPARE(platform::serialDevicePath(4), QString("/dev/ttyS3"));
    qunsetenv("QUENDA_COM3");
}

void TestSerialPort::settingsTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<SerialSettings>("settings");
    // Builds the expected settings from baud, parity, data bits and stop bits, in the order the
    // text gives them.
    const auto s = [](int baud, QSerialPort::Parity p, int data, QSerialPort::StopBits stop) {
        return SerialSettings {baud, p, QSerialPort::DataBits(data), stop};
    };
    QTest::newRow("rig") << "4800,N,8,2" << true << s(4800, QSerialPort::NoParity, 8, QSerialPort::TwoStop);
    // Parity letters are accepted in either case, and blanks around the fields are dropped.
    QTest::newRow("lower-case even, blanks")
        << " 1200 , e , 7 , 1 " << true << s(1200, QSerialPort::EvenParity, 7, QSerialPort::OneStop);
    QTest::newRow("odd, one and a half")
        << "19200,O,5,1.5" << true << s(19200, QSerialPort::OddParity, 5, QSerialPort::OneAndHalfStop);
    QTest::newRow("mark and space") << "9600,M,8,1" << true
                                    << s(9600, QSerialPort::MarkParity, 8, QSerialPort::OneStop);
    QTest::newRow("space") << "9600,S,8,1" << true
                           << s(9600, QSerialPort::SpaceParity, 8, QSerialPort::OneStop);
    // Invalid rows carry default settings, which are never compared, since settings are checked
    // only for valid texts.
    QTest::newRow("unknown parity") << "4800,X,8,2" << false << SerialSettings {};
    QTest::newRow("baud not a number") << "fast,N,8,1" << false << SerialSettings {};
    QTest::newRow("baud zero") << "0,N,8,1" << false << SerialSettings {};
    QTest::newRow("nine data bits") << "4800,N,9,1" << false << SerialSettings {};
    // Nine data bits and three stop bits are both refused, just as an unknown parity letter or a
    // baud of zero is.
    QTest::newRow("three stop bits") << "4800,N,8,3" << false << SerialSettings {};
    // A text with only three fields is refused, and so is an empty one.
    QTest::newRow("three fields") << "4800,N,8" << false << SerialSettings {};
    QTest::newRow("empty") << "" << false << SerialSettings {};
}

void TestSerialPort::settingsTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(SerialSettings, settings);
    const auto got = platform::parseSerialSettings(text);
    QCOMPARE(got.has_value(), valid);
    if (valid)
        QVERIFY(*got == settings);
}

void TestSerialPort::opensWithSettingsAndCarriesBytesBothWays()
{
    PseudoTerminal far;
    QVERIFY(far.isOpen());
    // Makes port number 3 open this pseudo-terminal's device.
    far.becomePort(3);
    auto port = platform::makeSerialPort();
    QVERIFY2(port->open(3, "4800,N,8,2"), qPrintable(port->errorString()));
    QVERIFY(port->isOpen());
    QCOMPARE(port->portNumber(), 3);

    // The far end reads back the termios modes the port set: 4800 baud, 8 data bits, two stop bits
    // (CSTOPB) and no parity (PARENB clear), as "4800,N,8,2" asks.
    const auto modes = far.modes();
    QCOMPARE(modes.speed, unsigned(B4800));
    QCOMPARE(modes.controlFlags & CSIZE, unsigned(CS8));
    QVERIFY(modes.controlFlags & CSTOPB);
    QVERIFY(!(modes.controlFlags & PARENB));

    // Every byte value passes unchanged, without the event loop running.
    QByteArray out;
    // All 256 byte values, so that any byte changed or dropped on the way would show; the far end
    // reads them right away, and nothing is left pending.
    for (int b = 0; b < 256; ++b)
        out.append(char(b));
    QVERIFY(port->write(out));
    QCOMPARE(far.read(out.size()), out);
    QCOMPARE(port->pendingOutput(), 0);

    QSignalSpy ready(port.get(), &platform::SerialPort::readyRead);
    const QByteArray reply("\xfe\xfe\xe0\x64\x03\x00\x10\x25\x14\x00\xfd", 11);
    QVERIFY(far.write(reply));
    QTRY_VERIFY(ready.count() > 0);
    QByteArray in;
    // The reply may come in several pieces, so readAll is tried again and the pieces are added up
    // until they equal the reply; after that nothing is left waiting.
    QTRY_COMPARE((in += port->readAll()), reply);
    QVERIFY(port->readAll().isEmpty());

    // A caller that waits without yielding still reads what has come.
    QVERIFY(far.write("FA00014250000;"));
    // qSleep blocks without running the event loop, yet readAll must still return the bytes that
    // came during the sleep.
    QTest::qSleep(50);
    QCOMPARE(port->readAll(), QByteArray("FA00014250000;"));

    port->close();
    QVERIFY(!port->isOpen());
    // Closing sets the port number back to 0; writes then fail and nothing is pending.
    QCOMPARE(port->portNumber(), 0);
    QVERIFY(!port->write("x"));
    QCOMPARE(port->pendingOutput(), 0);
}

void TestSerialPort::handshakes_data()
{
    QTest::addColumn<Handshake>("handshake");
    QTest::addColumn<bool>("rtsCts");
    QTest::addColumn<bool>("xonXoff");
    QTest::newRow("none") << Handshake::None << false << false;
    QTest::newRow("XON/XOFF") << Handshake::XonXoff << false << true;
    QTest::newRow("RTS/CTS") << Handshake::RtsCts << true << false;
    QTest::newRow("both") << Handshake::RtsCtsXonXoff << true << true;
}

void TestSerialPort::handshakes()
{
    QFETCH(Handshake, handshake);
    QFETCH(bool, rtsCts);
    QFETCH(bool, xonXoff);
    PseudoTerminal far;
    far.becomePort(5);
    auto port = platform::makeSerialPort();
    QVERIFY2(port->open(5, "9600,N,8,1", handshake), qPrintable(port->errorString()));
    const auto modes = far.modes();
    // CRTSCTS in the control flags carries RTS/CTS, while IXON and IXOFF in the input flags carry
    // XON/XOFF in each direction.
    QCOMPARE(bool(modes.controlFlags & CRTSCTS), rtsCts);
    QCOMPARE(bool(modes.inputFlags & IXON), xonXoff);
    QCOMPARE(bool(modes.inputFlags & IXOFF), xonXoff);
    // RTS belongs to the flow control under RTS/CTS: switching it counts as done.
    QVERIFY(port->setRts(true));
}

void TestSerialPort::controlLinesCountAsSetOnAPseudoTerminal()
{
    PseudoTerminal far;
    far.becomePort(3);
    auto port = platform::makeSerialPort();
    // Before opening the states are kept for the opening.
    QVERIFY(port->setDtr(false));
    QVERIFY(port->setRts(true));
    QVERIFY2(port->open(3, "1200,N,8,2"), qPrintable(port->errorString()));
    // Each line is switched on, off and on again, and every call must report success on the
    // pseudo-terminal.
    for (bool on : {true, false, true}) {
        QVERIFY(port->setDtr(on));
        QVERIFY(port->setRts(on));
    }
    // The port is still usable afterwards.
    QVERIFY(port->write("K"));
    QCOMPARE(far.read(1), QByteArray("K"));
}

void TestSerialPort::farEndHangingUpClosesAndReportsOnce()
{
    auto far = std::make_unique<PseudoTerminal>();
    far->becomePort(3);
    auto port = platform::makeSerialPort();
    QVERIFY(port->open(3, "4800,N,8,2"));
    QSignalSpy failed(port.get(), &platform::SerialPort::failed);
    // hangUp closes the far end; the port has to notice it through the event loop, which
    // QTRY_COMPARE keeps running.
    far->hangUp();
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!port->isOpen());
    // The failure text names the device path.
    QVERIFY(failed.at(0).at(0).toString().contains(far->devicePath()));
    // No second report however long the program goes on: a hung-up device
    // left open reports its error again at every turn of the event loop.
    QVERIFY(testing::runPostedEvents());
    QCOMPARE(failed.count(), 1);

    // The failed port no longer holds the number.
    PseudoTerminal next;
    next.becomePort(3);
    auto other = platform::makeSerialPort();
    QVERIFY2(other->open(3, "4800,N,8,2"), qPrintable(other->errorString()));
}

void TestSerialPort::refusalsNameTheDevice_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("settings");
    // "pty" stands for a real pseudo-terminal's path, so only the bad settings text can cause this
    // refusal.
    QTest::newRow("bad settings text") << 3 << "pty"
                                       << "4800,X,8,2";
    QTest::newRow("device missing") << 7 << "/nonexistent/ttyQ"
                                    << "4800,N,8,2";
    QTest::newRow("not a serial device") << 8 << "/dev/null"
                                         << "4800,N,8,2";
}

void TestSerialPort::refusalsNameTheDevice()
{
    QFETCH(int, number);
    QFETCH(QString, device);
    QFETCH(QString, settings);
    PseudoTerminal far;
    if (device == "pty")
        device = far.devicePath();
    // The variable name is built from the number (7 gives QUENDA_COM7) and is unset right after
    // open, before any check can fail, so it cannot reach later tests.
    const QByteArray variable = "QUENDA_COM" + QByteArray::number(number);
    qputenv(variable.constData(), device.toLocal8Bit());
    auto port = platform::makeSerialPort();
    const bool opened = port->open(number, settings);
    qunsetenv(variable.constData());
    QVERIFY(!opened);
    QVERIFY(!port->isOpen());
    QVERIFY2(port->errorString().contains(device), qPrintable(port->errorString()));

    // Port number 0 is refused as well, still with an error text.
    QVERIFY(!port->open(0, "4800,N,8,2"));
    QVERIFY(!port->errorString().isEmpty());
}

void TestSerialPort::onePortOneHolder()
{
    PseudoTerminal a, b;
    a.becomePort(3);
    b.becomePort(4);
    auto cw = platform::makeSerialPort();
    auto phone = platform::makeSerialPort();
    auto rig = platform::makeSerialPort();
    QVERIFY(cw->open(3, "1200,N,8,2"));
    // A second holder of an open port number is refused, with "in use" in its error.
    QVERIFY(!phone->open(3, "1200,N,8,2"));
    QVERIFY2(phone->errorString().contains("in use"), qPrintable(phone->errorString()));
    QVERIFY(rig->open(4, "4800,N,8,2"));

    // Another number naming the same device is the same port.
    qputenv("QUENDA_COM9", a.devicePath().toLocal8Bit());
    // QUENDA_COM9 points at a's device, which cw holds through port 3, so phone is refused again.
    QVERIFY(!phone->open(9, "1200,N,8,2"));
    qunsetenv("QUENDA_COM9");

    cw->close();
    // Once cw has closed, phone can take port 3, and its bytes reach a.
    QVERIFY(phone->open(3, "1200,N,8,2"));
    QVERIFY(phone->write("x"));
    QCOMPARE(a.read(1), QByteArray("x"));
    // A port destroyed while open lets go of its device.
    phone.reset();
    // Destroying phone while it was open freed the device, so cw can open port 3 again.
    QVERIFY(cw->open(3, "1200,N,8,2"));
}

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serial_port.moc"
