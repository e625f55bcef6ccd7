#include "support/fake_agw_engine.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>
#include <cstring>

namespace testing {

namespace {

// Header layout used both ways: radio port at 0, kind at 4, pid at 6, from at 8 and to at 18 (10
// bytes each), and the data length, little-endian, at 28.
constexpr int kHeaderSize = 36;

// Takes a 10-byte call field up to its first zero byte, or all 10 bytes when none is zero, so a
// call that fills the field needs no terminator.
QByteArray callIn(const char* at)
{
    const void* end = std::memchr(at, '\0', 10);
    return QByteArray(at, end ? static_cast<const char*>(end) - at : 10);
}

} // namespace

QByteArray encodeAgwFrame(const AgwWireFrame& frame, std::optional<quint32> announcedLength)
{
    QByteArray bytes(kHeaderSize, '\0');
    bytes[0] = char(frame.radioPort);
    bytes[4] = frame.kind;
    bytes[6] = char(frame.pid);
    // A call longer than 10 bytes is cut to 10. A shorter one leaves the rest of its field zero,
    // which is where callIn stops.
    std::memcpy(bytes.data() + 8, frame.from.constData(), std::min<qsizetype>(frame.from.size(), 10));
    std::memcpy(bytes.data() + 18, frame.to.constData(), std::min<qsizetype>(frame.to.size(), 10));
    // A set announcedLength may differ from the data actually appended, so a test can send a
    // header that promises more or fewer bytes than follow.
    qToLittleEndian<quint32>(announcedLength.value_or(quint32(frame.data.size())), bytes.data() + 28);
    return bytes + frame.data;
}

FakeAgwEngine::FakeAgwEngine()
{
    // The thread starts first so that the blocking call in runInThread has an event loop to run
    // on. Everything later parented to context_ lives on that thread.
    thread_.start();
    context_ = new QObject;
    context_->moveToThread(&thread_);
    runInThread([this] {
        server_ = new QTcpServer(context_);
        QObject::connect(server_, &QTcpServer::newConnection, context_, [this] { onConnection(); });
        // Listening takes a free port on 127.0.0.1. On failure port_ stays 0 and isListening() is
        // false.
        if (server_->listen(QHostAddress::LocalHost))
            port_ = server_->serverPort();
    });
    // Whether the variable was set is kept apart from its value, so the destructor can tell an
    // empty value from no value at all.
    hadAddress_ = qEnvironmentVariableIsSet("QUENDA_AGW");
    oldAddress_ = qgetenv("QUENDA_AGW");
    qputenv("QUENDA_AGW", "127.0.0.1:" + QByteArray::number(port_));
}

FakeAgwEngine::~FakeAgwEngine()
{
    // Deleting context_ on its own thread takes the server with it, and with the server the
    // sockets it handed out.
    runInThread([this] {
        delete context_;
        context_ = nullptr;
    });
    thread_.quit();
    thread_.wait();
    if (hadAddress_)
        qputenv("QUENDA_AGW", oldAddress_);
    else
        qunsetenv("QUENDA_AGW");
}

void FakeAgwEngine::runInThread(const std::function<void()>& work)
{
    QMetaObject::invokeMethod(context_, work, Qt::BlockingQueuedConnection);
}

void FakeAgwEngine::setAcceptRegistration(bool accept)
{
    QMutexLocker locked(&lock_);
    accept_ = accept;
}

void FakeAgwEngine::setRegistrationReply(const QByteArray& raw)
{
    QMutexLocker locked(&lock_);
    registrationReply_ = raw;
}

void FakeAgwEngine::setSilent(bool silent)
{
    QMutexLocker locked(&lock_);
    silent_ = silent;
}

void FakeAgwEngine::onConnection()
{
    // Runs on the engine's thread. The newest connection becomes client_, the one that sendRaw and
    // dropClient act on. An older one is still read by its own readyRead handler.
    while (QTcpSocket* next = server_->nextPendingConnection()) {
        // What the last connection sent before it closed comes first.
        if (client_) {
            // An old connection gets up to 10 ms for data still in flight, and that data is taken
            // before the new client replaces it.
            client_->waitForReadyRead(10);
            onData(client_);
        }
        client_ = next;
        QObject::connect(next, &QTcpSocket::readyRead, context_, [this, next] { onData(next); });
        // openClients_ counts connections not yet disconnected. hasClient() reads it from the
        // test's thread under lock_.
        QObject::connect(next, &QTcpSocket::disconnected, context_, [this] {
            QMutexLocker locked(&lock_);
            --openClients_;
        });
        QMutexLocker locked(&lock_);
        ++openClients_;
    }
}

void FakeAgwEngine::onData(QTcpSocket* socket)
{
    // Bytes wait here per socket until a whole frame is in; a partial frame waits for the next
    // readyRead.
    QByteArray& arrived = arrived_[socket];
    arrived += socket->readAll();
    while (arrived.size() >= kHeaderSize) {
        const quint32 length = qFromLittleEndian<quint32>(arrived.constData() + 28);
        // For example, a header announcing 5 data bytes needs 41 bytes in all. With 40 the
        // function returns and keeps them.
        if (arrived.size() < kHeaderSize + qsizetype(length))
            return;
        AgwWireFrame f;
        f.radioPort = quint8(arrived[0]);
        f.kind = arrived[4];
        f.pid = quint8(arrived[6]);
        f.from = callIn(arrived.constData() + 8);
        f.to = callIn(arrived.constData() + 18);
        f.data = arrived.mid(kHeaderSize, length);
        // The frame's bytes are dropped before the reply is chosen, so the loop goes on with any
        // next frame already buffered.
        arrived.remove(0, kHeaderSize + length);
        bool accept = true;
        bool silent = false;
        QByteArray reply;
        {
            // Settings are copied under lock_ and the socket is written outside it, so the test's
            // thread does not wait on a write.
            QMutexLocker locked(&lock_);
            frames_.append(f);
            accept = accept_;
            silent = silent_;
            reply = registrationReply_;
        }
        // For a registration, silence comes before a raw reply, and a raw reply before the
        // one-byte answer. Other kinds are recorded and not answered.
        if (f.kind == 'X' && silent)
            continue;
        if (f.kind == 'X' && !reply.isEmpty()) {
            socket->write(reply);
            socket->flush();
        } else if (f.kind == 'X') {
            AgwWireFrame answer;
            answer.kind = 'X';
            answer.from = f.from;
            // The answer carries the registering call back as its from, with one data byte: 1 for
            // accepted, 0 for refused.
            answer.data = QByteArray(1, accept ? 1 : 0);
            socket->write(encodeAgwFrame(answer));
            socket->flush();
        }
    }
}

QList<AgwWireFrame> FakeAgwEngine::frames() const
{
    QMutexLocker locked(&lock_);
    return frames_;
}

bool FakeAgwEngine::waitForFrames(int count, int timeoutMs) const
{
    // qWaitFor runs the test thread's events while it polls. The result is true once at least
    // count frames are recorded, false on timeout.
    return QTest::qWaitFor([&] { return frames().size() >= count; }, timeoutMs);
}

bool FakeAgwEngine::hasClient() const
{
    QMutexLocker locked(&lock_);
    return openClients_ > 0;
}

bool FakeAgwEngine::waitForNoClient(int timeoutMs) const
{
    return QTest::qWaitFor([&] { return !hasClient(); }, timeoutMs);
}

void FakeAgwEngine::sendRaw(const QByteArray& bytes)
{
    // Capturing by reference holds up because runInThread blocks until the lambda has run. With no
    // client the bytes are dropped.
    runInThread([&] {
        if (!client_)
            return;
        client_->write(bytes);
        client_->flush();
    });
}

void FakeAgwEngine::dropClient()
{
    runInThread([this] {
        // The disconnected handler then lowers openClients_.
        if (client_)
            client_->disconnectFromHost();
    });
}

} // namespace testing
