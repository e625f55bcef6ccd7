#include "platform/keying_line.h"

#include "platform/parallel_port.h"
#include "platform/serial_port.h"

#include <cerrno>
#include <sys/ioctl.h>

namespace platform {

bool SerialKeyingLine::setKeyDown(bool down)
{
    // Straight to the device: one system call per change, and safe from the
    // keying thread, where the port's own object must not be used.
    const int fd = port_.nativeHandle();
    if (fd < 0)
        return line_ == Rts ? port_.setRts(down) : port_.setDtr(down);
    int bits = line_ == Rts ? TIOCM_RTS : TIOCM_DTR;
    if (::ioctl(fd, down ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return true;
    // A device without modem lines (a pseudo-terminal) counts as done, as
    // the port itself counts it.
    return errno == ENOTTY || errno == EINVAL;
}

bool ParallelKeyingLine::setKeyDown(bool down)
{
    return port_.writeControl(down ? kKeyDown : kKeyUp);
}

} // namespace platform
