#pragma once
// The rig's serial port as the rig window drives it: opening it with the
// session's settings and the opening frames some rigs need. The waits that
// pace commands to the rig are steps of a command run (rig_command_run.h).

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

} // namespace rig
