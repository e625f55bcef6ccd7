/*
 * Drives the keying line three ways: a serial port's RTS or DTR through the port object, the same
 * bit by ioctl on a descriptor the line owns, or a parallel port's control register. Each
 * setKeyDown returns false on refusal, and errorString then says why.
 */
#include "platform/keying_line.h"

#include "platform/exit_signals.h"
#include "platform/parallel_port.h"
#include "platform/serial_port.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

bool SerialKeyingLine::setKeyDown(bool down)
{
    return line_ == Rts ? port_.setRts(down) : port_.setDtr(down);
}

QString SerialKeyingLine::errorString() const
{
    return port_.errorString();
}

DescriptorKeyingLine::DescriptorKeyingLine(int fd, SerialKeyingLine::Line line, QString portName)
    : fd_(fd)
    , line_(line)
    , portName_(std::move(portName))
{
    watchLineAtExit(fd_, watched());
}

DescriptorKeyingLine::~DescriptorKeyingLine()
{
    if (fd_ < 0)
        return;
    // Forgotten before the close: once closed, the system may hand the same number to another
    // file, which the exit handler would then touch.
    forgetLineAtExit(fd_, watched());
    ::close(fd_);
}

WatchedLine DescriptorKeyingLine::watched() const
{
    return line_ == SerialKeyingLine::Rts ? WatchedLine::Rts : WatchedLine::Dtr;
}

bool DescriptorKeyingLine::setKeyDown(bool down)
{
    // One system call per change, nothing allocated on the way.
    int bits = line_ == SerialKeyingLine::Rts ? TIOCM_RTS : TIOCM_DTR;
    if (::ioctl(fd_, down ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return true;
    const int e = errno;
    // A device without modem lines (a pseudo-terminal) counts as done, as
    // the port itself counts it.
    if (e == ENOTTY || e == EINVAL)
        return true;
    // Kept only for errorString; a later success leaves it as it is, so the message still names
    // the last refusal.
    errno_ = e;
    return false;
}

QString DescriptorKeyingLine::errorString() const
{
    if (errno_ == 0)
        return {};
    return QStringLiteral("%1: %2 cannot be set: %3")
        .arg(portName_, line_ == SerialKeyingLine::Rts ? QStringLiteral("RTS") : QStringLiteral("DTR"),
            qt_error_string(errno_));
}

bool ParallelKeyingLine::setKeyDown(bool down)
{
    return port_.writeControl(down ? kKeyDown : kKeyUp);
}

QString ParallelKeyingLine::errorString() const
{
    return port_.errorString();
}

} // namespace platform
