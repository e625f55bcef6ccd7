#pragma once
// A TCP client for the network links (the telnet DX cluster, the packet
// engine). Events arrive on the one thread; errors keep Qt's kinds. Tests
// talk to it from a real server on 127.0.0.1.

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace platform {

class TcpClient : public QObject {
    Q_OBJECT
public:
    explicit TcpClient(QObject* parent = nullptr);
    ~TcpClient() override;

    // Closes any connection and starts connecting; returns at once.
    // connected() or failed() follows; a connection not made within
    // `timeoutMs` fails with SocketTimeoutError.
    void connectTo(const QString& host, quint16 port, int timeoutMs = 30000);
    bool isConnected() const;
    QAbstractSocket::SocketState state() const;
    // The host and port of the last connectTo.
    QString host() const { return host_; }
    quint16 port() const { return port_; }

    // Sends the bytes; false when not connected.
    bool write(const QByteArray& bytes);
    // Drops the connection at once; nothing is reported for it.
    void close();
    // Bounds each block received to about `bytes` (0: no bound): a peer that
    // sends faster than the program reads waits, held back by TCP.
    void setReadLimit(qint64 bytes) { socket_.setReadBufferSize(bytes); }

signals:
    void connected();
    // One block of bytes as it arrived.
    void received(const QByteArray& bytes);
    // The far end closed the connection.
    void closedByPeer();
    // Connecting failed or the connection broke; the client is closed.
    void failed(QAbstractSocket::SocketError kind, const QString& message);

private:
    void onError(QAbstractSocket::SocketError kind);

    QTcpSocket socket_;
    QTimer connectLimit_;
    QString host_;
    quint16 port_ = 0;
    bool closing_ = false;
};

} // namespace platform
