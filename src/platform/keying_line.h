#pragma once
// A line that keys the transmitter (or its push-to-talk): a serial port's
// RTS or DTR line, or a parallel port's control register. Tests record the
// changes with their times instead.

#include <QString>
#include <QtGlobal>

namespace platform {

enum class WatchedLine;
class ParallelPort;
class SerialPort;

class KeyingLine {
public:
    virtual ~KeyingLine() = default;
    // Key down (push-to-talk on) or up; false when the line refused.
    virtual bool setKeyDown(bool down) = 0;
    // Why the last change was refused, naming the port.
    virtual QString errorString() const { return {}; }
};

// RTS or DTR of a serial port, through the port itself: for the thread that
// owns the port. On is key down.
class SerialKeyingLine final : public KeyingLine {
public:
    enum Line { Rts, Dtr };
    SerialKeyingLine(SerialPort& port, Line line)
        : port_(port)
        , line_(line)
    {
    }
    bool setKeyDown(bool down) override;
    QString errorString() const override;

private:
    SerialPort& port_;
    Line line_;
};

// RTS or DTR of an open serial device on a descriptor of the line's own (a
// duplicate of the port's, closed with the line): the keying thread keys it
// while the port's owner may close the port, or the system reuse its
// descriptor, without the two ever meeting. On is key down. While it lives,
// a signal that ends the program at once lets it up (platform/exit_signals.h).
class DescriptorKeyingLine final : public KeyingLine {
public:
    // Takes `fd` over. `portName` names the port in errorString().
    DescriptorKeyingLine(int fd, SerialKeyingLine::Line line, QString portName);
    ~DescriptorKeyingLine() override;
    DescriptorKeyingLine(const DescriptorKeyingLine&) = delete;
    DescriptorKeyingLine& operator=(const DescriptorKeyingLine&) = delete;
    // Takes no memory, refused or not: the keying thread calls it.
    bool setKeyDown(bool down) override;
    QString errorString() const override;

private:
    WatchedLine watched() const;
    int fd_;
    SerialKeyingLine::Line line_;
    QString portName_;
    int errno_ = 0; // of the last refusal; told by errorString()
};

// The control register of a parallel port: 3 is key down, 2 key up (bit 0
// carries the key, bit 1 stays set).
class ParallelKeyingLine final : public KeyingLine {
public:
    static constexpr quint8 kKeyDown = 3;
    static constexpr quint8 kKeyUp = 2;
    explicit ParallelKeyingLine(ParallelPort& port)
        : port_(port)
    {
    }
    bool setKeyDown(bool down) override;
    QString errorString() const override;

private:
    ParallelPort& port_;
};

} // namespace platform
