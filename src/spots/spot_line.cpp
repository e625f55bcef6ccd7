#include "spots/spot_line.h"

#include "spots/text_cuts.h"

namespace spots {

bool isSpotLine(const QString& line)
{
    return line.startsWith(QLatin1String("DX"), Qt::CaseInsensitive);
}

SpotLineFields cutSpotLine(const QString& line)
{
    return {trimBlanks(cutText(line, 16, 9)), trimBlanks(cutText(line, 27, 13))};
}

QString spotLineComment(const QString& line)
{
    return trimBlanks(cutFrom(line, 4));
}

} // namespace spots
