// The AGW engine session against a fake engine on 127.0.0.1: registration
// and monitoring, the frames the program sends, frames put back together
// from pieces, and what a broken or missing engine gives.

#include "platform/agw_engine.h"
#include "support/event_waits.h"
#include "support/fake_agw_engine.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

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
    void waitingFramesAreBounded();
    void closeWithdrawsTheRegistration();
    void engineClosingIsToldOnce();
    void silentEngineDoesNotFreezeTheProgram();
};

void TestAgwEngine::address_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("unset") << QByteArray() << "127.0.0.1" << 8000;
    QTest::newRow("host and port") << QByteArray("10.0.0.5:8001") << "10.0.0.5" << 8001;
    // Brackets keep the IPv6 colons from being read as the port separator, and they are removed
    // from the host.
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
    // Unset before the comparisons, so a failing row still leaves nothing for later tests.
    qunsetenv("QUENDA_AGW");
    QCOMPARE(a.host, host);
    QCOMPARE(int(a.port), port);
}

// A start must send two frames in order. The first is an 'X' carrying the call K1ZZ and no data.
// The second is an 'm', the monitoring request.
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
    QTest::addColumn<int>("failure");
    using F = platform::AgwEngine::Failure;
    QTest::newRow("no engine listening") << "none" << int(F::Unreachable);
    QTest::newRow("call refused") << "refuse" << int(F::Refused);
    QTest::newRow("call too long for the frames") << "long" << int(F::CallTooLong);
    QTest::newRow("corrupt registration answer") << "corrupt" << int(F::Corrupt);
}

// "none" opens a local server, keeps its port and closes it, then points QUENDA_AGW at that port.
// The other cases use a fake that accepts or refuses the registration. "long" passes
// K1ZZ/PORTABLE, which must fail as CallTooLong. Every case must leave the session unstarted, with
// an error text that begins with the program name given to start.
void TestAgwEngine::startFails()
{
    QFETCH(QString, how);
    QFETCH(int, failure);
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
        if (how == "corrupt")
            fake->setRegistrationReply(testing::encodeAgwFrame({'X', "K1ZZ", "", "\x01"}, 1u << 31));
    }
    platform::AgwEngine engine;
    const bool started = engine.start(how == "long" ? "K1ZZ/PORTABLE" : "K1ZZ", "Quenda 1.0");
    // Only "none" set the variable; it is cleared before the checks, so a failed QVERIFY does not
    // leave it set.
    if (!fake)
        qunsetenv("QUENDA_AGW");
    QVERIFY(!started);
    QVERIFY(!engine.isStarted());
    QVERIFY2(engine.errorString().startsWith("Quenda 1.0"), qPrintable(engine.errorString()));
    QCOMPARE(int(engine.failure()), failure);
    // Nothing goes out on a session that never started.
    engine.put("W1AW", "hello\r", 'D');
    if (fake)
        QVERIFY(fake->waitForNoClient());
}

void TestAgwEngine::framesSent_data()
{
    // A connect request goes out as 'C' though it is put as 'c'. Data frames carry pid 0xF0; the
    // other kinds carry 0. Every frame uses radio port 0.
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

// Two frames joined and delivered in three pieces, cut at bytes 30 and 50. get must return nothing
// until the first frame is whole, and then both frames in order. An incoming 'C' is handed on with
// the kind 'c'.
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

// The 5001 data bytes are cut to kDataLimit and the rest is thrown away. The following frame must
// still parse, so the cut keeps the reader on frame boundaries.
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

// For U, I, S and T one trailing NUL is removed from the data, while a 'D' frame keeps its final
// NUL.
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

// A stated length of 64 KiB + 1 is past the bound. The frame before it is still delivered, then
// the session stops with Corrupt and the connection closes. After a fresh start, data of exactly
// 64 KiB is accepted, comes out cut to kDataLimit, and leaves the session running.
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
    QCOMPARE(engine.failure(), platform::AgwEngine::Failure::Corrupt);
    QVERIFY(fake.waitForNoClient());

    // A frame of exactly the bound is a frame.
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    fake.send({'U', "W1AW", "CQ", QByteArray(64 * 1024, 'z')});
    QVERIFY(QTest::qWaitFor([&] { return bool(f = engine.get()); }));
    QCOMPARE(f->data.size(), platform::AgwEngine::kDataLimit);
    QVERIFY(engine.isStarted());
}

