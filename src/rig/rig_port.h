#pragma once
// The rig's serial port as the rig window drives it: opening it with the
// session's settings and the opening frames some rigs need, and the two
// waits that pace commands to the rig.

#include "rig/rig_session.h"

namespace platform {
class SerialPort;
}

namespace rig {

// Opens `comComm1` (closing it first when open) as port RigPort with
// RigCommSettings, RTS/CTS handshaking for the two Ten-Tec types that use it
// and none for the others, both control lines off until the port is open and
// then the line RigPower names raised; then sends the opening frame of the
// type in RigType: five zero bytes for the five-byte and status-record
// Yaesus, "X" CR for the Orion. Any failure closes the port again, beeps and
// shows the "Invalid Comm Settings." box, and gives false.
bool OpenRigPort(platform::SerialPort& comComm1, const RigSession& session);
// The same open without a word: false, with the port closed, on a failure.
// For a port that went away while polling and is tried again at each poll.
bool openRigPortQuietly(platform::SerialPort& comComm1, const RigSession& session);

// Waits until the port has sent everything written to it, or 2 seconds
// have passed. True when it was all sent (a closed port has nothing
// waiting). Callers go on either way. Nothing else of the program runs
// meanwhile.
bool WaitOutputDrain(const platform::SerialPort& comComm1);

// Holds the program for `milliseconds` (the short gaps a rig needs between
// commands), without letting anything else run. A pause of 0, less, no
// number at all or one far beyond any rig's need holds nothing.
void RigPause(float milliseconds);

} // namespace rig
