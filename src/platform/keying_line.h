#pragma once
// A line that keys the transmitter (or its push-to-talk): a serial port's
// RTS or DTR line, or a parallel port's control register. Tests record the
// changes with their times instead.

#include <QtGlobal>

namespace platform {

class ParallelPort;
class SerialPort;

class KeyingLine {
public:
    virtual ~KeyingLine() = default;
    // Key down (push-to-talk on) or up; false when the line refused.
    virtual bool setKeyDown(bool down) = 0;
};

// RTS or DTR of a serial port: on is key down.
class SerialKeyingLine final : public KeyingLine {
public:
    enum Line { Rts, Dtr };
    SerialKeyingLine(SerialPort& port, Line line)
        : port_(port)
        , line_(line)
    {
    }
    bool setKeyDown(bool down) override;

private:
    SerialPort& port_;
    Line line_;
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

private:
    ParallelPort& port_;
};

} // namespace platform
