#pragma once
// The poll cycle: a send tick writes the rig type's poll command or
// commands, the next (receive) tick decodes whatever came back. These are
// the pieces of a tick that need no port; the rig poller runs them from its
// timer and publishes what was decoded.
#include "rig/rig_session.h"
#include "rig/rig_types.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace rig {

// The bytes the send tick writes for `kind`, from the session's poll
// commands (for "Other", as hexadecimal pairs when the session says so);
// the types that alternate their two polls flip RigLastRequest.
// Empty when there is nothing to send. Nothing at all (and the session
// unchanged) when a command holds a pair that is no hexadecimal number.
std::optional<QByteArray> pollRequest(RigSession& session, RigKind kind);

// Whether the send tick can make bytes of `command`, the frequency poll
// command (`frequency`) or the mode poll command of a rig of `kind` (for
// "Other", `convToHex` says that its commands are hexadecimal pairs). False
// only for pairs the tick would send that hold a character that is no
// hexadecimal digit: with such a command the poll never sends at all.
bool pollCommandSendable(RigKind kind, bool convToHex, bool frequency, const QString& command);

// The timer interval of a poll-rate letter: each full poll is two ticks.
// Nothing for a letter that is none of "F", "M", "S" and "R".
std::optional<int> pollInterval(const QString& rate);

// CW or PH by the sub-band `freqMHz` falls in (every bound excluded), or
// `mode` unchanged outside them.
QString ModeByFrequency(float freqMHz, const QString& mode);

// True when `freqMHz` lies in one of the amateur bands the program knows
// (160 m to 70 cm, each edge with 100 Hz to spare). A rig reports nothing
// else; anything else is a garbled or impossible reading.
bool inKnownBand(float freqMHz);

// The frequency readout's text ("###.####0"): up to three digits before the
// point, no leading zeros, five after it.
QString frequencyReadout(float freqMHz);

} // namespace rig
