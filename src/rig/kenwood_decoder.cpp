// Kenwood, Kenwood 2 and Elecraft answers: "FA00014025000;", "MD3;", and the
// "IF" status answer of 38 characters.

#include "rig/decoders.h"
#include "rig/reply_numbers.h"

namespace rig {

namespace {

// Eleven digits of hertz from `at` (0-based), when the reply goes on past
// them: the answer's closing ";" must have come too.
std::optional<float> elevenDigitHertz(const QByteArray& reply, qsizetype prefixAt)
{
    if (reply.size() <= prefixAt + 13)
        return std::nullopt;
    const std::optional<double> hz = digitsValue(reply.mid(prefixAt + 2, 11));
    if (!hz)
        return std::nullopt;
    return keptMHz(*hz / 1000000.0);
}

QString phoneOrCw(char c, const char* cwDigits)
{
    for (const char* d = cwDigits; *d; ++d) {
        if (c == *d)
            return QStringLiteral("CW");
    }
    return QStringLiteral("PH");
}

} // namespace

RigReading ReadKenwoodFrequency(const QByteArray& reply, const QString& txtFreq)
{
    if (txtFreq.size() < 3)
        return {};
    const qsizetype p = reply.indexOf(txtFreq.left(2).toLatin1());
    if (p < 0)
        return {};
    return {.freqMHz = elevenDigitHertz(reply, p)};
}

RigReading ReadKenwoodMode(const QByteArray& reply)
{
    const qsizetype p = reply.indexOf("MD");
    if (p < 0 || reply.size() <= p + 2)
        return {};
    return {.mode = phoneOrCw(reply[p + 2], "37")};
}

RigReading ReadKenwood2Reply(const QByteArray& reply)
{
    const qsizetype p = reply.indexOf("IF");
    if (p < 0)
        return {};
    RigReading r {.freqMHz = elevenDigitHertz(reply, p)};
    if (!r.freqMHz)
        return {};
    // The answer may end before the mode: that reads as phone.
    const qsizetype modeAt = p + 28;
    r.mode = phoneOrCw(modeAt < reply.size() ? reply[modeAt] : '\0', "3");
    const qsizetype vfoAt = p + 29;
    if (vfoAt < reply.size() && reply[vfoAt] >= '0' && reply[vfoAt] <= '9')
        r.vfo = uint8_t(reply[vfoAt] - '0');
    return r;
}

} // namespace rig
