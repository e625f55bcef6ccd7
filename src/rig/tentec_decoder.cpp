// Ten-Tec front-panel answers: "A" and four bytes of hertz (most significant
// first) then CR; "M" and the mode bytes then CR.

#include "rig/decoders.h"
#include "rig/reply_numbers.h"

namespace rig {

RigReading ReadTenTecFrequency(const QByteArray& reply)
{
    // All four frequency bytes must be there: three would read as a
    // frequency 256 times too low.
    const std::optional<uint64_t> hz = hexDigitsValue(reply, 3, 10);
    if (!hz)
        return {};
    return {.freqMHz = keptMHz(double(*hz) / 1000000.0)};
}

RigReading ReadTenTecMode(const QByteArray& reply)
{
    if (reply.size() < 3)
        return {};
    switch (uint8_t(reply[1]) & 0x0F) {
    case 3:
        return {.mode = QStringLiteral("CW")};
    case 0:
    case 1:
    case 2:
    case 4:
        return {.mode = QStringLiteral("PH")};
    default:
        return {};
    }
}

} // namespace rig
