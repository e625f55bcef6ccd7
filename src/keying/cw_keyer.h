#pragma once
// The CW keyer's hold on its keying lines: the serial port `Comm` whose RTS
// or DTR line keys the transmitter, and the parallel port's control
// register. `Transmit` keys one character on the line that `KeyingType`
// chooses; "!" logs the contact in the main window's entry row instead.

#include "platform/keying_line.h"
#include "platform/parallel_port.h"
#include "platform/serial_port.h"

#include <QChar>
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

    // Keys `ch` and returns when it has ended, with the line up. It never
    // yields to the event loop, except that "!" logs the contact (when the
    // call field holds a call) through the main window, which yields once.
    // With a serial keying line it opens the port first when it is closed;
    // false when that failed (and was reported), the character then taking
    // its time all the same.
    bool Transmit(QChar ch);

    // A message keyed by the keying thread: the line of the keying type is
    // made ready (the serial port opened when it is closed, the parallel
    // port claimed) and handed to the thread. Failed when the serial port
    // cannot be opened (reported as CWSetup reports it); NoKeying when the
    // keying type keys nothing at all, so the buffer is only emptied.
    enum class LineReady { Ready, NoKeying, Failed };
    LineReady prepareThreadLine();
    // Takes the line back from the thread (it keys nothing more) and lets
    // the parallel port go.
    void releaseThreadLine();
    // The keying thread, made at its first use.
    LineSender& sender();

    // Closes `Comm` and opens it again on `CWPort`, both lines off, when the
    // port number is above 0; the voice keyer's hold on a serial port is
    // closed first. A port that cannot be opened is reported ("Invalid
    // port.") and the CW settings window is shown so that it can be put
    // right; `Comm` then stays closed.
    void CWSetup();

    platform::SerialPort& Comm() { return *comm_; }

private:
    void keyOnParallelPort(QChar ch);
    void closeComm();
    // The thread keys nothing more, and the line it held is gone.
    void dropThreadLine();

    logbook::MainWindow& main_;
    const CWSettings& settings_;
    std::unique_ptr<platform::SerialPort> comm_;
    std::unique_ptr<platform::ParallelPort> lpt_;
    std::unique_ptr<platform::KeyingLine> threadLine_;
    std::optional<uint8_t> threadLineType_; // the keying type of threadLine_
    std::unique_ptr<LineSender> sender_;
};

} // namespace keying