// kQueueLimit + 100 frames, numbered from 0, arrive while nothing reads them. The queue keeps the
// newest kQueueLimit and counts the 100 it drops. So the first frame get returns is number 100,
// and dropped plus waiting equals every frame sent.
void TestAgwEngine::waitingFramesAreBounded()
{
    FakeAgwEngine fake;
    platform::AgwEngine engine;
    QSignalSpy arrived(&engine, &platform::AgwEngine::framesArrived);
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    // Nobody takes them: beyond the bound the oldest go, and are counted.
    const int total = platform::AgwEngine::kQueueLimit + 100;
    QByteArray burst;
    for (int n = 0; n < total; ++n)
        burst += testing::encodeAgwFrame({'U', "W1AW", "CQ", QByteArray::number(n)});
    fake.sendRaw(burst);
    QTRY_COMPARE(engine.droppedFrames() + engine.waitingFrames(), qint64(total));
    QVERIFY(!arrived.isEmpty());
    QCOMPARE(engine.waitingFrames(), qint64(platform::AgwEngine::kQueueLimit));
    QCOMPARE(engine.droppedFrames(), qint64(100));
    const std::optional<platform::AgwFrame> f = engine.get();
    QVERIFY(f);
    QCOMPARE(f->data, QByteArray("100"));
}

// Four frames reach the fake: the two from start, the 'd' that was put, and an 'x' for K1ZZ from
// close. A frame left unread does not stop close.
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

// lost must fire exactly once when the fake drops the client, and frames that arrived before the
// drop stay readable. A close by the program must not fire lost; posted events run first, so a
// queued emission would have been counted.
void TestAgwEngine::engineClosingIsToldOnce()
{
    FakeAgwEngine fake;
    platform::AgwEngine engine;
    QSignalSpy lost(&engine, &platform::AgwEngine::lost);
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    fake.send({'U', "W1AW", "CQ", "last words"});
    fake.dropClient();
    QTRY_COMPARE(lost.size(), 1);
    QVERIFY(!engine.isStarted());
    // What the engine sent before it went away is still there.
    QVERIFY(engine.hasFrames());
    const std::optional<platform::AgwFrame> f = engine.get();
    QVERIFY(f);
    QCOMPARE(f->data, QByteArray("last words"));
    QVERIFY(!engine.hasFrames());

    // A session the program ends itself is no loss.
    QVERIFY(engine.start("K1ZZ", "Quenda"));
    engine.close();
    QVERIFY(fake.waitForNoClient());
    QVERIFY(testing::runPostedEvents());
    QCOMPARE(lost.size(), 1);
}

// The server only listens; the system completes the connection but nothing ever answers, so start
// can end only by its own wait bound.
void TestAgwEngine::silentEngineDoesNotFreezeTheProgram()
{
    // Accepts the connection (the system does it) and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    qputenv("QUENDA_AGW", "127.0.0.1:" + QByteArray::number(silent.serverPort()));
    QTimer clock;
    int ticks = 0;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(50);

    platform::AgwEngine engine;
    QSignalSpy lost(&engine, &platform::AgwEngine::lost);
    QElapsedTimer waited;
    waited.start();
    const bool started = engine.start("K1ZZ", "Quenda");
    const qint64 ms = waited.elapsed();
    qunsetenv("QUENDA_AGW");

    QVERIFY(!started);
    QVERIFY2(engine.errorString().contains("did not answer"), qPrintable(engine.errorString()));
    // The bound holds, and the program's timers ran all along.
    QVERIFY2(ms >= platform::AgwEngine::kStartWaitMs - 50, qPrintable(QString::number(ms)));
    QVERIFY2(ms < 2 * platform::AgwEngine::kStartWaitMs, qPrintable(QString::number(ms)));
    // At 50 ms a tick, 20 ticks show the event loop kept running for a second of the wait.
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
    // A start that fails is not reported as lost.
    QCOMPARE(lost.size(), 0);
}

QTEST_MAIN(TestAgwEngine)
#include "tst_agw_engine.moc"
