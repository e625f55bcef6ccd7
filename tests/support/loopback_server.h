#pragma once
// A real TCP server on 127.0.0.1 standing in for a DX cluster or a packet
// engine: the program connects to it, and the test reads what it sent and
// writes replies.

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace testing {

class LoopbackServer {
public:
    // Listens on a free port of 127.0.0.1.
    LoopbackServer();
    ~LoopbackServer();
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }

    // Lets events run until the program has connected, or the time passed.
    bool waitForClient(int timeoutMs = 2000);
    // What the program sent: lets events run until `count` bytes came or
    // the time passed, and returns what came.
    QByteArray read(int count, int timeoutMs = 2000);
    // Bytes for the program; false when no client is connected.
    bool write(const QByteArray& bytes);
    // Closes the connection from this end.
    void closeClient();
    // Lets events run until the program's end of the connection is closed
    // (this end has read to the end of what it sent), or the time passed.
    bool waitForClientClosed(int timeoutMs = 2000);
    // Stops listening: the port refuses connections from then on.
    void stopListening() { server_.close(); }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray received_;
};

// A port of 127.0.0.1 whose listener takes no more connections: a connect
// to it neither succeeds nor fails until the caller's time limit.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    bool isReady() const { return ready_; }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    QList<int> fillers_;
    quint16 port_ = 0;
    bool ready_ = false;
};

} // namespace testing
