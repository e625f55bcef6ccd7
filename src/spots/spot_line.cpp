#include "spots/spot_line.h"

#include "platform/seqfile.h"
#include "spots/text_cuts.h"

namespace spots {

bool isSpotLine(const QString& line)
{
    return line.startsWith(QLatin1String("DX"), Qt::CaseInsensitive);
}

SpotLine cutSpotLine(const QString& line)
{
    SpotLine s;
    s.line = line;
    s.frequencyText = trimBlanks(cutText(line, 16, 9));
    s.kHz = platform::parseNumber(s.frequencyText);
    // Only the call's printable characters: a control character in the
    // field (a stray carriage return) is no part of any call.
    s.call = trimBlanks(withoutControls(cutText(line, 27, 13)));
    s.comment = trimBlanks(cutFrom(line, 4));
    s.spotter = trimBlanks(cutText(line, 4, 11));
    s.time = cutText(line, 71, 4);
    return s;
}

} // namespace spots
