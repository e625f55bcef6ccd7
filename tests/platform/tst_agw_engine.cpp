// The AGW engine session against a fake engine on 127.0.0.1: registration
// and monitoring, the frames the program sends, frames put back together
// from pieces, and what a broken or missing engine gives.

#include "platform/agw_engine.h"
#include "support/fake_agw_engine.h"

#include <QTcpServer>
#include <QTest>

using testing::AgwWireFrame;
using testing::FakeAgwEngine;

class TestAgwEngine : public QObject {
    Q_OBJECT
private slots:
    void address_data();
    void address();
    void startRegistersAndMonitors();
    void startFails_data();
    void startFails();
    void framesSent_data();
    void framesSent();
    void framesPutTogetherFromPieces();
    void longDataIsCut();
    void monitorTextLosesItsEndingNul();
    void oversizeLengthDropsTheSession();
    void closeWithdrawsTheRegistration();
};

void TestAgwEngine::address_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("unset") << QByteArray() << "127.0.0.1" << 8000;
    QTest::newRow("host and port") << QByteArray("10.0.0.5:8001") << "10.0.0.5" << 8001;
    QTest::newRow("bracketed IPv6") << QByteArray("[::1]:8002") << "::1" << 8002;
    QTest::newRow("no port: the usual address") << QByteArray("engine") << "127.0.0.1" << 8000;
    QTest::newRow("port no number") << QByteArray("engine:x") << "127.0.0.1" << 8000;
    QTest::newRow("port 0") << QByteArray("engine:0") << "127.0.0.1" << 8000;
}

void TestAgwEngine::address()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, host);
    QFETCH(int, port);
    if (variable.isNull())
        qunsetenv("QUENDA_AGW");
    else
        qputenv("QUENDA_AGW", variable);
    const platform::AgwAddress a = platform::agwEngineAddress();
    qunsetenv("QUENDA_AGW");
    QCOMPARE(a.host, host);
    QCOMPARE(int(a.port), port);
}

void TestAgwEngine::startRegistersAndMonitors()
{
    FakeAgwEngine fake;
    QVERIFY(fake.isListening());
    platform::AgwEngine engine;
    QVERIFY2(engine.start("K1ZZ", "Quenda"), qPrintable(engine.errorString()));
    QVERIFY(engine.isStarted());
    QVERIFY(fake.waitForFrames(2));
    const QList<AgwWireFrame> f = fake.frames();
    QCOMPARE(f[0].kind, 'X');
    QCOMPARE(f[0].from, QByteArray("K1ZZ"));
    QCOMPARE(f[0].data, QByteArray());
    QCOMPARE(f[1].kind, 'm');
    // The registration answer is the session's own business.
    QCOMPARE(engine.get().has_value(), false);
}

void TestAgwEngine::startFails_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no engine listening") << "none";
    QTest::newRow("call refused") << "refuse";
    QTest::newRow("call too long for the frames") << "long";
}

void TestAgwEngine::startFails()
{
    QFETCH(QString, how);
    std::unique_ptr<FakeAgwEngine> fake;
    quint16 freePort = 0;
    if (how == "none") {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        freePort = probe.serverPort();
        probe.close();
        qputenv("QUENDA_AGW", "127.0.0.1:" + QByteArray::number(freePort));
    } else {
        fake = std::make_unique<FakeAgwEngine>();
        fake->setAcceptRegistration(how != "refuse");
    }
    platform::AgwEngine engine;
    const bool started = engine.start(how == "long" ? "K1ZZ/PORTABLE" : "K1ZZ", "Quenda 1.0");
    if (!fake)
        qunsetenv("QUENDA_AGW");
    QVERIFY(!started);
    QVERIFY(!engine.isStarted());
    QVERIFY2(engine.errorString().startsWith("Quenda 1.0"), qPrintable(engine.errorString()));
    // Nothing goes out on a session that never started.
    engine.put("W1AW", "hello\r", 'D');
    if (fake)
        QVERIFY(fake->waitForNoClient());
}

void TestAgwEngine::framesSent_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<char>("wireKind");
    QTest::addColumn<int>("pid");
    QTest::newRow("connect request") << 'c' << QByteArray() << 'C' << 0;
    QTest::newRow("data") << 'D' << QByteArray("SH/DX\r") << 'D' << 0xF0;
    QTest::newRow("disconnect") << 'd' << QByteArray() << 'd' << 0;
}

void TestAgwEngine::framesSent()
{
    QFETCH(char, kind);
    QFETCH(QByteArray, data);
    QFETCH(char, wireKind);
    QFETCH(int, pid);
    FakeAgwEngine fake;
    platform::AgwEngine engine;
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    // 'P' follows every connect request and needs nothing on the wire.
    engine.put("W1AW", {}, 'P');
    engine.put("W1AW", data, kind);
    QVERIFY(fake.waitForFrames(3));
    const QList<AgwWireFrame> f = fake.frames();
    QCOMPARE(f[2].kind, wireKind);
    QCOMPARE(f[2].from, QByteArray("K1ZZ"));
    QCOMPARE(f[2].to, QByteArray("W1AW"));
    QCOMPARE(f[2].data, data);
    QCOMPARE(int(f[2].pid), pid);
    QCOMPARE(int(f[2].radioPort), 0);
}

