/*
 * Keeps one optional closer per keyer port, indexed by the enum's value; closing a port that has
 * no closer does nothing.
 */
#include "log/main_window.h"

namespace logbook {

void KeyerPorts::setCloser(KeyerPort port, std::function<void()> close)
{
    closers_[size_t(port)] = std::move(close);
}

void KeyerPorts::clearCloser(KeyerPort port)
{
    closers_[size_t(port)] = nullptr;
}

void KeyerPorts::close(KeyerPort port) const
{
    if (const std::function<void()>& close = closers_[size_t(port)])
        close();
}

} // namespace logbook
