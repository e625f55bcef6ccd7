#pragma once
// A session with an AGW packet engine over its TCP interface: the program
// registers its call, asks for the monitored traffic, sends connect, data
// and disconnect frames, and takes the engine's frames one at a time. Every
// frame on the wire is a 36-byte header (little-endian numbers) and its data;
// frames arrive in pieces of any size and are put back together here.
//
// The engine's address is QUENDA_AGW ("host:port") when set, else
// 127.0.0.1:8000. Tests run a fake engine on 127.0.0.1.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <deque>
#include <optional>

namespace platform {

// The engine's address: QUENDA_AGW when it names a host and a port number,
// else the engine's usual 127.0.0.1:8000.
struct AgwAddress {
    QString host;
    quint16 port = 0;
};
AgwAddress agwEngineAddress();

// One frame the engine passed on.
struct AgwFrame {
    // The frame's kind letter. A connection report comes as 'c', a
    // disconnection report as 'd', connected data as 'D'; monitored traffic
    // keeps the engine's own letters.
    char kind = 0;
    // The sender, or the station that a connection report names.
    QByteArray call;
    // At most kDataLimit bytes of the frame's data.
    QByteArray data;
};

class AgwEngine : public QObject {
public:
    // Frame data handed on is cut to this length.
    static constexpr int kDataLimit = 4000;
    // A frame announcing more data than this is no frame of a sound engine:
    // the session is dropped as corrupt rather than waiting for it.
    static constexpr quint32 kFrameLimit = 64 * 1024;
    static constexpr int kHeaderSize = 36;
    // How long start waits for the engine to accept the connection and
    // answer the registration.
    static constexpr int kStartWaitMs = 3000;

    AgwEngine();
    ~AgwEngine() override;

    // Connects to the engine (a session already open is closed first),
    // registers `ownCall` and turns the monitoring on. False when no engine
    // answered or it refused the call; errorString() says why.
    // `sessionName` names the program in that text.
    bool start(const QString& ownCall, const QString& sessionName);
    bool isStarted() const;

    // Sends a frame of kind `kind` to `call`: 'c' asks for a connection, 'd'
    // ends it, 'D' carries data to the connected station; other kinds go as
    // they are. 'P', which follows every connect request, needs nothing on
    // this interface and sends nothing. Nothing while no session is open.
    void put(const QString& call, const QByteArray& data, char kind);
    // The oldest frame the engine sent and nobody took yet.
    std::optional<AgwFrame> get();
    // Withdraws the registration and ends the session; nothing when none is
    // open.
    void close();

    QString errorString() const { return error_; }

private:
    void send(char kind, const QByteArray& to, const QByteArray& data = {}, quint8 pid = 0);
    void takeArrived();
    void dropAsCorrupt(quint32 length);
    std::optional<AgwFrame> takeRegistrationReply();

    QTcpSocket socket_;
    QByteArray ownCall_;
    QByteArray arrived_;
    std::deque<AgwFrame> frames_;
    bool started_ = false;
    QString error_;
};

} // namespace platform
