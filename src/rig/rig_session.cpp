/*
 * Merges decoded readings field by field: in then and in take a present field replaces the old
 * value and an absent one keeps it. forgetReadings restores the starting values.
 */
#include "rig/rig_session.h"

#include "log/records.h"

namespace rig {

RigReading RigReading::then(const RigReading& later) const
{
    RigReading r = *this;
    // A present zero still counts, so a reading of 0 MHz overrides an earlier frequency.
    if (later.freqMHz)
        r.freqMHz = later.freqMHz;
    if (later.mode)
        r.mode = later.mode;
    if (later.vfo)
        r.vfo = later.vfo;
    return r;
}

QString RigSession::rigTypeText()
{
    return logbook::preferences().RigType;
}

std::optional<RigKind> RigSession::rigKind()
{
    return rigKindOf(rigTypeText());
}

void RigSession::forgetReadings()
{
    RigFreqMHz = 0;
    RigMode.clear();
    RigVFO = kNoVFO;
    RigReply.clear();
}

void RigSession::take(const RigReading& reading)
{
    if (reading.freqMHz)
        RigFreqMHz = *reading.freqMHz;
    if (reading.mode)
        RigMode = *reading.mode;
    if (reading.vfo)
        RigVFO = *reading.vfo;
}

} // namespace rig
