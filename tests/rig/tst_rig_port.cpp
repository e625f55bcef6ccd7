// The low layer of the rig link: hexadecimal command texts to bytes and back.

#include "rig/hex_text.h"

#include <QTest>

class TestRigPort : public QObject {
    Q_OBJECT
private slots:
    void hexTextToBytes_data();
    void hexTextToBytes();
    void bytesToHexText_data();
    void bytesToHexText();
    void nibbleToHexDigit_data();
    void nibbleToHexDigit();
};

void TestRigPort::hexTextToBytes_data()
{
    QTest::addColumn<bool>("spaced");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // "(bad)": the conversion refuses the text

    const QByteArray bad = "(bad)";
    QTest::newRow("CI-V poll") << true << "FE FE 64 E0 03 FD" << QByteArray::fromHex("FEFE64E003FD");
    QTest::newRow("yaesu poll") << true << "00 00 00 00 03" << QByteArray::fromHex("0000000003");
    QTest::newRow("as shown, trailing blank") << true << "FE 0A " << QByteArray::fromHex("FE0A");
    QTest::newRow("lower case") << true << "fe 0a" << QByteArray::fromHex("FE0A");
    QTest::newRow("whatever stands between the pairs") << true << "FE,FE;64" << QByteArray::fromHex("FEFE64");
    QTest::newRow("unspaced through the spaced reader") << true << "FEFE" << QByteArray::fromHex("FE0E");
    QTest::newRow("spaced: lone last digit") << true << "FE 0A 7" << QByteArray::fromHex("FE0A07");
    QTest::newRow("spaced: no hex digit") << true << "FE G4 03" << bad;
    QTest::newRow("spaced: blank inside a pair") << true << "FE  FE" << bad;
    QTest::newRow("spaced: empty") << true << "" << QByteArray();
    QTest::newRow("pairs") << false << "2A41" << QByteArray("*A");
    QTest::newRow("pairs: odd length") << false << "2A4" << QByteArray::fromHex("2A04");
    QTest::newRow("pairs: frame") << false << "FEFE64E0050050021400FD"
                                  << QByteArray::fromHex("FEFE64E0050050021400FD");
    QTest::newRow("pairs: bad pair") << false << "2AZ1" << bad;
    QTest::newRow("pairs: a sign is no digit") << false << "+1" << bad;
}

void TestRigPort::hexTextToBytes()
{
    QFETCH(bool, spaced);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    const std::optional<QByteArray> got = spaced ? rig::SpacedHexToBytes(text) : rig::HexPairsToBytes(text);
    if (bytes == "(bad)") {
        QVERIFY(!got);
    } else {
        QVERIFY(got);
        QCOMPARE(got->toHex(' '), bytes.toHex(' '));
    }
}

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
    QCOMPARE(*rig::SpacedHexToBytes(spaced), bytes);
}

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

QTEST_GUILESS_MAIN(TestRigPort)
#include "tst_rig_port.moc"
