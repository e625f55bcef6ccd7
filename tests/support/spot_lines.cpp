/*
 * Builds cluster spot lines by padding each field to a fixed width. clusterSpotLine always uses
 * spotter W3LPL.
 */
#include "support/spot_lines.h"

namespace testing {

QString clusterSpotLine(const QString& call, const QString& khz, const QString& comment)
{
    return spotLineFrom("W3LPL", khz, call, comment);
}

QString spotLineFrom(const QString& spotter, const QString& khz, const QString& call, const QString& comment,
    const QString& time)
{
    // Only the spotter part is cut at its width. A longer frequency, call or comment moves every
    // later column.
    return ("DX de " + spotter + ":").leftJustified(15, ' ', true) + khz.rightJustified(9) + "  "
        + call.leftJustified(13) + comment.leftJustified(30) + " " + time + " FN20\r\n";
}

} // namespace testing
