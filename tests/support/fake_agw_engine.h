#pragma once
// A packet engine on 127.0.0.1 speaking the engine's TCP interface, in a
// thread of its own (it answers whatever the test's thread is waiting in). It answers a registration, records
// every frame the program sends and sends the frames a test gives it, whole or in pieces. While it lives,
// QUENDA_AGW points the program at it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QtGlobal>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace testing {

// One frame as it crosses the wire.
struct AgwWireFrame {
    char kind = 0;
    QByteArray from;
    QByteArray to;
    QByteArray data;
    quint8 pid = 0;
    quint8 radioPort = 0;
};

// The frame's bytes: the 36-byte header and the data. `announcedLength`,
// when set, goes into the header in place of the data's length.
QByteArray encodeAgwFrame(const AgwWireFrame& frame, std::optional<quint32> announcedLength = {});

class FakeAgwEngine {
public:
    FakeAgwEngine();
    ~FakeAgwEngine();
    FakeAgwEngine(const FakeAgwEngine&) = delete;
    FakeAgwEngine& operator=(const FakeAgwEngine&) = delete;

    bool isListening() const { return port_ != 0; }
    quint16 port() const { return port_; }
    // How a registration is answered: accepted unless set false.
    void setAcceptRegistration(bool accept);
    // Bytes sent in place of the registration's answer (a broken engine).
    void setRegistrationReply(const QByteArray& raw);
    // An engine that takes the registration and never answers it.
    void setSilent(bool silent);

    // Every frame the program sent, in order.
    QList<AgwWireFrame> frames() const;
    // Lets the test's events run until `count` frames came, or the time
    // passed.
    [[nodiscard]] bool waitForFrames(int count, int timeoutMs = 2000) const;
    bool hasClient() const;
    [[nodiscard]] bool waitForNoClient(int timeoutMs = 2000) const;

    // Bytes for the program, written before this returns.
    void sendRaw(const QByteArray& bytes);
    void send(const AgwWireFrame& frame) { sendRaw(encodeAgwFrame(frame)); }
    // Closes the connection from the engine's side.
    void dropClient();

private:
    void onConnection();
    void onData(QTcpSocket* socket);
    void runInThread(const std::function<void()>& work);

    QThread thread_;
    QObject* context_ = nullptr; // lives in the thread
    QTcpServer* server_ = nullptr;
    QTcpSocket* client_ = nullptr; // the newest connection
    QHash<QTcpSocket*, QByteArray> arrived_;
    quint16 port_ = 0;
    QByteArray oldAddress_;
    bool hadAddress_ = false;

    mutable QMutex lock_;
    QList<AgwWireFrame> frames_;
    bool accept_ = true;
    QByteArray registrationReply_;
    bool silent_ = false;
    int openClients_ = 0;
};

} // namespace testing
