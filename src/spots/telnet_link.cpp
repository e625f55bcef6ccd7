/*
 * Links the spotting window to a telnet DX cluster over TCP. ConnectTelnet reads the host and port
 * boxes, resets the line reassembly and the negotiation state, and then connects. Each received
 * block is first cleared of telnet commands by TelnetStream, whose refusals are written straight
 * back, and the text that remains goes to SpotReception, which hands spots to the window's
 * ForwardSpot. A socket failure becomes a numbered message, and it ends the link through the
 * window with a cause that names the cluster. A hang-up by the peer also ends the link, but only
 * while the window is listening. Lines are sent with CRLF, and only once the connection is up.
 */
#include "spots/telnet_link.h"

#include "platform/seqfile.h"
#include "platform/timer.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_line.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <utility>

namespace spots {

namespace {

// Searched from the top by telnetErrorMessage. Numbers that telnetErrorNumber can give but that
// are not listed here, 10013 and 10045, come out as "Error number N".
const std::pair<int, const char*> kErrorMessages[] = {
    {7, "ERROR: Out of memory."},
    {380, "ERROR: The property value is invalid."},
    {383, "ERROR: The property is read-only."},
    {394, "ERROR: The property can't be read."},
    {1004, "ERROR: The operation was canceled."},
    {10014, "ERROR: The requested address is a broadcast address, but flag is not set."},
    {10035, "ERROR: Socket is non-blocking and the specified operation will block."},
    {10036, "ERROR: A blocking Winsock operation in progress."},
    {10037, "ERROR: The operation is completed. No blocking operation in progress"},
    {10038, "ERROR: The descriptor is not a socket."},
    {10040, "ERROR: The datagram is too large to fit into the buffer and is truncated."},
    {10043, "ERROR: The specified port is not supported."},
    {10048, "ERROR: Address in use."},
    {10049, "ERROR: Address not available from the local machine."},
    {10050, "ERROR: Network subsystem failed."},
    {10051, "ERROR: The network cannot be reached from this host at this time."},
    {10052, "ERROR: Connection has timed out when SO_KEEPALIVE is set."},
    {10053, "ERROR: Connection is aborted due to timeout or other failure."},
    {10054, "ERROR: The connection is reset by remote side.!"},
    {10055, "ERROR: No buffer space is available."},
    {10056, "ERROR: Socket is already connected."},
    {10057, "ERROR: Socket is not connected."},
    {10058, "ERROR: Socket has been shut down."},
    {10060, "ERROR: Socket has been shut down."},
    {10061, "ERROR: Connection is forcefully rejected."},
    {10093, "ERROR: WinsockInit should be called first."},
    {11001, "ERROR: Authoritative answer: Host not found."},
    {11002, "ERROR: Non-Authoritative answer: Host not found."},
    {11003, "ERROR: Non-recoverable errors."},
    {11004, "ERROR: Valid name, no data record of requested type."},
};

} // namespace

std::optional<quint16> telnetPort(const QString& text)
{
    const std::optional<double> n = platform::parseNumber(text);
    // Only a text that parses, has no fraction and lies in 1..65535 is a port: "23" gives 23,
    // while "23.5", "0" and "70000" give nothing.
    if (!n || *n != std::nearbyint(*n) || *n < 1 || *n > 65535)
        return std::nullopt;
    // The checks above make this cast exact, so no fraction or overflow is dropped silently.
    return quint16(*n);
}

// Works as a box validator: nothing means the text is accepted, and a text is the refusal to show.
std::optional<QString> telnetPortRefusal(const QString& text)
{
    if (telnetPort(text))
        return std::nullopt;
    return QStringLiteral("Telnet Port must be a whole number from 1 to 65535.");
}

QString telnetErrorMessage(int number)
{
    for (const auto& [n, text] : kErrorMessages) {
        if (n == number)
            return QLatin1String(text);
    }
    return QStringLiteral("Error number ") + QString::number(number);
}

// Maps each Qt socket error to the Winsock-style number that the message table uses. A remote
// close becomes kResetByPeer, and every kind not listed becomes 10053, "Connection is aborted".
int telnetErrorNumber(QAbstractSocket::SocketError kind)
{
    switch (kind) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return TelnetLink::kResetByPeer;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10051;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    default:
        return 10053;
    }
}

