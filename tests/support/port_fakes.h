#pragma once
// Doubles for the lines that key a transmitter and for the ports that carry
// them: they record every call with the clock's time (the fake clock's, when
// one is installed), so that a test reads off the keying as timed.

#include "platform/keying_line.h"
#include "platform/parallel_port.h"
#include "platform/serial_port.h"
#include "support/line_calls.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace testing {

// A device that stops taking changes of its key (unplugged, say): after
// `taken` changes the next `refused` are refused, and not recorded; -1
// takes every change.
struct KeyRefusals {
    int taken = -1;
    int refused = 1 << 30;
    int asked = 0; // the changes asked for so far
    int count = 0; // of them, those refused
    // Whether the change asked for now is refused.
    bool refuse();
};

class RecordingKeyingLine final : public platform::KeyingLine {
public:
    QList<LineCall> calls;
    bool refuse = false;
    // The one call (from 0) that is refused, the others taken; -1: none.
    int refuseCall = -1;
    bool setKeyDown(bool down) override;
    bool isDown() const { return !calls.isEmpty() && calls.last().on; }
};

class FakeSerialPorts;

class FakeSerialPort final : public platform::SerialPort {
    Q_OBJECT
public:
    explicit FakeSerialPort(FakeSerialPorts* all = nullptr)
        : all_(all)
    {
    }
    // Leaves its lines' record with its maker, while that lives.
    ~FakeSerialPort() override;
    void detach() { all_ = nullptr; }

    struct OpenCall {
        int number = 0;
        QString settings;
        platform::Handshake handshake = platform::Handshake::None;
    };
    // What the program did.
    QList<OpenCall> opens;
    QList<LineCall> dtr, rts;
    QByteArray written;
    int closes = 0;
    // What the program meets. `refuseOpen`, when set, is the error of every
    // open; `input` is what readAll() hands over next.
    QString refuseOpen;
    QByteArray input;
    qint64 pending = 0;
    // When set, every write is refused with this error (a device that no
    // longer takes output), the port staying open; the writes refused so far.
    QString refuseWrite;
    int refused = 0;
    // The keying thread's changes of either line (DTR and RTS together).
    KeyRefusals lineRefusals;
    // Called with each write the port took, once it is in `written`: a
    // device that answers a frame by what it does next (holds the port's
    // output, say).
    std::function<void(const QByteArray&)> onWrite;

    // Bytes arrive from the device.
    void receive(const QByteArray& bytes);
    // The device fails: the port closes and reports it, as the real one.
    void hangUp(const QString& message = QStringLiteral("The device hung up."));

    bool open(int number, const QString& settings, platform::Handshake handshake) override;
    bool isOpen() const override { return number_ > 0; }
    int portNumber() const override { return number_; }
    void close() override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    qint64 pendingOutput() const override { return isOpen() ? pending : 0; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    QString errorString() const override { return error_; }
    // The keying thread's line: it records into `dtr` or `rts` as the port's
    // own calls do, from the thread (read the record once the thread has let
    // the line go).
    std::unique_ptr<platform::KeyingLine> threadLine(platform::SerialKeyingLine::Line line) override;

private:
    FakeSerialPorts* all_;
    int number_ = 0;
    QString error_;
};

// Every serial port made while this lives is a FakeSerialPort; one port is
// held by one of them at a time, as with the real ports.
class FakeSerialPorts {
public:
    FakeSerialPorts();
    ~FakeSerialPorts();
    QList<QPointer<FakeSerialPort>> made;
    // The living port that holds `number` open, or nullptr.
    FakeSerialPort* holding(int number) const;
    // What serial port `number` saw of its DTR or RTS line, whichever port
    // object held it open: a port that goes over to another number under a
    // message shows apart on each.
    QList<LineCall> lineOf(int number, bool rts = false) const;
    // What the ports that are gone did with their lines, and whether they
    // were still open as they went, in the order they went.
    struct Retired {
        QList<LineCall> dtr, rts;
        bool open = false;
    };
    QList<Retired> retired;
};

class FakeParallelPorts;

class FakeParallelPort final : public platform::ParallelPort {
public:
    explicit FakeParallelPort(FakeParallelPorts* all = nullptr)
        : all_(all)
    {
    }
    // Leaves its writes with its maker, while that lives.
    ~FakeParallelPort() override;
    void detach() { all_ = nullptr; }
    QList<int> opens; // base addresses
    QList<std::pair<qint64, quint8>> writes; // (clock's tickUs, value)
    int closes = 0;
    QString refuseOpen;
    KeyRefusals writeRefusals;

    bool open(int baseAddress) override;
    bool isOpen() const override { return open_; }
    bool writeControl(quint8 value) override;
    void close() override;
    QString errorString() const override { return error_; }

private:
    FakeParallelPorts* all_;
    bool open_ = false;
    QString error_;
};

// The key's changes in a parallel port's writes: 3 on the control register
// keys (bit 0, bit 1 held set), any other value leaves the key up.
QList<LineCall> parallelKeyCalls(const QList<std::pair<qint64, quint8>>& writes);

// Every parallel port made while this lives is a FakeParallelPort.
class FakeParallelPorts {
public:
    FakeParallelPorts();
    ~FakeParallelPorts();
    // In making order; the ports belong to their makers, so a test reads
    // them only while those live.
    QList<FakeParallelPort*> made;
    // The writes of the ports that are gone, and whether each was still
    // open as it went, in the order they went.
    QList<std::pair<QList<std::pair<qint64, quint8>>, bool>> retired;
};

} // namespace testing
