#include "platform/agw_engine.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtEndian>
#include <cstring>

namespace platform {

namespace {

// Where the fields of a frame's header stand.
constexpr int kKindAt = 4;
constexpr int kPidAt = 6;
constexpr int kCallFromAt = 8;
constexpr int kCallToAt = 18;
constexpr int kCallField = 10; // a call and its ending NUL
constexpr int kLengthAt = 28;

// The engine's radio port the session uses: its first.
constexpr char kRadioPort = 0;
// The protocol of connected data: no layer 3.
constexpr quint8 kNoLayer3 = 0xF0;

constexpr quint16 kDefaultPort = 8000;

QByteArray callField(const char* at)
{
    const void* end = std::memchr(at, '\0', kCallField);
    return QByteArray(at, end ? static_cast<const char*>(end) - at : kCallField);
}

// The kinds of the monitored traffic: unproto, information and supervisory
// frames heard on the channel, and the program's own frames sent.
bool isMonitorKind(char kind)
{
    return kind == 'U' || kind == 'I' || kind == 'S' || kind == 'T';
}

} // namespace

AgwAddress agwEngineAddress()
{
    const AgwAddress usual {QStringLiteral("127.0.0.1"), kDefaultPort};
    const QString named = QString::fromLocal8Bit(qgetenv("QUENDA_AGW")).trimmed();
    const qsizetype colon = named.lastIndexOf(u':');
    if (colon <= 0)
        return usual;
    bool ok = false;
    const quint16 port = named.mid(colon + 1).toUShort(&ok);
    if (!ok || port == 0)
        return usual;
    QString host = named.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    return {host, port};
}

AgwEngine::AgwEngine()
{
    // A channel busier than the program can show is held back by TCP
    // rather than piling up here; what does arrive is cut at once.
    socket_.setReadBufferSize(256 * 1024);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const bool any = takeArrived();
        // The registration answer is the start's own business.
        if (starting_)
            takeRegistrationAnswer();
        else if (any)
            emit framesArrived();
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] { onConnected(); });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { endedByPeer(); });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] { endedByPeer(); });
    startWait_.setSingleShot(true);
    // A coarse timer may end the wait up to 5 % early: the engine gets its
    // whole time to answer.
    startWait_.setTimerType(Qt::PreciseTimer);
    connect(&startWait_, &QTimer::timeout, this, [this] { failStartStep(); });
}

void AgwEngine::endedByPeer()
{
    if (starting_) {
        failStartStep();
        return;
    }
    if (!started_)
        return;
    started_ = false;
    failure_ = Failure::Closed;
    // What came before the end stays to be taken (the frames are cut out
    // when they are asked for: this may run in the middle of that).
    if (socket_.isOpen())
        arrived_ += socket_.readAll();
    // Told from the event loop: the one told may close this session, which
    // must not happen inside the socket's own signal.
    const quint64 session = session_;
    QTimer::singleShot(0, this, [this, session] {
        if (session == session_)
            emit lost();
    });
}