void TestAgwEngine::framesPutTogetherFromPieces()
{
    FakeAgwEngine fake;
    platform::AgwEngine engine;
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    const QByteArray first = testing::encodeAgwFrame({'U', "W3LPL", "BEACON", " 1:Fm W3LPL\rDX de W3LPL\r"});
    const QByteArray second = testing::encodeAgwFrame({'C', "W1AW", "K1ZZ", "*** CONNECTED With W1AW\r"});
    const QByteArray both = first + second;
    // A header cut in its length field, then the rest with the next frame.
    fake.sendRaw(both.left(30));
    QVERIFY(!engine.get());
    fake.sendRaw(both.mid(30, 20));
    QVERIFY(!engine.get());
    fake.sendRaw(both.mid(50));
    std::optional<platform::AgwFrame> f;
    QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
    QCOMPARE(f->kind, 'U');
    QCOMPARE(f->call, QByteArray("W3LPL"));
    QCOMPARE(f->data, QByteArray(" 1:Fm W3LPL\rDX de W3LPL\r"));
    f = engine.get();
    QVERIFY(f);
    QCOMPARE(f->kind, 'c'); // a connection report
    QCOMPARE(f->call, QByteArray("W1AW"));
    QVERIFY(!engine.get());
}

void TestAgwEngine::longDataIsCut()
{
    FakeAgwEngine fake;
    platform::AgwEngine engine;
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    // A call field without its ending NUL is taken whole.
    fake.send({'D', "W1AW-10XYZ", "K1ZZ", QByteArray(5000, 'a') + 'b'});
    fake.send({'D', "W1AW", "K1ZZ", "next"});
    std::optional<platform::AgwFrame> f;
    QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
    QCOMPARE(f->call, QByteArray("W1AW-10XYZ"));
    QCOMPARE(f->data, QByteArray(platform::AgwEngine::kDataLimit, 'a'));
    QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
    QCOMPARE(f->data, QByteArray("next"));
}

void TestAgwEngine::monitorTextLosesItsEndingNul()
{
    FakeAgwEngine fake;
    platform::AgwEngine engine;
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    const QByteArray text(" 1:Fm W1AW To CQ <UI pid=F0 Len=3 >[12:00:00]\rabc\r");
    for (const char kind : {'U', 'I', 'S', 'T'})
        fake.send({kind, "W1AW", "CQ", text + '\0'});
    // Connected data is passed on byte for byte.
    fake.send({'D', "W1AW", "K1ZZ", QByteArray("bin\0", 4)});
    std::optional<platform::AgwFrame> f;
    for (const char kind : {'U', 'I', 'S', 'T'}) {
        QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
        QCOMPARE(f->kind, kind);
        QCOMPARE(f->data, text);
    }
    QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
    QCOMPARE(f->data, QByteArray("bin\0", 4));
}

void TestAgwEngine::oversizeLengthDropsTheSession()
{
    FakeAgwEngine fake;
    platform::AgwEngine engine;
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    fake.send({'U', "W1AW", "CQ", "before"});
    fake.sendRaw(testing::encodeAgwFrame({'U', "W1AW", "CQ", "x"}, 64 * 1024 + 1));
    std::optional<platform::AgwFrame> f;
    QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
    QCOMPARE(f->data, QByteArray("before"));
    QVERIFY(QTest::qWaitFor([&] { return !engine.isStarted(); }));
    QVERIFY(!engine.get());
    QVERIFY(engine.errorString().contains("corrupt"));
    QVERIFY(fake.waitForNoClient());

    // A frame of exactly the bound is a frame.
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    fake.send({'U', "W1AW", "CQ", QByteArray(64 * 1024, 'z')});
    QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
    QCOMPARE(f->data.size(), platform::AgwEngine::kDataLimit);
    QVERIFY(engine.isStarted());
}

void TestAgwEngine::closeWithdrawsTheRegistration()
{
    FakeAgwEngine fake;
    {
        platform::AgwEngine engine;
        QVERIFY(engine.start("K1ZZ", "Quenda"));
        fake.send({'U', "W1AW", "CQ", "unread"});
        engine.put("W1AW", {}, 'd');
        engine.close();
        QVERIFY(!engine.isStarted());
        engine.close(); // twice is harmless
    }
    QVERIFY(fake.waitForFrames(4));
    const QList<AgwWireFrame> f = fake.frames();
    QCOMPARE(f[2].kind, 'd');
    QCOMPARE(f[3].kind, 'x');
    QCOMPARE(f[3].from, QByteArray("K1ZZ"));
    QVERIFY(fake.waitForNoClient());
}

QTEST_MAIN(TestAgwEngine)
#include "tst_agw_engine.moc"
