#pragma once
// The calls that the spotting stand-ins have received, oldest first
// ("Command3_Click", "MarkNeededSpots"), so that their callers can be
// watched. The spotting subsystem replaces the stand-ins.

#include <QStringList>

namespace spots {

QStringList& standInCalls();

} // namespace spots
