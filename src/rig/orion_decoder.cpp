// Ten-Tec Orion answers: "@AF14025000" CR (hertz) and "@RMM" with the mode
// digit.

#include "rig/decoders.h"
#include "rig/reply_numbers.h"

namespace rig {

RigReading ReadOrionFrequency(const QByteArray& reply)
{
    const qsizetype p = reply.indexOf("@AF");
    if (p < 0)
        return {};
    // The CR is searched for only after the prefix, so an earlier CR cannot cut the number. With
    // no CR, the answer is taken as still arriving and gives nothing.
    const qsizetype cr = reply.indexOf('\r', p + 3);
    if (cr < 0)
        return {};
    // digitsValue refuses an empty run, so "@AF" followed by CR gives nothing. "14025000" gives
    // 14.025 MHz.
    const std::optional<double> hz = digitsValue(reply.mid(p + 3, cr - (p + 3)));
    if (!hz)
        return {};
    return {.freqMHz = keptMHz(*hz / 1000000.0)};
}

RigReading ReadOrionMode(const QByteArray& reply)
{
    const qsizetype p = reply.indexOf("@RMM");
    if (p < 0)
        return {};
    // An answer that ends right after "@RMM" reads as phone.
    const char c = p + 4 < reply.size() ? reply[p + 4] : '\0';
    return {.mode = (c == '2' || c == '3') ? QStringLiteral("CW") : QStringLiteral("PH")};
}

} // namespace rig
