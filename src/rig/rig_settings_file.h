#pragma once
// "RigCntrl.txt" in the working folder: the rig window's settings, fourteen
// lines of one item each (texts quoted, numbers bare, CR LF):
//   1 RigBaud (5 characters, blanks kept)   8 RigPort (1-10)
//   2 RigParity    3 RigDataBits            9 RigPower    10 RigPollRate
//   4 RigStopBits                          11 RigType
//   5 RigModeCmd   6 RigFreqCmd            12 "Convert to Hex" (0/1)
//   7 RigCommSettings                      13 "Use Frequency" (0/1)
//                                          14 Mode by (1 Rig, 2 Frequency, 3 Don't Use)
// The mode command comes before the frequency command.

#include "rig/rig_window_view.h"

namespace rig {

// Reads the file into the poller's settings (`view.rig()`) and RigType, then
// sets the controls from it. Every item is read before any control is touched; the first item that
// is missing or unusable ends the load there, keeping the fields read so far
// and leaving the controls as they were. After the read, a check box value
// other than 0 or 1 ends the load before that box is set; a port outside 1
// to 10 selects no port (Test then names it) and the load goes on. While it
// runs the type list's presets are held off (RigLoading). True when the
// whole file was applied.
bool LoadRigSettings(RigWindowView& view);

// Writes the file anew from the poller's settings and RigType. False
// when it could not be written; the file on disk is then as it was.
[[nodiscard]] bool SaveRigSettings(const RigSession& session);

} // namespace rig
