#pragma once
// Serial ports by number, as the settings files name them. Several holders
// may each hold a port of their own; a port held by one is refused to the
// others until it is closed. Tests install a recording double, or give the
// real port a pseudo-terminal through QUENDA_COM<N>.

#include "platform/keying_line.h"
#include "platform/maker.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

// The device of port `number`: the one named by QUENDA_COM<number> when it
// is set, else /dev/ttyS<number - 1>.
QString serialDevicePath(int number);

struct SerialSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    bool operator==(const SerialSettings&) const = default;
};

// "4800,N,8,2": baud, parity letter (N, E, O, M or S, either case), data
// bits (5 to 8), stop bits (1, 1.5 or 2). Nothing when the text is not that.
std::optional<SerialSettings> parseSerialSettings(const QString& text);

// The handshaking modes, numbered as the settings files keep them.
enum class Handshake { None = 0, XonXoff = 1, RtsCts = 2, RtsCtsXonXoff = 3 };

class SerialPort : public QObject {
    Q_OBJECT
public:
    // Opens port `number` (an open port is closed first) with a settings
    // text such as "4800,N,8,2". False, with errorString() naming the port
    // and its device, when the number, the text or the device is refused or
    // the port is held elsewhere in the program.
    virtual bool open(int number, const QString& settings, Handshake handshake = Handshake::None) = 0;
    virtual bool isOpen() const = 0;
    // The number of the open port; 0 while closed.
    virtual int portNumber() const = 0;
    virtual void close() = 0;

    // The DTR and RTS lines. A port opens with both off unless they were
    // switched on before; a change while open takes effect at once. A line
    // the device cannot drive (a pseudo-terminal has none; RTS is the flow
    // control's under RTS/CTS handshaking) counts as switched. False only
    // when an open device refused the change.
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;

    // Bytes written and not yet sent; 0 while closed.
    virtual qint64 pendingOutput() const = 0;
    // Queues the bytes and starts sending them at once; false while closed
    // or when the device refuses them.
    virtual bool write(const QByteArray& bytes) = 0;
    // Everything received so far, taken out of the port.
    virtual QByteArray readAll() = 0;
    // Bounds what the port holds unread, and what one readAll gives, to
    // about `bytes` (0: no bound, as a port starts): a device that sends
    // faster than the program reads waits, held back by the line.
    virtual void setReadLimit(qint64 bytes) { (void)bytes; }

    virtual QString errorString() const = 0;

    // RTS or DTR of the open port for another thread (the keying thread),
    // on a descriptor of the line's own: the port may close meanwhile. Made
    // and let go on this port's thread. Nothing, with errorString() saying
    // why, while closed or when the system gives no descriptor.
    virtual std::unique_ptr<KeyingLine> threadLine(SerialKeyingLine::Line line)
    {
        (void)line;
        return nullptr;
    }

signals:
    void readyRead();
    // The open device failed (hung up, unplugged): the port has closed, and
    // this comes once, after the event that caused it has been handled.
    void failed(const QString& message);
};

// A new, closed port of the kind in use.
std::unique_ptr<SerialPort> makeSerialPort();
// Tests: makes the ports; an empty function restores the real ones.
void setSerialPortMaker(Maker<SerialPort> maker);

} // namespace platform
