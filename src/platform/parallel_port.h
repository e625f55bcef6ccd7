#pragma once
// The control register of a parallel (printer) port, reached through the
// kernel's ppdev driver, never by raw port I/O. Tests install a recording
// double.

#include "platform/maker.h"

#include <QString>
#include <memory>
#include <optional>

namespace platform {

// The device of the port at a base address: 888 (&H378) /dev/parport0,
// 632 (&H278) /dev/parport1, 956 (&H3BC) /dev/parport2. QUENDA_PARPORT,
// when set, names the device whatever the address. Nothing for another
// address.
std::optional<QString> parallelDevicePath(int baseAddress);

class ParallelPort {
public:
    virtual ~ParallelPort() = default;
    // Opens and claims the port at `baseAddress` (an open port is closed
    // first); false, with errorString() naming the device, when there is no
    // such port or it cannot be claimed.
    virtual bool open(int baseAddress) = 0;
    virtual bool isOpen() const = 0;
    // Writes the control register (base address + 2); false while closed or
    // when the driver refuses.
    virtual bool writeControl(quint8 value) = 0;
    // Lets the port go; one whose last write left the key down (bit 0 set,
    // as the keying lines use it) or was refused is given the key-up value
    // first. While open, a signal that ends the program at once gives it the
    // key-up value too (platform/exit_signals.h).
    virtual void close() = 0;
    virtual QString errorString() const = 0;
};

std::unique_ptr<ParallelPort> makeParallelPort();
// Tests: makes the ports; an empty function restores the real ones.
void setParallelPortMaker(Maker<ParallelPort> maker);

} // namespace platform
