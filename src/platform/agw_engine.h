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
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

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

// The frames at the start of bytes received from an engine, cut apart.
struct AgwFrameCut {
    // Every whole frame, its data cut to AgwEngine::kDataLimit.
    std::vector<AgwFrame> frames;
    // The bytes those frames took; the rest waits for more.
    qsizetype used = 0;
    // Set when a header announced more than AgwEngine::kFrameLimit bytes:
    // nothing from there on can be trusted.
    std::optional<quint32> corruptLength;
};
AgwFrameCut cutAgwFrames(const QByteArray& bytes);

class AgwEngine : public QObject {
    Q_OBJECT
public:
    // Why start failed, or why a started session was lost.
    enum class Failure {
        None,
        Unreachable, // no engine accepted the connection
        CallTooLong, // the own call does not fit the engine's call fields
        Refused, // the engine refused the registration
        NoAnswer, // the engine did not answer the registration in time
        Corrupt, // the engine sent a frame that is none
        Closed, // the engine closed the connection, or it broke
    };

    // Frame data handed on is cut to this length.
    static constexpr int kDataLimit = 4000;
    // A frame announcing more data than this is no frame of a sound engine:
    // the session is dropped as corrupt rather than waiting for it.
    static constexpr quint32 kFrameLimit = 64 * 1024;
    static constexpr int kHeaderSize = 36;
    // How long a start waits for the engine to accept the connection, and
    // again for its answer to the registration.
    static constexpr int kStartWaitMs = 3000;
    // Frames waiting to be taken are bounded: on a channel busier than the
    // program can show, the oldest go first (spots are perishable) and are
    // counted.
    static constexpr int kQueueLimit = 2000;
    // The longest own call the engine's call fields hold.
    static constexpr int kCallLimit = 9;

    AgwEngine();
    ~AgwEngine() override;

    // Connects to the engine (a session already open is closed first),
    // registers `ownCall` and turns the monitoring on. False when no engine
    // answered or it refused the call; errorString() says why.
    // `sessionName` names the program in that text.
    // The program's events (but not the operator's keys and clicks) run
    // while it waits.
    bool start(const QString& ownCall, const QString& sessionName);
    // The same without waiting: the program, the operator's keys included,
    // goes on, and startFinished tells the outcome once the engine answered,
    // refused, went away or the wait ran out. A call that does not fit is
    // told before this returns.
    void beginStart(const QString& ownCall, const QString& sessionName);
    bool isStarted() const;
    // True from beginStart until startFinished.
    bool isStarting() const { return starting_; }

    // Sends a frame of kind `kind` to `call`: 'c' asks for a connection, 'd'
    // ends it, 'D' carries data to the connected station; other kinds go as
    // they are. 'P', which follows every connect request, needs nothing on
    // this interface and sends nothing. Nothing while no session is open.
    void put(const QString& call, const QByteArray& data, char kind);
    // The oldest frame the engine sent and nobody took yet; nothing while
    // start waits for the registration answer. Frames that came before the
    // engine went away can still be taken.
    std::optional<AgwFrame> get();
    bool hasFrames();
    // Withdraws the registration and ends the session, or gives up a start
    // still waiting (without startFinished); nothing when none is open.
    void close();

    QString errorString() const { return error_; }
    Failure failure() const { return failure_; }
    // Frames waiting to be taken, and those dropped since start because too
    // many were waiting.
    qint64 waitingFrames() const { return qint64(frames_.size()); }
    qint64 droppedFrames() const { return dropped_; }

signals:
    // The start begun by beginStart is over: true when registered; else
    // failure() and errorString() say why.
    void startFinished(bool started);
    // New frames wait to be taken (told as they arrive, so that a busy
    // channel is read as fast as it sends).
    void framesArrived();
    // The started session ended without close: the engine closed the
    // connection, the connection failed, or the engine sent garbage. It comes
    // once, after the event that caused it has been handled.
    void lost();

private:
    // Runs the program's events without the operator's input until `done`
    // holds or `waitMs` passed; whether `done` holds.
    bool waitUntil(const std::function<bool()>& done, int waitMs);
    void endedByPeer();
    // The steps of a start: connected, an answer to the registration, and
    // the end of a start, failed or done.
    void onConnected();
    void takeRegistrationAnswer();
    void failStart(Failure failure, const QString& error);
    // The step under way failed: the connection, or the registration.
    void failStartStep();
    void send(char kind, const QByteArray& to, const QByteArray& data = {}, quint8 pid = 0);
    // Cuts what arrived into frames; true when there were new ones.
    bool takeArrived();
    void dropAsCorrupt(quint32 length);
    std::optional<AgwFrame> takeRegistrationReply();

    QTcpSocket socket_;
    QByteArray ownCall_;
    QByteArray arrived_;
    std::deque<AgwFrame> frames_;
    bool started_ = false;
    bool starting_ = false;
    bool registering_ = false; // connected; the answer is awaited
    QString sessionName_;
    QString engineText_; // "the AGW engine at host:port"
    QTimer startWait_;
    Failure failure_ = Failure::None;
    qint64 dropped_ = 0;
    // Counts the sessions, so that a loss noticed in one session is never
    // told in a later one.
    quint64 session_ = 0;
    QString error_;
};

} // namespace platform
