#pragma once
// One way spot traffic comes into the spotting window and typed lines go
// out: the TNC on a serial port, the telnet cluster, the AGW Packet Engine.
// The window owns its links and drives the chosen one.

#include <QString>

namespace spots {

class SpotLink {
public:
    virtual ~SpotLink() = default;

    // Opens the link: its notices in the receive window, its failure path,
    // and Timer1 started once it is open.
    virtual void open() = 0;
    // Closes it; nothing when it is not open.
    virtual void close() = 0;
    // A tick of Timer1 while this link is the chosen one and reads by
    // polling (the TNC and the AGW engine; telnet data comes by its own
    // events).
    virtual void poll() { }
    // The send box's text on Enter, as this link sends a typed line (with
    // its own line end, and only while it can).
    virtual void sendLine(const QString& text) = 0;
};

} // namespace spots
