#pragma once
// A DX cluster's spot line as it comes from a link, its fields at their
// columns: frequency at 16, call at 27, comment at 40, time at 71 and
// locator at 77, ended by CR LF.

#include <QString>

namespace testing {

QString clusterSpotLine(
    const QString& call, const QString& khz = "14025.0", const QString& comment = "CQ SS");

} // namespace testing
