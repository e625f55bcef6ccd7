#pragma once
// A DX cluster's spot line as it comes from a link, its fields at their
// columns: frequency at 16, call at 27, comment at 40, time at 71 and
// locator at 77, ended by CR LF.

#include <QString>

namespace testing {

QString clusterSpotLine(
    const QString& call, const QString& khz = "14025.0", const QString& comment = "CQ SS");

// The same line from spotter `spotter` ("W3LPL", "VE3ABC-#", "K1A"): "DX de ",
// the spotter and a colon fill the first 15 columns (a longer spotter is cut
// there, as a cluster cuts it), the frequency is right-aligned to column 24
// and the call left-aligned from column 27.
QString spotLineFrom(const QString& spotter, const QString& khz, const QString& call,
    const QString& comment = "CQ SS", const QString& time = "1234Z");

} // namespace testing
