#pragma once
// The CW keyer's hold on its keying lines: the serial port `Comm` whose RTS
// or DTR line keys the transmitter, and the parallel port's control
// register. For each message the line of the `KeyingType` is made ready and
// handed to the keying thread, which keys it on a descriptor of its own; it
// is taken back when the message ends.

#include "platform/keying_line.h"
#include "platform/parallel_port.h"
#include "platform/serial_port.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace logbook {
class MainWindow;
}

namespace keying {

class CWSettings;
class LineSender;

class CWKeyer {
public:
    // Registers the closer of `Comm` with the main window's keyer ports, so
    // that the other keyers can take its serial port.
    CWKeyer(logbook::MainWindow& main, const CWSettings& settings);
    ~CWKeyer();
    CWKeyer(const CWKeyer&) = delete;
    CWKeyer& operator=(const CWKeyer&) = delete;

    // A message about to be keyed: the line of the keying type is made ready
    // (the serial port opened when it is closed, the parallel port claimed)
    // and handed to the thread. Failed when the serial port cannot be opened
    // (reported as CWSetup reports it); NoKeying when the keying type keys
    // nothing at all, so the buffer is only emptied.
    enum class LineReady { Ready, NoKeying, Failed };
    LineReady prepareThreadLine();
    // Takes the line back from the thread (it keys nothing more) and lets
    // the parallel port go.
    void releaseThreadLine();
    // The line failed under the thread: the serial port is closed, so that
    // the next message opens it again.
    void lineFailed();
    // The keying thread, made at its first use, timed by the clock in use
    // then. When the system cannot start it, the operator is told (as a port
    // that cannot be opened is) and nothing is returned: nothing is keyed.
    LineSender* startSender();
    // The keying thread, once startSender() has made it.
    LineSender& sender() { return *sender_; }

    // Closes `Comm` and opens it again on `CWPort`, both lines off, when the
    // port number is above 0; the voice keyer's hold on a serial port is
    // closed first. A port that cannot be opened is reported ("Invalid
    // port.", with the port and the system's reason) and the CW settings
    // window is shown so that it can be put right; `Comm` then stays closed.
    // False when the port was refused.
    bool CWSetup();

    platform::SerialPort& Comm() { return *comm_; }

private:
    void closeComm();
    // The thread keys nothing more, and the line it held is gone (let up
    // first, when the thread left its key down).
    void dropThreadLine();
    // However the program ends: the key goes up before it does.
    void letKeyUpAtEnd();

    logbook::MainWindow& main_;
    const CWSettings& settings_;
    std::unique_ptr<platform::SerialPort> comm_;
    std::unique_ptr<platform::ParallelPort> lpt_;
    std::unique_ptr<platform::KeyingLine> threadLine_;
    std::optional<uint8_t> threadLineType_; // the keying type of threadLine_
    std::unique_ptr<LineSender> sender_;
};

} // namespace keying
