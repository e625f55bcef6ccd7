/*
 * Provides a TCP server on the loopback address for tests, and separately a listener that never
 * accepts. LoopbackServer takes the first pending connection in waitForClient, which read and
 * waitForClientClosed both call first. From then on every byte the client sends is gathered in one
 * buffer, and read consumes from the front of it. StalledListener fills a listen queue of its own
 * with raw sockets, so that further connects hang.
 */
#include "support/loopback_server.h"

#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing {

LoopbackServer::LoopbackServer()
{
    // Port 0 lets the system pick a free port, which port() then reports.
    server_.listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer()
{
    closeClient();
}

bool LoopbackServer::waitForClient(int timeoutMs)
{
    // Only the first connection is taken, and later ones stay pending.
    if (client_)
        return true;
    if (!QTest::qWaitFor([this] { return server_.hasPendingConnections(); }, timeoutMs))
        return false;
    client_ = server_.nextPendingConnection();
    // The slot appends bytes as they arrive, and the readAll after it collects what came before
    // the connection was taken.
    QObject::connect(client_, &QTcpSocket::readyRead, client_, [this] { received_ += client_->readAll(); });
    received_ += client_->readAll();
    return true;
}

QByteArray LoopbackServer::read(int count, int timeoutMs)
{
    if (!waitForClient(timeoutMs))
        return {};
    // A short answer is given back as it came, so that the test's comparison
    // shows what was missing; the warning says that the wait ran out.
    if (!QTest::qWaitFor([&] { return received_.size() >= count; }, timeoutMs))
        qWarning("LoopbackServer::read: %lld of %d bytes came in %d ms", qlonglong(received_.size()), count,
            timeoutMs);
    // At most count bytes are taken, and any extra bytes stay for the next read.
    const QByteArray got = received_.left(count);
    received_.remove(0, got.size());
    return got;
}

bool LoopbackServer::write(const QByteArray& bytes)
{
    if (!client_ || client_->state() != QAbstractSocket::ConnectedState)
        return false;
    // Returns true only when the whole buffer was queued; flush pushes it out without waiting for
    // the event loop.
    const bool all = client_->write(bytes) == bytes.size();
    client_->flush();
    return all;
}

bool LoopbackServer::waitForClientClosed(int timeoutMs)
{
    if (!waitForClient(timeoutMs))
        return false;
    // Because client_ is a QPointer, a client that was deleted meanwhile counts as closed.
    return QTest::qWaitFor(
        [this] { return !client_ || client_->state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

void LoopbackServer::closeClient()
{
    if (!client_)
        return;
    client_->close();
    // The socket is deleted on a later pass of the event loop, while client_ is cleared at once so
    // that later calls see no client.
    client_->deleteLater();
    client_ = nullptr;
}

StalledListener::StalledListener()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Binding to port 0 lets the kernel pick the port, and getsockname reads it back. Any failure
    // here leaves isReady() false.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || ::listen(listener_, 0) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return;
    port_ = ntohs(a.sin_port);
    // Connections that are never accepted fill the queue; the kernel then
    // drops further attempts without an answer.
    for (int i = 0; i < 4; ++i) {
        // On non-blocking sockets connect returns at once, even when the connection cannot
        // complete.
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (s < 0)
            return;
        fillers_.append(s);
        ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ready_ = true;
}

// Closing the fillers and the listener frees the port.
StalledListener::~StalledListener()
{
    for (int s : fillers_)
        ::close(s);
    if (listener_ >= 0)
        ::close(listener_);
}

} // namespace testing
