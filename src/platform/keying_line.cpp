#include "platform/keying_line.h"

#include "platform/parallel_port.h"
#include "platform/serial_port.h"

namespace platform {

bool SerialKeyingLine::setKeyDown(bool down)
{
    return line_ == Rts ? port_.setRts(down) : port_.setDtr(down);
}

bool ParallelKeyingLine::setKeyDown(bool down)
{
    return port_.writeControl(down ? kKeyDown : kKeyUp);
}

} // namespace platform
