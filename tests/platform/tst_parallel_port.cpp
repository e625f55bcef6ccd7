// The parallel port's control register through ppdev: which device an
// address names, and a clear refusal of what is no parallel port.

#include "platform/parallel_port.h"

#include <QTemporaryDir>
#include <QTest>

class TestParallelPort : public QObject {
    Q_OBJECT
private slots:
    // Each case may set QUENDA_PARPORT; unsetting it after every test keeps one case's device from
    // reaching the next one's lookup.
    void cleanup() { qunsetenv("QUENDA_PARPORT"); }
    void addresses_data();
    void addresses();
    void overrideNamesTheDeviceForEveryAddress();
    void refusals_data();
    void refusals();
};

void TestParallelPort::addresses_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("device");
    // The base addresses are given in decimal: 888, 632 and 956 are hex 378, 278 and 3BC, as the
    // row names write them.
    QTest::newRow("&H378") << 888 << "/dev/parport0";
    QTest::newRow("&H278") << 632 << "/dev/parport1";
    QTest::newRow("&H3BC") << 956 << "/dev/parport2";
    // 890 is the base 888 plus two; an address that is no base gives no device, compared here as
    // an empty string through value_or.
    QTest::newRow("the control register is no base") << 890 << "";
    QTest::newRow("zero") << 0 << "";
}

void TestParallelPort::addresses()
{
    QFETCH(int, address);
    QFETCH(QString, device);
    const auto path = platform::parallelDevicePath(address);
    QCOMPARE(path.value_or(QString()), device);
}

void TestParallelPort::overrideNamesTheDeviceForEveryAddress()
{
    qputenv("QUENDA_PARPORT", "/dev/parport3");
    // With the variable set the address no longer matters: even 1234, which is no base, yields the
    // same device.
    QCOMPARE(*platform::parallelDevicePath(888), QString("/dev/parport3"));
    QCOMPARE(*platform::parallelDevicePath(1234), QString("/dev/parport3"));
}

void TestParallelPort::refusals_data()
{
    QTest::addColumn<QString>("device"); // "file": a plain file
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("says");
    QTest::newRow("a plain file") << "file" << 888 << "is not a parallel port device";
    QTest::newRow("a character device that is no port")
        << "/dev/null" << 888 << "is not a parallel port device";
    QTest::newRow("missing device") << "/nonexistent/parport9" << 888 << "cannot be opened";
    QTest::newRow("no port at that address") << "" << 890 << "no parallel port at address 890";
}

void TestParallelPort::refusals()
{
    QFETCH(QString, device);
    QFETCH(int, address);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // The "file" marker is replaced by a new empty file in the temporary folder, so the path
    // exists but is no device.
    if (device == "file") {
        device = dir.filePath("parport");
        QFile f(device);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // An empty device leaves the variable unset, so the refusal comes from the address lookup
    // alone, as with 890.
    if (!device.isEmpty())
        qputenv("QUENDA_PARPORT", device.toLocal8Bit());
    auto port = platform::makeParallelPort();
    QVERIFY(!port->open(address));
    QVERIFY(!port->isOpen());
    QVERIFY2(port->errorString().contains(says), qPrintable(port->errorString()));
    // Every refusal must also name the device; for the empty device this holds, as every text
    // contains the empty string.
    QVERIFY(port->errorString().contains(device));
    // After a failed open, writing the control register must fail too.
    QVERIFY(!port->writeControl(3));
}

QTEST_GUILESS_MAIN(TestParallelPort)
#include "tst_parallel_port.moc"
