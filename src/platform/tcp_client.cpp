#include "platform/tcp_client.h"

namespace platform {

TcpClient::TcpClient(QObject* parent)
    : QObject(parent)
{
    connectLimit_.setSingleShot(true);
    connect(&connectLimit_, &QTimer::timeout, this, [this] {
        if (socket_.state() == QAbstractSocket::ConnectedState)
            return;
        close();
        emit failed(QAbstractSocket::SocketTimeoutError,
            QStringLiteral("The connection to %1:%2 timed out.").arg(host_).arg(port_));
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        connectLimit_.stop();
        emit connected();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_.readAll();
        if (!bytes.isEmpty())
            emit received(bytes);
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (!closing_)
            QMetaObject::invokeMethod(this, &TcpClient::closedByPeer, Qt::QueuedConnection);
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, &TcpClient::onError);
}

TcpClient::~TcpClient()
{
    closing_ = true;
    socket_.abort();
}

void TcpClient::connectTo(const QString& host, quint16 port, int timeoutMs)
{
    close();
    host_ = host;
    port_ = port;
    connectLimit_.start(std::max(timeoutMs, 0));
    socket_.connectToHost(host, port);
}

bool TcpClient::isConnected() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

QAbstractSocket::SocketState TcpClient::state() const
{
    return socket_.state();
}

bool TcpClient::write(const QByteArray& bytes)
{
    if (!isConnected())
        return false;
    return socket_.write(bytes) == bytes.size();
}

void TcpClient::close()
{
    connectLimit_.stop();
    closing_ = true;
    // What the socket has not yet handed to the system goes now, as far as
    // it can without waiting.
    if (isConnected())
        socket_.flush();
    socket_.abort();
    closing_ = false;
}

void TcpClient::onError(QAbstractSocket::SocketError kind)
{
    // The far end closing is no error: closedByPeer tells of it.
    if (kind == QAbstractSocket::RemoteHostClosedError || closing_)
        return;
    const QString message = socket_.errorString();
    close();
    // The holder may delete this client in its handler: not while the
    // socket is still inside its own signal.
    QMetaObject::invokeMethod(
        this, [this, kind, message] { emit failed(kind, message); }, Qt::QueuedConnection);
}

} // namespace platform
