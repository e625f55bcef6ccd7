#include "platform/serial_port.h"

#include "platform/exit_signals.h"

#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

QString serialDevicePath(int number)
{
    const QByteArray named = qgetenv("QUENDA_COM" + QByteArray::number(number));
    if (!named.isEmpty())
        return QString::fromLocal8Bit(named);
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

std::optional<SerialSettings> parseSerialSettings(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;

    const QString parity = parts[1].trimmed().toUpper();
    if (parity == QLatin1String("N"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("M"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("S"))
        s.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;

    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8)
        return std::nullopt;
    s.dataBits = QSerialPort::DataBits(data);

    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return s;
}

namespace {

// Devices held by an open port of this program, by their real path, so that
// two numbers naming the same device are one port.
QSet<QString>& heldDevices()
{
    static QSet<QString> held;
    return held;
}

QString deviceKey(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

// A line the device has no way to drive: a pseudo-terminal's missing modem
// lines, or RTS while the flow control owns it.
bool lineCallDone(QSerialPort& port, bool accepted)
{
    if (accepted)
        return true;
    if (port.error() == QSerialPort::UnsupportedOperationError) {
        port.clearError();
        return true;
    }
    return false;
}

class QtSerialPort final : public SerialPort {
public:
    QtSerialPort()
    {
        connect(&port_, &QSerialPort::readyRead, this, &SerialPort::readyRead);
        connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
    }
    ~QtSerialPort() override { close(); }

    bool open(int number, const QString& settings, Handshake handshake) override
    {
        close();
        error_.clear();
        if (number < 1) {
            error_ = QStringLiteral("There is no serial port %1.").arg(number);
            return false;
        }
        const QString path = serialDevicePath(number);
        const QString name = QStringLiteral("Serial port %1 (%2)").arg(number).arg(path);
        const auto s = parseSerialSettings(settings);
        if (!s) {
            error_ = QStringLiteral("%1: the settings \"%2\" are not valid.").arg(name, settings);
            return false;
        }
        const QString key = deviceKey(path);
        if (heldDevices().contains(key)) {
            error_ = QStringLiteral("%1 is in use.").arg(name);
            return false;
        }

        port_.setPortName(path);
        port_.setBaudRate(s->baud);
        port_.setParity(s->parity);
        port_.setDataBits(s->dataBits);
        port_.setStopBits(s->stopBits);
        port_.setFlowControl(handshake == Handshake::None ? QSerialPort::NoFlowControl
                : handshake == Handshake::XonXoff         ? QSerialPort::SoftwareControl
                                                          : QSerialPort::HardwareControl);
        if (!port_.open(QIODevice::ReadWrite)) {
            error_ = QStringLiteral("%1 cannot be opened: %2").arg(name, port_.errorString());
            port_.clearError();
            return false;
        }
        // Qt offers one flow control at a time; both at once are set on the
        // device itself.
        if (handshake == Handshake::RtsCtsXonXoff && !addXonXoff()) {
            error_ = QStringLiteral("%1: XON/XOFF cannot be set: %2").arg(name, qt_error_string(errno));
            port_.close();
            return false;
        }
        if (!lineCallDone(port_, port_.setDataTerminalReady(dtr_))
            || !lineCallDone(port_, port_.setRequestToSend(rts_))) {
            error_ = QStringLiteral("%1: the control lines cannot be set: %2").arg(name, port_.errorString());
            port_.close();
            return false;
        }
        heldDevices().insert(key);
        watchLines();
        key_ = key;
        name_ = name;
        number_ = number;
        failureReported_ = false;
        return true;
    }

    bool isOpen() const override { return port_.isOpen(); }
    int portNumber() const override { return number_; }

    void close() override
    {
        if (port_.isOpen()) {
            forgetLineAtExit(int(port_.handle()), WatchedLine::Dtr);
            forgetLineAtExit(int(port_.handle()), WatchedLine::Rts);
            port_.close();
        }
        port_.clearError();
        if (!key_.isEmpty())
            heldDevices().remove(key_);
        key_.clear();
        number_ = 0;
    }

    bool setDtr(bool on) override
    {
        dtr_ = on;
        watchLines();
        return setLine(port_.isOpen() ? port_.setDataTerminalReady(on) : true);
    }
    bool setRts(bool on) override
    {
        rts_ = on;
        watchLines();
        return setLine(port_.isOpen() ? port_.setRequestToSend(on) : true);
    }

    std::unique_ptr<KeyingLine> threadLine(SerialKeyingLine::Line line) override
    {
        if (!port_.isOpen()) {
            error_ = QStringLiteral("The serial port is closed.");
            return nullptr;
        }
        const int fd = ::fcntl(int(port_.handle()), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            error_ = QStringLiteral("%1 cannot be keyed: %2").arg(name_, qt_error_string(errno));
            return nullptr;
        }
        return std::make_unique<DescriptorKeyingLine>(fd, line, name_);
    }

    qint64 pendingOutput() const override
    {
        if (!port_.isOpen())
            return 0;
        int queued = 0;
        if (::ioctl(port_.handle(), TIOCOUTQ, &queued) != 0)
            queued = 0;
        return port_.bytesToWrite() + queued;
    }

    bool write(const QByteArray& bytes) override
    {
        if (!port_.isOpen())
            return false;
        if (port_.write(bytes) != bytes.size()) {
            error_ = QStringLiteral("%1: %2").arg(name_, port_.errorString());
            return false;
        }
        // Written now, not when the event loop next runs: a rig command looks
        // at what is still waiting right after its frame, and the device
        // sends the bytes whether the program then runs its loop or not.
        port_.flush();
        return true;
    }

    QByteArray readAll() override
    {
        if (!port_.isOpen())
            return {};
        QByteArray data = port_.readAll();
        // What the device holds beyond what Qt has fetched: a caller that
        // has not let the event loop run since the data came (a frequency
        // change throwing a half-read reply away) still gets all of it;
        // up to the read limit, if one is set, for a device that sends as
        // fast as it is read would keep this loop going for ever.
        char buf[4096];
        while (readLimit_ <= 0 || data.size() < readLimit_) {
            const ssize_t n = ::read(port_.handle(), buf, sizeof buf);
            if (n <= 0)
                break;
            data.append(buf, n);
        }
        return data;
    }

    QString errorString() const override { return error_; }

    void setReadLimit(qint64 bytes) override
    {
        readLimit_ = std::max<qint64>(bytes, 0);
        port_.setReadBufferSize(readLimit_);
    }

private:
    // A line switched on (push-to-talk, say) is let up by a signal that ends
    // the program at once.
    void watchLines()
    {
        if (!port_.isOpen())
            return;
        const int fd = int(port_.handle());
        for (const auto& [on, line] :
            {std::pair(dtr_, WatchedLine::Dtr), std::pair(rts_, WatchedLine::Rts)}) {
            if (on)
                watchLineAtExit(fd, line);
            else
                forgetLineAtExit(fd, line);
        }
    }

    bool setLine(bool accepted)
    {
        if (lineCallDone(port_, accepted))
            return true;
        error_ = QStringLiteral("%1: %2").arg(name_, port_.errorString());
        port_.clearError();
        return false;
    }

    bool addXonXoff()
    {
        termios t {};
        if (::tcgetattr(port_.handle(), &t) != 0)
            return false;
        t.c_iflag |= IXON | IXOFF;
        return ::tcsetattr(port_.handle(), TCSANOW, &t) == 0;
    }

    void onError(QSerialPort::SerialPortError e)
    {
        // A hung-up device reports its read error again on every turn of the
        // event loop until the port is closed.
        if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError)
            return;
        if (!port_.isOpen() || failureReported_)
            return;
        failureReported_ = true;
        error_ = QStringLiteral("%1 failed: %2").arg(name_, port_.errorString());
        close();
        // The holder may delete this port in its handler: not while Qt's
        // serial port is still inside its own signal.
        QMetaObject::invokeMethod(
            this, [this, message = error_] { emit failed(message); }, Qt::QueuedConnection);
    }

    QSerialPort port_;
    qint64 readLimit_ = 0;
    bool dtr_ = false;
    bool rts_ = false;
    int number_ = 0;
    QString key_;
    QString name_;
    QString error_;
    bool failureReported_ = false;
};

} // namespace

std::unique_ptr<SerialPort> makeSerialPort()
{
    return makeService<SerialPort, QtSerialPort>();
}

void setSerialPortMaker(Maker<SerialPort> maker)
{
    installedMaker<SerialPort>() = std::move(maker);
}

} // namespace platform
