#pragma once
// What the rig is sent to tune it to a frequency or set its mode: each
// family's set-frequency and set-mode frame, and the pauses the rig needs
// before it. Pure functions of the rig type, the frequency and the session's
// commands; the rig window sends what they build.

#include "rig/rig_session.h"
#include "rig/rig_types.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace rig {

// A frequency command as the rig window sends it.
struct FrequencyCommand {
    // Held in turn before the frame, each a wait on the event loop: the
    // program goes on meanwhile, and the poll is held off, so that no poll
    // goes out between the pauses and the frame.
    std::vector<float> pausesMs;
    // The bytes for the port; empty for a type that is sent nothing.
    QByteArray frame;
    // The Pegasus is reached through its exchange file, not the port.
    bool pegasusFile = false;
    bool operator==(const FrequencyCommand&) const = default;
};

// `mhz` times `unitsPerMHz`, rounded to a whole number (a half to the even
// neighbour), as `width` decimal digits with leading zeros. Nothing for a
// negative or NaN frequency, or one whose number needs more digits than the
// frame has room for: a longer number would shift every field after it.
std::optional<QString> frequencyDigits(float mhz, double unitsPerMHz, int width);

// The set-frequency command of `kind` for `mhz`, from the session's poll
// commands (the Kenwood prefixes, the CI-V rig address) and the VFO of the
// last "Kenwood 2" answer. Nothing when the frequency cannot be carried by
// the frame (see frequencyDigits), or the poll command does not give what
// the frame repeats: two letters, or a CI-V address that is a byte a rig
// reads as one.
std::optional<FrequencyCommand> frequencyCommand(RigKind kind, float mhz, const RigSession& s);

// The set-mode frame of `kind` for `mode` ("LSB", "USB", "CW", ... exactly),
// from the session's poll commands (the CI-V rig address, the FTdx9000's
// letters); empty when the type has no mode command, its family does not
// know the mode, or the poll command does not give what the frame repeats
// (the FTdx9000's two letters and receiver digit, the CI-V address).
QByteArray modeFrame(RigKind kind, const QString& mode, const RigSession& s);

// The Orion's set-frequency text. Its frequency answer is in hertz, but the
// set command is sent the frequency in MHz as the short decimal text ("*AF"
// "14.025" CR); this is the one place that decides that unit.
QByteArray orionFrequencyCommand(float mhz);

// "PEGASUS.IN": the frequency as the short decimal text, then the mode
// without blanks around it, each line ending in CR LF.
QByteArray pegasusInContents(float mhz, const QString& mode);
// Where the Pegasus's control program reads what it is asked: "PEGASUS.IN"
// in its folder.
QString pegasusInPath();
// Writes "PEGASUS.IN" into the Pegasus folder, replacing it; false when it
// could not be written.
bool WritePegasusFile(float mhz, const QString& mode);

} // namespace rig
