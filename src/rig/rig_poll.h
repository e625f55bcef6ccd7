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
// commands as pollCommandBytes() reads them; the types that alternate their
// two polls flip RigLastRequest, also in the turn of an empty command, which
// sends nothing (so the other is still sent in its own turns). Empty when
// there is nothing to send. Nothing at all (and the session unchanged) when
// a command it would send cannot be sent as typed.
std::optional<QByteArray> pollRequest(RigSession& session, RigKind kind);

// True when no turn of the poll cycle of `kind` asks the rig anything over
// its port: each of its poll commands is empty, or one the type never sends.
// (The Pegasus has no port: its file is read at every poll.)
bool pollAsksNothing(const RigSession& session, RigKind kind);

// The types that send one of their two poll commands at each poll, in
// turn, and so ask for the frequency only every other poll.
bool pollsAlternate(RigKind kind);

// The two poll commands of the rig window.
enum class PollCommand { Frequency, Mode };

// The one reading of a typed poll command, for the send tick and for the
// check of what the operator typed or a settings file holds: the bytes the
// send tick writes for `command`, the frequency or mode poll command of a
// rig of `kind` (for "Other", `convToHex` says that its commands are
// hexadecimal pairs). Empty for a command the type does not send (the mode
// of the Yaesus polled for their frequency alone) and for an empty box, of
// any type: that poll is not sent, which is a setup that works, never one
// refused. Nothing for a command the poll could not send as typed: pairs
// with other than one blank after each, another number of pairs than the
// type's frames hold, text too short for the type or holding a character
// that is no byte.
std::optional<QByteArray> pollCommandBytes(
    RigKind kind, bool convToHex, PollCommand which, const QString& command);

// What pollCommandBytes() takes for `which` of a rig of `kind`, in words,
// with the type's own command as the example: "six hexadecimal pairs
// separated by blanks, such as FE FE 64 E0 03 FD".
QString pollCommandForm(RigKind kind, bool convToHex, PollCommand which);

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
