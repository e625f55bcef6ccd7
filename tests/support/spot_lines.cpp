#include "support/spot_lines.h"

namespace testing {

QString clusterSpotLine(const QString& call, const QString& khz, const QString& comment)
{
    return QString("DX de W3LPL:").leftJustified(15) + khz.rightJustified(9) + "  " + call.leftJustified(13)
        + comment.leftJustified(30) + " 1234Z FN20\r\n";
}

} // namespace testing
