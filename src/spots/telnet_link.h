#pragma once
// The telnet DX cluster: a plain TCP connection to the host and port of the
// spotting window's boxes. Its data comes by the connection's own events;
// its errors are told in the receive window with the texts operators know
// from the cluster programs of old, and close the link.

#include "platform/tcp_client.h"
#include "spots/spot_link.h"
#include "spots/spot_reception.h"
#include "spots/telnet_stream.h"

#include <QAbstractSocket>
#include <QObject>
#include <optional>

namespace spots {

class PacketSpotfrm;

// The cluster's port as the Telnet Port box holds it: a whole number from 1
// to 65535; nothing for any other text.
std::optional<quint16> telnetPort(const QString& text);
// The Telnet Port box's judge: the word for a text that is no port.
std::optional<QString> telnetPortRefusal(const QString& text);

// The text of an error by its number; "Error number N" for one without a
// text of its own.
QString telnetErrorMessage(int number);
// The number by which an error of the TCP client is told.
int telnetErrorNumber(QAbstractSocket::SocketError kind);

class TelnetLink : public QObject, public SpotLink {
    Q_OBJECT
public:
    // The number told when the cluster closes the connection: to the
    // operator it is the same as a reset.
    static constexpr int kResetByPeer = 10054;

    explicit TelnetLink(PacketSpotfrm& window);

    // ConnectTelnet.
    void open() override;
    void close() override;
    // SendTelnet.
    void sendLine(const QString& text) override;

    platform::TcpClient& Winsock1() { return Winsock1_; }
    const SpotReception& reception() const { return lines_; }

private:
    void ConnectTelnet();
    void SendTelnet(const QString& text);
    void Winsock1_Error(int number);
    // "telnet cluster host:port", as the operator reads it.
    QString clusterName() const;

    PacketSpotfrm& w_;
    platform::TcpClient Winsock1_;
    TelnetStream negotiation_;
    SpotReception lines_;
};

} // namespace spots