// Spots pass through the window's DX box check before ForwardSpot; the socket's events are wired
// below in the constructor.
TelnetLink::TelnetLink(PacketSpotfrm& window)
    : w_(window)
    , lines_(
          window.receiveText(), [&window] { return window.chkDX && window.chkDX->isChecked(); },
          [&window](const SpotLine& spot) { window.ForwardSpot(spot); }, SpotReception::Source::Telnet)
{
    Winsock1_.setObjectName(QStringLiteral("Winsock1"));
    // A cluster sending faster than its lines are worked off is held back
    // by TCP rather than piling up here.
    Winsock1_.setReadLimit(64 * 1024);
    // A cluster that negotiates options is refused them all, as a plain
    // line-mode client refuses them; the negotiation is never shown.
    connect(&Winsock1_, &platform::TcpClient::received, this, [this](const QByteArray& bytes) {
        // take keeps its state between blocks, so a command that is split across two reads is
        // still recognised.
        const TelnetStream::Taken taken = negotiation_.take(bytes);
        // Refusals go back before the text is handed on, so the cluster's negotiation is answered
        // even when a block carries no text.
        if (!taken.reply.isEmpty())
            Winsock1_.write(taken.reply);
        lines_.takeTelnetBytes(taken.text);
    });
    // A long backlog is worked in slices. Each slice runs from a zero-delay timer on this object,
    // so the event loop runs between slices, and no slice runs once the link is destroyed.
    lines_.setSliceScheduler(
        [this](std::function<void()> next) { QTimer::singleShot(0, this, std::move(next)); });
    connect(&Winsock1_, &platform::TcpClient::connected, this, [this] { w_.linkWorking(); });
    connect(&Winsock1_, &platform::TcpClient::failed, this,
        [this](QAbstractSocket::SocketError kind) { Winsock1_Error(telnetErrorNumber(kind)); });
    // A cluster that hangs up has ended the link as surely as a reset:
    // the operator is told and may open it again.
    connect(&Winsock1_, &platform::TcpClient::closedByPeer, this, [this] {
        Winsock1_.close();
        // After the operator has stopped listening, a hang-up only closes the socket and is not
        // reported.
        if (!w_.isListening())
            return;
        // The message is that of kResetByPeer, "The connection is reset by remote side.".
        w_.endLink(telnetErrorMessage(kResetByPeer),
            clusterName() + QStringLiteral(" - the cluster closed the connection"));
    });
}

void TelnetLink::open()
{
    ConnectTelnet();
}

void TelnetLink::close()
{
    Winsock1_.close();
}

void TelnetLink::sendLine(const QString& text)
{
    SendTelnet(text);
}

void TelnetLink::ConnectTelnet()
{
    // Any earlier connection is closed before a new one is tried.
    Winsock1_.close();
    const QString host = w_.txtTelnetHost->text();
    const std::optional<quint16> port = telnetPort(w_.txtTelnetPort->text());
    // A port box that holds no port returns here silently, after the old connection is closed and
    // before the timer is touched.
    if (!port)
        return;
    // A new connection starts a new stream: no half line of the last one.
    lines_.resetTNCBuffer();
    negotiation_.reset();
    Winsock1_.connectTo(host, *port);
    // Replaces, not appends, so each attempt starts a fresh receive window; host and port are read
    // back from the client.
    w_.receiveText().replace(QStringLiteral("Attempting connection to: ") + Winsock1_.host()
        + QLatin1Char(':') + QString::number(Winsock1_.port()) + QStringLiteral("\r\n\r\n"));
    w_.Timer1->setEnabled(true);
}

void TelnetLink::SendTelnet(const QString& text)
{
    // Before the connection is up the line is dropped, not queued, and the operator is asked to
    // try again.
    if (!Winsock1_.isConnected()) {
        w_.appendReceived(QStringLiteral(
            "**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n"));
        w_.TrimReceiveWindow();
        return;
    }
    // Sent as Latin-1 and ended with CRLF. Characters outside Latin-1 become '?'.
    Winsock1_.write((text + QStringLiteral("\r\n")).toLatin1());
    // A cluster need not end its prompt line before the first spot.
    lines_.endPromptLine();
}

QString TelnetLink::clusterName() const
{
    return QStringLiteral("telnet cluster ") + Winsock1_.host() + u':' + QString::number(Winsock1_.port());
}

void TelnetLink::Winsock1_Error(int number)
{
    const QString message = telnetErrorMessage(number);
    Winsock1_.close();
    QString cause = message;
    // The "ERROR: " prefix (7 characters) is cut from the cause: number 10061 gives "Connection is
    // forcefully rejected.".
    if (cause.startsWith(QLatin1String("ERROR: ")))
        cause.remove(0, 7);
    // The receive window gets the full message, while the cause names the cluster and its port.
    w_.endLink(message, clusterName() + QStringLiteral(" - ") + cause);
}

} // namespace spots