bool AgwEngine::waitUntil(const std::function<bool()>& done, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(&socket_, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        connect(&socket_, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        connect(&socket_, &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
        connect(&socket_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        connect(this, &AgwEngine::startFinished, &loop, &QEventLoop::quit);
        bound.start(int(std::max<qint64>(deadline.remainingTime(), 0)));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

AgwEngine::~AgwEngine()
{
    close();
}

bool AgwEngine::isStarted() const
{
    return started_ && socket_.state() == QAbstractSocket::ConnectedState;
}

bool AgwEngine::start(const QString& ownCall, const QString& sessionName)
{
    beginStart(ownCall, sessionName);
    // Each step of the start is bounded by its own wait.
    waitUntil([this] { return !starting_; }, 3 * kStartWaitMs);
    if (starting_)
        failStart(Failure::NoAnswer, QStringLiteral("%1 did not answer.").arg(engineText_));
    return started_;
}

void AgwEngine::beginStart(const QString& ownCall, const QString& sessionName)
{
    close();
    error_.clear();
    failure_ = Failure::None;
    dropped_ = 0;
    sessionName_ = sessionName;
    const AgwAddress address = agwEngineAddress();
    engineText_ = QStringLiteral("the AGW engine at %1:%2").arg(address.host).arg(address.port);
    const QByteArray call = ownCall.toLatin1();
    starting_ = true;
    registering_ = false;
    if (call.isEmpty() || call.size() > kCallLimit) {
        failStart(Failure::CallTooLong,
            QStringLiteral("the call \"%1\" does not fit the engine's frames.").arg(ownCall));
        return;
    }
    ownCall_ = call;
    startWait_.start(kStartWaitMs);
    socket_.connectToHost(address.host, address.port);
}

void AgwEngine::onConnected()
{
    if (!starting_ || registering_)
        return;
    registering_ = true;
    send('X', {});
    startWait_.start(kStartWaitMs);
}

void AgwEngine::takeRegistrationAnswer()
{
    if (!starting_ || !registering_)
        return;
    if (failure_ == Failure::Corrupt) {
        failStart(Failure::Corrupt, {});
        return;
    }
    const std::optional<AgwFrame> reply = takeRegistrationReply();
    if (!reply)
        return;
    if (reply->data.isEmpty() || reply->data[0] != 1) {
        failStart(Failure::Refused,
            QStringLiteral("%1 refused the call %2.").arg(engineText_, QString::fromLatin1(ownCall_)));
        return;
    }
    starting_ = false;
    registering_ = false;
    startWait_.stop();
    // The monitoring is off in a new session; one request turns it on.
    send('m', {});
    started_ = true;
    emit startFinished(true);
    // Frames that came with the answer are told like any others.
    if (!frames_.empty() && started_)
        emit framesArrived();
}

void AgwEngine::failStartStep()
{
    if (registering_)
        failStart(Failure::NoAnswer,
            QStringLiteral("%1 did not answer the registration of %2.")
                .arg(engineText_, QString::fromLatin1(ownCall_)));
    else
        failStart(Failure::Unreachable,
            QStringLiteral("could not reach %1: %2").arg(engineText_, socket_.errorString()));
}

void AgwEngine::failStart(Failure failure, const QString& error)
{
    if (!starting_)
        return;
    starting_ = false;
    registering_ = false;
    startWait_.stop();
    // A corrupt answer has said what it was already.
    if (error_.isEmpty())
        error_ = error;
    if (failure_ == Failure::None)
        failure_ = failure;
    error_ = sessionName_ + QStringLiteral(": ") + error_;
    socket_.abort();
    ownCall_.clear();
    frames_.clear();
    arrived_.clear();
    emit startFinished(false);
}

std::optional<AgwFrame> AgwEngine::takeRegistrationReply()
{
    takeArrived();
    for (auto it = frames_.begin(); it != frames_.end(); ++it) {
        if (it->kind == 'X') {
            AgwFrame reply = std::move(*it);
            frames_.erase(it);
            return reply;
        }
    }
    return std::nullopt;
}

void AgwEngine::send(char kind, const QByteArray& to, const QByteArray& data, quint8 pid)
{
    QByteArray frame(kHeaderSize, '\0');
    frame[0] = kRadioPort;
    frame[kKindAt] = kind;
    frame[kPidAt] = char(pid);
    std::memcpy(frame.data() + kCallFromAt, ownCall_.constData(),
        std::min<qsizetype>(ownCall_.size(), kCallField - 1));
    std::memcpy(frame.data() + kCallToAt, to.constData(), std::min<qsizetype>(to.size(), kCallField - 1));
    qToLittleEndian<quint32>(quint32(data.size()), frame.data() + kLengthAt);
    socket_.write(frame + data);
    // On the wire now: a close that follows must not lose it.
    socket_.flush();
}

void AgwEngine::put(const QString& call, const QByteArray& data, char kind)
{
    if (!isStarted())
        return;
    const QByteArray to = call.toLatin1();
    switch (kind) {
    case 'P':
        return;
    case 'c':
        send('C', to);
        return;
    case 'D':
        send('D', to, data, kNoLayer3);
        return;
    default:
        send(kind, to, data);
    }
}

AgwFrameCut cutAgwFrames(const QByteArray& bytes)
{
    AgwFrameCut cut;
    qsizetype at = 0;
    while (bytes.size() - at >= AgwEngine::kHeaderSize) {
        const char* header = bytes.constData() + at;
        const quint32 length = qFromLittleEndian<quint32>(header + kLengthAt);
        if (length > AgwEngine::kFrameLimit) {
            cut.corruptLength = length;
            break;
        }
        if (bytes.size() - at < AgwEngine::kHeaderSize + qsizetype(length))
            break;
        AgwFrame frame;
        // The engine reports a new connection under the letter of the
        // request that asked for it; the window knows it as 'c'.
        frame.kind = header[kKindAt] == 'C' ? 'c' : header[kKindAt];
        frame.call = callField(header + kCallFromAt);
        frame.data
            = QByteArray(header + AgwEngine::kHeaderSize, std::min<qsizetype>(length, AgwEngine::kDataLimit));
        // The engine ends the text of a monitored frame as a C string; the
        // NUL is no traffic.
        if (isMonitorKind(frame.kind) && frame.data.endsWith('\0'))
            frame.data.chop(1);
        cut.frames.push_back(std::move(frame));
        at += AgwEngine::kHeaderSize + length;
    }
    cut.used = at;
    return cut;
}

bool AgwEngine::takeArrived()
{
    if (socket_.isOpen())
        arrived_ += socket_.readAll();
    AgwFrameCut cut = cutAgwFrames(arrived_);
    arrived_.remove(0, cut.used);
    const bool any = !cut.frames.empty();
    for (AgwFrame& frame : cut.frames)
        frames_.push_back(std::move(frame));
    while (qsizetype(frames_.size()) > kQueueLimit) {
        frames_.pop_front();
        ++dropped_;
    }
    if (cut.corruptLength)
        dropAsCorrupt(*cut.corruptLength);
    return any;
}

void AgwEngine::dropAsCorrupt(quint32 length)
{
    error_
        = QStringLiteral("The AGW engine announced a frame of %1 bytes; the session was dropped as corrupt.")
              .arg(length);
    failure_ = Failure::Corrupt;
    const bool wasStarted = started_;
    started_ = false;
    socket_.abort();
    arrived_.clear();
    // Told like any other loss, from the event loop.
    if (wasStarted) {
        const quint64 session = session_;
        QTimer::singleShot(0, this, [this, session] {
            if (session == session_)
                emit lost();
        });
    }
}

std::optional<AgwFrame> AgwEngine::get()
{
    // A tick during start must not take the registration answer.
    if (starting_)
        return std::nullopt;
    takeArrived();
    if (frames_.empty())
        return std::nullopt;
    AgwFrame frame = std::move(frames_.front());
    frames_.pop_front();
    return frame;
}

bool AgwEngine::hasFrames()
{
    if (starting_)
        return false;
    takeArrived();
    return !frames_.empty();
}

void AgwEngine::close()
{
    ++session_;
    starting_ = false;
    registering_ = false;
    startWait_.stop();
    if (isStarted())
        send('x', {});
    // What follows ends the connection on purpose: no loss to tell.
    started_ = false;
    // Unread input would make the close a reset, which may cost the engine
    // the last frames sent.
    while (socket_.state() == QAbstractSocket::ConnectedState && socket_.waitForReadyRead(0))
        socket_.readAll();
    if (socket_.isOpen())
        socket_.readAll();
    if (socket_.state() != QAbstractSocket::UnconnectedState) {
        socket_.disconnectFromHost();
        if (socket_.state() != QAbstractSocket::UnconnectedState && !socket_.waitForDisconnected(500))
            socket_.abort();
    }
    started_ = false;
    ownCall_.clear();
    arrived_.clear();
    frames_.clear();
}

} // namespace platform
