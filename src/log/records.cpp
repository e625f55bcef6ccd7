/*
 * Holds one instance of each program-wide record in file-local storage and hands out references
 * through the accessors below; resetRecords replaces each with a default-built one.
 */
#include "log/records.h"

namespace logbook {

namespace {
ContactLog theLog;
SectionTable theSections;
StationInfo theStation;
Preferences thePreferences;
BandState theBand;
OpTimeState theOpTime;
EntryState theEntry;
} // namespace

uint64_t newLogRevision()
{
    // Counts up across the whole run, so the first call returns 1.
    static uint64_t last = 0;
    return ++last;
}

ContactLog& contactLog()
{
    return theLog;
}
SectionTable& sectionTable()
{
    return theSections;
}
StationInfo& stationInfo()
{
    return theStation;
}
Preferences& preferences()
{
    return thePreferences;
}
BandState& bandState()
{
    return theBand;
}
OpTimeState& opTimeState()
{
    return theOpTime;
}
EntryState& entryState()
{
    return theEntry;
}

void resetRecords()
{
    // The fresh ContactLog draws a new revision.
    theLog = ContactLog {};
    theSections = SectionTable {};
    theStation = StationInfo {};
    thePreferences = Preferences {};
    theBand = BandState {};
    theOpTime = OpTimeState {};
    theEntry = EntryState {};
}

} // namespace logbook
