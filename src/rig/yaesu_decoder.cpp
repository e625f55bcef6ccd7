// "Yaesu" five-byte answer to the 03 poll: four BCD bytes of 10-Hz units,
// most significant first, then the mode byte.

#include "rig/decoders.h"
#include "rig/hex_text.h"
#include "rig/reply_numbers.h"

namespace rig {

QString YaesuDigitsToMHz(const QString& digits)
{
    QString whole = digits.left(3);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    return whole + QLatin1Char('.') + digits.mid(3, 5);
}

RigReading ReadYaesuReply(const QByteArray& reply)
{
    if (reply.size() < 5)
        return {};
    // A digit above 9 makes the text no number: the mode is not read either.
    const std::optional<double> mhz = decimalValue(YaesuDigitsToMHz(BytesToHex(reply.left(4))).toLatin1());
    if (!mhz)
        return {};
    RigReading r {.freqMHz = asSingle(*mhz)};
    switch (uint8_t(reply[4])) {
    case 0x00:
    case 0x01:
    case 0x04:
    case 0x08:
    case 0x84:
    case 0x88:
        r.mode = QStringLiteral("PH");
        break;
    case 0x02:
    case 0x03:
    case 0x82:
    case 0x83:
        r.mode = QStringLiteral("CW");
        break;
    default:
        break; // another mode keeps the one the session has
    }
    return r;
}

} // namespace rig
