// The TCP client against a real server on 127.0.0.1: connecting, bytes both
// ways, a refused port, a connection that never comes, and the far end
// closing.

#include "platform/tcp_client.h"
#include "support/event_waits.h"
#include "support/loopback_server.h"

#include <QSignalSpy>
#include <QTest>

using platform::TcpClient;
using testing::LoopbackServer;

// Each slot builds its own server and client, so no test leans on another's socket state; signal
// spies count connected, failed and closedByPeer rather than waiting on them one by one.
class TestTcpClient : public QObject {
    Q_OBJECT
private slots:
    void connectsAndCarriesBytesBothWays();
    void refusedPortFailsWithItsKind();
    void connectionThatNeverComesTimesOut();
    void farEndClosing();
    void closingReportsNothing();
};

void TestTcpClient::connectsAndCarriesBytesBothWays()
{
    LoopbackServer server;
    QVERIFY(server.isListening());
    TcpClient client;
    QSignalSpy connected(&client, &TcpClient::connected);
    QSignalSpy failed(&client, &TcpClient::failed);
    // A write before connectTo must return false; the test later checks that no failure signal
    // came of it.
    QVERIFY(!client.write("early"));
    client.connectTo("127.0.0.1", server.port(), 2000);
    // host() and port() are read straight after connectTo, before the connection completes, so
    // they must hold what was asked for.
    QCOMPARE(client.host(), QString("127.0.0.1"));
    QCOMPARE(client.port(), server.port());
    // connected is emitted later from the event loop, which QTRY_COMPARE keeps running while it
    // polls.
    QTRY_COMPARE(connected.count(), 1);
    QVERIFY(client.isConnected());
    QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
    // The server must have accepted the client before it can read the bytes written next.
    QVERIFY(server.waitForClient());

    QVERIFY(client.write("W1AW\r\n"));
    QCOMPARE(server.read(6), QByteArray("W1AW\r\n"));

    QByteArray got;
    // received may hand over the data in pieces, so the pieces are joined and compared as one.
    connect(&client, &TcpClient::received, this, [&](const QByteArray& b) { got += b; });
    const QByteArray spot("DX de K1TTT:     14025.0  VP8ORK       cq                     1845Z\r\n");
    QVERIFY(server.write(spot));
    QTRY_COMPARE(got, spot);
    QCOMPARE(failed.count(), 0);
}

void TestTcpClient::refusedPortFailsWithItsKind()
{
    LoopbackServer server;
    // The port is taken from a live listener and then freed, so connecting to it is refused rather
    // than left waiting.
    const quint16 port = server.port();
    server.stopListening();
    TcpClient client;
    QSignalSpy failed(&client, &TcpClient::failed);
    // A short limit keeps the later wait for due timers brief.
    const int limitMs = 300;
    client.connectTo("127.0.0.1", port, limitMs);
    QTRY_COMPARE(failed.count(), 1);
    // failed carries the socket error kind first and a message text second.
    QCOMPARE(
        failed.at(0).at(0).value<QAbstractSocket::SocketError>(), QAbstractSocket::ConnectionRefusedError);
    QVERIFY(!failed.at(0).at(1).toString().isEmpty());
    QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
    // Reported once: the time limit, had it been left running, would report
    // the same connection again as timed out.
    QVERIFY(testing::letTimersDueWithin(limitMs));
    QCOMPARE(failed.count(), 1);
}

void TestTcpClient::connectionThatNeverComesTimesOut()
{
    testing::StalledListener stalled;
    QVERIFY(stalled.isReady());
    TcpClient client;
    QSignalSpy failed(&client, &TcpClient::failed);
    QSignalSpy connected(&client, &TcpClient::connected);
    // The stalled port gives no finished connection within 150 ms, so the client's own limit is
    // the only failure expected.
    client.connectTo("127.0.0.1", stalled.port(), 150);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).value<QAbstractSocket::SocketError>(), QAbstractSocket::SocketTimeoutError);
    QCOMPARE(connected.count(), 0);
    QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
}

void TestTcpClient::farEndClosing()
{
    LoopbackServer server;
    TcpClient client;
    QSignalSpy closed(&client, &TcpClient::closedByPeer);
    QSignalSpy failed(&client, &TcpClient::failed);
    // Connecting by name here, and by address below, shows that both reach the server.
    client.connectTo("localhost", server.port(), 2000);
    QVERIFY(server.waitForClient());
    QTRY_VERIFY(client.isConnected());
    // A line sent just before the close must not hide it: closedByPeer is still expected exactly
    // once.
    server.write("bye\r\n");
    server.closeClient();
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!client.isConnected());
    QVERIFY(!client.write("x"));
    // The far end closing counts as a close, not as a failure.
    QCOMPARE(failed.count(), 0);

    // The same client connects again.
    client.connectTo("127.0.0.1", server.port(), 2000);
    QTRY_VERIFY(client.isConnected());
}

void TestTcpClient::closingReportsNothing()
{
    LoopbackServer server;
    TcpClient client;
    QSignalSpy closed(&client, &TcpClient::closedByPeer);
    QSignalSpy failed(&client, &TcpClient::failed);
    client.connectTo("127.0.0.1", server.port(), 2000);
    QTRY_VERIFY(client.isConnected());
    QVERIFY(client.write("73\r\n"));
    client.close();
    // close() ends the connection at once: the state is unconnected before any event has run.
    QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
    // Bytes written just before close() still reach the server.
    QCOMPARE(server.read(4), QByteArray("73\r\n"));
    // Once the server has seen the connection end, whatever the close set
    // off in the client has had its turn.
    QVERIFY(server.waitForClientClosed());
    // Posted events are run so any late signal from the close would be counted before the checks
    // below.
    QVERIFY(testing::runPostedEvents());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(failed.count(), 0);
}

QTEST_GUILESS_MAIN(TestTcpClient)
#include "tst_tcp_client.moc"
